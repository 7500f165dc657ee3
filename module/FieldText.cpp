/*
 * Maps each Latin-1 byte up to the first zero or `count` to UTF-8, with control bytes becoming
 * spaces.
 */
#include "module/FieldText.h"

namespace {

constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7f;
constexpr uint8_t kFirstLatin1 = 0xa0;  // 0x80..0x9f are control characters too
constexpr uint8_t kTwoByteLead = 0xc0;  // UTF-8 lead byte of a 2-byte character
constexpr uint8_t kContinuation = 0x80;

}  // namespace

std::string FieldText(const uint8_t* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && bytes[i] != 0; ++i) {
        const uint8_t b = bytes[i];
        if (b < kFirstPrintable || (b >= kDelete && b < kFirstLatin1)) {
            text += ' ';
        } else if (b < kDelete) {
            text += char(b);
        } else {
            // Bytes 0xa0..0xff become two UTF-8 bytes: 0xe9, for example, gives 0xc3 0xa9.
            text += char(kTwoByteLead | b >> 6);
            text += char(kContinuation | (b & 0x3f));
        }
    }
    // On an empty or all-space result, npos + 1 wraps to 0, erasing everything.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
