/*
 * Printable shows control bytes below 0x20, and 0x7f, as lowercase \xNN escapes, and keeps space,
 * printable ASCII and high bytes as they are.
 */
#include "library/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Printable, ShowsControlBytesAsHexAndKeepsTheRest) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"tune.mod", "tune.mod"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"a\0b"s, "a\\x00b"},
        {"line\nbreak\r", "line\\x0abreak\\x0d"},
        {"\x7f\x1f \x20", "\\x7f\\x1f  "},
        {"caf\xc3\xa9 \xff", "caf\xc3\xa9 \xff"},  // UTF-8 and other high bytes stay
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Printable(text), shown) << shown;
}

}  // namespace
