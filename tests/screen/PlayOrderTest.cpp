/*
 * Checks PlayOrder::After, which picks the entry to play after the current one in a menu of a
 * given size, for each TuneOrder. Loop answers −1, Menu order steps forward and wraps, and an
 * empty menu gives −1 in both Menu and Shuffle order. Shuffle order is checked over many rounds,
 * each of which must be a permutation of the entries, with no entry following itself.
 */
#include "screen/PlayOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

TEST(PlayOrder, LoopPicksNoneAndTheMenuOrderWraps) {
    struct Case {
        const char* name;
        TuneOrder order;
        // entry is the one playing, count the menu size, after the expected answer.
        int32_t entry, count, after;
    } cases[] = {
        {"loop", TuneOrder::Loop, 2, 5, -1},
        {"menu: the next entry", TuneOrder::Menu, 2, 5, 3},
        {"menu: after the last, the first", TuneOrder::Menu, 4, 5, 0},
        {"menu: one entry follows itself", TuneOrder::Menu, 0, 1, 0},
        {"menu: an empty menu", TuneOrder::Menu, 0, 0, -1},
        {"shuffle: an empty menu", TuneOrder::Shuffle, 0, 0, -1},
        {"shuffle: one entry follows itself", TuneOrder::Shuffle, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayOrder order(c.order);
        EXPECT_EQ(order.After(c.entry, c.count), c.after);
    }
}

// Round after round, every entry plays once; the first round starts with the
// entry that played first, and no entry plays twice in a row across rounds.
TEST(PlayOrder, ShuffledRoundsVisitEveryEntryOnce) {
    for (int32_t count : {2, 3, 7}) {
        SCOPED_TRACE(count);
        // Seeding the C library generator with the count fixes each count's random sequence, so a
        // failure repeats from run to run.
        srand(unsigned(count));
        PlayOrder order(TuneOrder::Shuffle);
        // The last entry is taken as the one that played first; round 0 counts it, so that round
        // asks After for only count − 1 more.
        int32_t entry = count - 1;
        for (int round = 0; round < 20; ++round) {
            std::vector<int32_t> played;
            if (round == 0) played.push_back(entry);
            while (int32_t(played.size()) < count) {
                const int32_t next = order.After(entry, count);
                // entry carries over between rounds, so this also catches a new round opening with
                // the entry that closed the last one.
                EXPECT_NE(next, entry);
                played.push_back(next);
                entry = next;
            }
            // Sorted, a round that played each entry once reads exactly 0, 1, …, count − 1.
            std::sort(played.begin(), played.end());
            for (int32_t k = 0; k < count; ++k) ASSERT_EQ(played[size_t(k)], k) << "round " << round;
        }
    }
}

}  // namespace
