/*
 * Checks that the scroll text is longer than one character, starts with a space, and uses only
 * characters that have a cell in ScrollCharset.
 */
#include "data/ScrollText.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/ScrollCharset.h"

namespace {

TEST(ScrollTextTest, BeginsWithASpaceAndUsesOnlyTheFontsCharacters) {
    ASSERT_GT(std::strlen(ScrollText), 1u);
    EXPECT_EQ(ScrollText[0], ' ');
    for (const char* c = ScrollText; *c != '\0'; ++c) {
        EXPECT_NE(std::strchr(ScrollCharset, *c), nullptr)
            << "'" << *c << "' at " << c - ScrollText << " has no glyph";
    }
}

}  // namespace
