#include "library/WholeNumber.h"

namespace {

// Largest magnitude a negative int64_t holds; anything beyond is out of every range.
constexpr uint64_t kMaxMagnitude = uint64_t(INT64_MAX) + 1;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

NumberRead ReadWholeNumber(std::string_view text, NumberSyntax syntax, int64_t lowest, int64_t highest,
                           int64_t& value) {
    int base = 10;
    bool negative = false;
    if (syntax == NumberSyntax::SignedOrHex) {
        if (StartsWith(text, "0x") || StartsWith(text, "0X")) {
            base = 16;
            text.remove_prefix(2);
        } else if (StartsWith(text, "$")) {
            base = 16;
            text.remove_prefix(1);
        } else if (StartsWith(text, "-") || StartsWith(text, "+")) {
            negative = text[0] == '-';
            text.remove_prefix(1);
        }
    }
    if (text.empty()) return NumberRead::NoNumber;
    // Every digit is looked at, so that "99999999999999999999x" is no number rather
    // than a large one; the magnitude stops growing once it is out of every range.
    uint64_t magnitude = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= base) return NumberRead::NoNumber;
        if (magnitude > (kMaxMagnitude - uint64_t(digit)) / uint64_t(base)) {
            magnitude = kMaxMagnitude + 1;
        } else {
            magnitude = magnitude * uint64_t(base) + uint64_t(digit);
        }
    }
    if (magnitude > kMaxMagnitude || (!negative && magnitude == kMaxMagnitude)) return NumberRead::OutOfRange;
    const int64_t number = !negative ? int64_t(magnitude) : magnitude == 0 ? 0 : -int64_t(magnitude - 1) - 1;
    if (number < lowest || number > highest) return NumberRead::OutOfRange;
    value = number;
    return NumberRead::Ok;
}
