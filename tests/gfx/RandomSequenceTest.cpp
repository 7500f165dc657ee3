#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/RandomSequence.h"

// The page's C library draws another sequence: the player's own generator must give
// glibc's, which these tests run on, for every seed, including the ones glibc reads
// as negative words and 0, which it takes as 1.
TEST(RandomSequenceTest, GivesGlibcRandSequence) {
    for (uint32_t seed : {0u, 1u, 2u, 1234u, 0x7fffffffu, 0x80000000u, 3000000000u, 0xffffffffu}) {
        RandomSequence sequence(seed);
        srand(seed);
        for (int i = 0; i < 10000; ++i) {
            const int expected = rand();
            ASSERT_EQ(sequence.Next(), expected) << "seed " << seed << " value " << i;
        }
    }
}
