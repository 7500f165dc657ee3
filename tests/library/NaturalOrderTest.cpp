#include "library/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(NaturalOrderTest, SortsAsPeopleDo) {
    const std::vector<std::string> sorted = {
        "",           "0-notes",   "1-intro",   "01-intro", "2-x",   "9",     "10-x",
        "12-a",       "Alpha",     "alpha",     "beta",    "Beta2", "beta10", "chip/a",
        "chip10",     "tune",      "tune.mod",  "tune1",   "tune01b",
        "z99999999999999999999",   "z100000000000000000000",
    };
    for (size_t i = 0; i < sorted.size(); ++i) {
        for (size_t j = 0; j < sorted.size(); ++j) {
            EXPECT_EQ(NaturalLess(sorted[i], sorted[j]), i < j) << '"' << sorted[i] << "\" \"" << sorted[j] << '"';
        }
    }
}

// Letters outside ASCII sort as their plain letters, not before or after all others;
// a name that folds to another's comes right after it.
TEST(NaturalOrderTest, LettersWithMarksSortAsTheirPlainLetters) {
    std::vector<std::string> order = {"zz", "\xC3\xA7" "a", "Vase", "uber2", "\xC3\x9C" "ber", "Tor", "cafe2",
                                      "Caf\xC3\xA9", "Cafe"};
    std::sort(order.begin(), order.end(), NaturalLess);
    EXPECT_EQ(order, std::vector<std::string>({"\xC3\xA7" "a", "Cafe", "Caf\xC3\xA9", "cafe2", "Tor", "\xC3\x9C" "ber",
                                               "uber2", "Vase", "zz"}));
}

}  // namespace
