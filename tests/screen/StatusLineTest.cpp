/*
 * Checks that StatusLine::Text formats elapsed and total seconds as m:ss, then the volume, then
 * the optional HI-FI and PAUSED flags.
 */
#include "screen/StatusLine.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusLine, TextShowsTimesVolumeAndState) {
    // Minutes are not capped: 3600 seconds shows as 60:00, and elapsed may exceed total.
    struct Case {
        StatusInfo info;
        const char* text;
    } cases[] = {
        {{0, 0, 48, false, false}, "0:00/0:00 VOL 48"},
        {{65, 150, 0, true, false}, "1:05/2:30 VOL 0 HI-FI"},
        {{599, 600, 64, true, true}, "9:59/10:00 VOL 64 HI-FI PAUSED"},
        {{3600, 61, 4, false, true}, "60:00/1:01 VOL 4 PAUSED"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusLine::Text(c.info), c.text);
}

}  // namespace
