/*
 * Checks PlainLetters against named cases, each a UTF-8 input and the ASCII text expected back;
 * SCOPED_TRACE puts the case name on any failure.
 */
#include "library/PlainLetters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlainLetters, LettersWithMarksBecomeTheirPlainLetters) {
    // The expected texts show one '?' for each character without a plain letter and for each
    // malformed or cut-short byte sequence, with the bytes around it kept.
    struct Case {
        const char* name;
        std::string text, shown;
    } cases[] = {
        {"ASCII stays", "Tune 1: a_b", "Tune 1: a_b"},
        {"marks go", "\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xC3\x87" "af\xC3\xA9", "Unicode Cafe"},
        {"ligatures and sharp s", "\xC3\x86sop Stra\xC3\x9F" "e", "AEsop Strasse"},
        {"signs of Latin-1", "\xC3\x97\xC2\xA9", "??"},
        {"beyond Latin-1", "\xE2\x80\x93\xF0\x9F\x8E\xB5", "??"},
        {"a byte that is no UTF-8", "a\xFF" "b", "a?b"},
        {"a sequence cut short", "ab\xC3", "ab?"},
        {"a lead byte without its follower", "\xC3" "A", "?A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlainLetters(c.text), c.shown);
    }
}

}  // namespace
