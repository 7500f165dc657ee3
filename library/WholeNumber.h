#pragma once
#include <cstdint>
#include <string_view>

// Whole numbers as they are typed on command lines and in tune texts. Every byte of
// the text belongs to the number: a blank, a NUL or anything else left over makes it
// no number, so "40" followed by a NUL and more is not 40.

// How a number may be written.
enum class NumberSyntax {
    Digits,       // decimal digits only: counts, indices and seeds on command lines
    SignedOrHex,  // + or - and decimal digits, or hex digits after "0x", "0X" or "$"
};

enum class NumberRead {
    Ok,          // a number within the range
    NoNumber,    // not written as a number at all
    OutOfRange,  // a number, but outside the range (however many digits it has)
};

// Reads `text` as a whole number written in `syntax`, from `lowest` to `highest`.
// `value` is set only when the result is Ok.
NumberRead ReadWholeNumber(std::string_view text, NumberSyntax syntax, int64_t lowest, int64_t highest,
                           int64_t& value);

// Decimal digits only, from `lowest` to `highest`: what the command lines take.
inline bool ParseWhole(std::string_view text, int64_t lowest, int64_t highest, int64_t& value) {
    return ReadWholeNumber(text, NumberSyntax::Digits, lowest, highest, value) == NumberRead::Ok;
}

// The value of a hex digit 0-9, a-f or A-F; -1 for any other byte.
int HexDigitValue(char c);
