#pragma once
#include <cstdint>
#include <vector>

// What plays when a tune ends: the same tune for ever (the console's way), the
// next menu entry, wrapping after the last, or the entries in a random order that
// visits each once per round.
enum class TuneOrder { Loop, Menu, Shuffle };

// Picks the entry that follows another in a menu of some count, in one order.
// Shuffled, a round is a random permutation (from rand(), which the screen seeds),
// made anew when one is used up; the first starts with the entry playing first,
// and a new round never starts with the entry that ended the last, where there
// are two or more.
class PlayOrder {
public:
    explicit PlayOrder(TuneOrder order) : order(order) {}

    // The entry after `entry` (0..count−1) in a menu of `count`; −1 for Loop or
    // an empty menu.
    int32_t After(int32_t entry, int32_t count);

    TuneOrder order;

private:
    // A new random round of `count` entries.
    void Shuffle(int32_t count);

    std::vector<int32_t> round;  // the entries of this round, in the order they play
};
