#pragma once
#include <cstdint>
#include <cstring>

// Four floats in one vector register, for the few loops of the hi-fi mixer that run
// for every step of a voice or every output sample and that the compiler does not
// vectorise by itself. A compiler extension that GCC and Clang share; a target
// without vector registers gets plain code.
typedef float Floats4 __attribute__((vector_size(4 * sizeof(float))));
typedef int32_t Ints4 __attribute__((vector_size(4 * sizeof(int32_t))));

// Loads and stores at any float address (vector registers need not be aligned).
inline Floats4 LoadFloats4(const float* from) {
    Floats4 v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void StoreFloats4(float* to, Floats4 v) { std::memcpy(to, &v, sizeof v); }
