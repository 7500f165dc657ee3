#include "library/NaturalOrder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "library/PlainLetters.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Folded(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// Compares the digit runs starting at a[i] and b[j], moving both past them:
// by value (leading zeros aside, the longer run is larger), then by length so
// that "01" and "1" still differ. Negative, zero or positive.
int CompareNumbers(const std::string& a, size_t& i, const std::string& b, size_t& j) {
    size_t ia = i, jb = j;
    while (ia < a.size() && a[ia] == '0') ++ia;
    while (jb < b.size() && b[jb] == '0') ++jb;
    size_t ea = ia, eb = jb;
    while (ea < a.size() && IsDigit(a[ea])) ++ea;
    while (eb < b.size() && IsDigit(b[eb])) ++eb;
    int order = 0;
    if (ea - ia != eb - jb) {
        order = ea - ia < eb - jb ? -1 : 1;
    } else {
        for (size_t k = 0; k < ea - ia && order == 0; ++k) {
            if (a[ia + k] != b[jb + k]) order = a[ia + k] < b[jb + k] ? -1 : 1;
        }
    }
    if (order == 0 && ea - i != eb - j) order = ea - i < eb - j ? -1 : 1;
    i = ea;
    j = eb;
    return order;
}

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; });
}

// NaturalLess without its last resort: negative, zero or positive.
int CompareNaturally(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const int order = CompareNumbers(a, i, b, j);
            if (order != 0) return order;
            continue;
        }
        const char x = Folded(a[i]), y = Folded(b[j]);
        if (x != y) return uint8_t(x) < uint8_t(y) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return j < b.size() ? -1 : 1;
    return 0;
}

}  // namespace

// Letters outside ASCII sort as their plain letters, so "Über" sorts with "U".
bool NaturalLess(const std::string& a, const std::string& b) {
    if (!IsAscii(a) || !IsAscii(b)) {
        const int order = CompareNaturally(PlainLetters(a), PlainLetters(b));
        if (order != 0) return order < 0;
    }
    const int order = CompareNaturally(a, b);
    return order != 0 ? order < 0 : a < b;
}
