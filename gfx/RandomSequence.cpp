#include "gfx/RandomSequence.h"

namespace {
constexpr int64_t kModulus = 2147483647;  // 2³¹ − 1, of the seeding generator
constexpr int64_t kMultiplier = 16807;
constexpr int64_t kQuotient = 127773;     // kModulus / kMultiplier, for Schrage's method
constexpr int64_t kRemainder = 2836;      // kModulus % kMultiplier
constexpr int kDiscarded = 310;           // values dropped after seeding, as glibc does
}  // namespace

// glibc seeds with the seed read as a signed 32-bit word, 0 taken as 1, and fills
// the state by x·16807 mod (2³¹ − 1) in Schrage's signed steps.
RandomSequence::RandomSequence(uint32_t seed) : front(kSeparation), rear(0) {
    int32_t word = seed == 0 ? 1 : static_cast<int32_t>(seed);
    state[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kDegree; ++i) {
        const int64_t hi = word / kQuotient;
        const int64_t lo = word % kQuotient;
        int64_t next = kMultiplier * lo - kRemainder * hi;
        if (next < 0) next += kModulus;
        word = static_cast<int32_t>(next);
        state[i] = static_cast<uint32_t>(word);
    }
    for (int i = 0; i < kDiscarded; ++i) Next();
}

int32_t RandomSequence::Next() {
    state[front] += state[rear];
    const int32_t value = static_cast<int32_t>(state[front] >> 1);
    front = (front + 1) % kDegree;
    rear = (rear + 1) % kDegree;
    return value;
}
