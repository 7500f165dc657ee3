#pragma once
#include <cstdint>

// The sequence of glibc's rand() after srand(seed), on every machine and C library:
// the starfield is laid out from it, so the pictures of one seed are the same on
// the console, a desktop and the web page, whose C libraries draw other sequences.
// It is glibc's additive feedback generator (x[i] = x[i−3] + x[i−31], the top 31
// bits out) seeded by its multiplicative one, with the first 310 values dropped.
class RandomSequence {
public:
    explicit RandomSequence(uint32_t seed);

    // The next value, 0..2147483647.
    int32_t Next();

private:
    static constexpr int kDegree = 31;     // words of state
    static constexpr int kSeparation = 3;  // distance between the two taps
    uint32_t state[kDegree];  // the last 31 sums, as a ring
    int32_t front;            // index of the tap that is added to, 0..30
    int32_t rear;             // index of the other tap, 0..30
};
