// A tune file's text fields as a host shows them: Latin-1 made UTF-8, up to the
// first zero byte, control characters as spaces, trailing spaces dropped.
#include <gtest/gtest.h>

#include <string>

#include "module/FieldText.h"

namespace {

TEST(FieldText, MakesAFieldHostText) {
    struct Case {
        std::string field;     // the file's bytes
        std::string expected;  // UTF-8
    };
    const Case cases[] = {
        {std::string("Tidal Engine\0\0\0\0", 16), "Tidal Engine"},
        {std::string("a\0hidden", 8), "a"},                          // the first zero ends it
        {"tab\there\r\n", "tab here"},                               // controls as spaces, then trimmed
        {"del\x7f" "c1\x85" "end", "del c1 end"},                     // 0x7f and 0x80..0x9f are controls
        {"caf\xe9 \xa0\xff", "caf\xc3\xa9 \xc2\xa0\xc3\xbf"},        // Latin-1 to UTF-8
        {"   ", ""},
        {"", ""},
        {"  lead", "  lead"},                                         // leading spaces stay
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldText(reinterpret_cast<const uint8_t*>(c.field.data()), c.field.size()), c.expected)
            << c.field;
    }
}

}  // namespace
