/*
 * Tests ReadWholeNumber on a table of texts, each read with a syntax and an inclusive range.
 * Digits takes only decimal digits. SignedOrHex also takes one leading sign, or hex after 0x, 0X
 * or $, but not both. For Digits cases ParseWhole must agree, giving true exactly when the read is
 * Ok.
 */
#include "library/WholeNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct NumberCase {
    std::string text;     // as typed; may hold a NUL
    NumberSyntax syntax;  // how it may be written
    int64_t lowest;       // range allowed
    int64_t highest;
    NumberRead read;      // the outcome
    int64_t value;        // the number, when Ok
};

// Prints a case as its quoted text, so a failing case with a NUL in it reads plainly.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

constexpr NumberSyntax kDigits = NumberSyntax::Digits;
constexpr NumberSyntax kTune = NumberSyntax::SignedOrHex;
constexpr NumberRead kOk = NumberRead::Ok;
constexpr NumberRead kNo = NumberRead::NoNumber;
constexpr NumberRead kOut = NumberRead::OutOfRange;

class WholeNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumberTest, ReadsEveryByteOfTheText) {
    const NumberCase& c = GetParam();
    // -99 must survive every outcome but Ok, proving a failed read never writes the output.
    int64_t value = -99;
    EXPECT_EQ(ReadWholeNumber(c.text, c.syntax, c.lowest, c.highest, value), c.read);
    EXPECT_EQ(value, c.read == kOk ? c.value : -99) << "set only when Ok";
    if (c.syntax == kDigits) {
        EXPECT_EQ(ParseWhole(c.text, c.lowest, c.highest, value), c.read == kOk);
    }
}

// Leading zeros are allowed. Well-formed text past the range is OutOfRange however many digits it
// has. Any stray byte (sign under Digits, space, NUL, dot, bad hex digit) makes it NoNumber, even
// after too many digits. With SignedOrHex, $100 is 256 and out of 0..255, -0 reads as 0, and
// -9223372036854775808 is Ok while one lower is OutOfRange.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumberTest,
    testing::Values(
        // Command lines: digits only.
        NumberCase{"0", kDigits, 0, 10, kOk, 0}, NumberCase{"007", kDigits, 0, 10, kOk, 7},
        NumberCase{"10", kDigits, 0, 10, kOk, 10}, NumberCase{"11", kDigits, 0, 10, kOut, 0},
        NumberCase{"4294967295", kDigits, 0, UINT32_MAX, kOk, 4294967295},
        NumberCase{"4294967296", kDigits, 0, UINT32_MAX, kOut, 0},
        NumberCase{"9223372036854775807", kDigits, 0, INT64_MAX, kOk, INT64_MAX},
        NumberCase{"9223372036854775808", kDigits, 0, INT64_MAX, kOut, 0},
        NumberCase{"99999999999999999999999999", kDigits, 0, INT64_MAX, kOut, 0},
        NumberCase{"99999999999999999999999999x", kDigits, 0, INT64_MAX, kNo, 0},
        NumberCase{"", kDigits, 0, 10, kNo, 0}, NumberCase{"-1", kDigits, -5, 10, kNo, 0},
        NumberCase{"+1", kDigits, 0, 10, kNo, 0}, NumberCase{" 1", kDigits, 0, 10, kNo, 0},
        NumberCase{"1 ", kDigits, 0, 10, kNo, 0}, NumberCase{"0x1", kDigits, 0, 10, kNo, 0},
        NumberCase{"1.5", kDigits, 0, 10, kNo, 0}, NumberCase{"4\0"s, kDigits, 0, 10, kNo, 0},
        // Tune texts: a sign, or hex after 0x, 0X or $.
        NumberCase{"40", kTune, 0, 255, kOk, 40}, NumberCase{"40\0garbage"s, kTune, 0, 255, kNo, 0},
        NumberCase{"\0"s, kTune, 0, 255, kNo, 0}, NumberCase{"-12", kTune, -128, 127, kOk, -12},
        NumberCase{"+12", kTune, -128, 127, kOk, 12}, NumberCase{"-0", kTune, 0, 0, kOk, 0},
        NumberCase{"0x40", kTune, 0, 255, kOk, 64}, NumberCase{"0XfF", kTune, 0, 255, kOk, 255},
        NumberCase{"$40", kTune, 0, 255, kOk, 64}, NumberCase{"$100", kTune, 0, 255, kOut, 0},
        NumberCase{"0x", kTune, 0, 255, kNo, 0}, NumberCase{"$", kTune, 0, 255, kNo, 0},
        NumberCase{"-", kTune, -1, 255, kNo, 0}, NumberCase{"-0x10", kTune, -100, 255, kNo, 0},
        NumberCase{"0x-1", kTune, -100, 255, kNo, 0}, NumberCase{"$0x10", kTune, 0, 255, kNo, 0},
        NumberCase{"0x1g", kTune, 0, 255, kNo, 0}, NumberCase{"1f", kTune, 0, 255, kNo, 0},
        NumberCase{"2147483647", kTune, 0, 0x7fffffff, kOk, 0x7fffffff},  // every seed
        NumberCase{"100000000", kTune, 0, 0x7fffffff, kOk, 100000000},
        NumberCase{"2147483648", kTune, 0, 0x7fffffff, kOut, 0},
        NumberCase{"-9223372036854775808", kTune, INT64_MIN, 0, kOk, INT64_MIN},
        NumberCase{"-9223372036854775809", kTune, INT64_MIN, 0, kOut, 0},
        NumberCase{"0xffffffffffffffffff", kTune, 0, INT64_MAX, kOut, 0}));

// Hex digits of either case give 0..15. Any other char, including the neighbours of those ranges,
// NUL and a high byte, gives -1.
TEST(HexDigitValue, DigitsAndLettersOfBothCases) {
    const std::string digits = "0123456789abcdef", upper = "ABCDEF";
    for (size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(HexDigitValue(digits[i]), int(i));
    for (size_t i = 0; i < upper.size(); ++i) EXPECT_EQ(HexDigitValue(upper[i]), int(10 + i));
    for (char c : {'g', 'G', 'x', '/', ':', '@', '`', '\0', char(0xB0)}) EXPECT_EQ(HexDigitValue(c), -1) << int(c);
}

}  // namespace
