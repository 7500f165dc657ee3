#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdlib>

// Reads `text` as a whole decimal number from `low` to `high`, with nothing else in
// the text (no sign, no blanks): what the command lines accept for counts and indices.
inline bool ParseWhole(const char* text, int64_t low, int64_t high, int64_t& value) {
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}
