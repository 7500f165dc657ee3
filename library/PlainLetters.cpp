/*
 * Turns UTF-8 text into plain ASCII, one character at a time. Each whole sequence is decoded only
 * as far as it must be to look up a Latin-1 letter in the table. Each byte that begins no whole
 * sequence becomes one "?", and the scan moves on by that byte alone.
 */
#include "library/PlainLetters.h"

#include <cstdint>

namespace {

// The plain letters of U+00C0..U+00FF, one entry each; "?" for the signs among them.
const char* const kLatin1Letters[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // C0..CF
    "D", "N", "O", "O", "O", "O", "O", "?", "O", "U", "U", "U", "U", "Y", "TH", "ss",  // D0..DF
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // E0..EF
    "d", "n", "o", "o", "o", "o", "o", "?", "o", "u", "u", "u", "u", "y", "th", "y",   // F0..FF
};

// Bytes of the UTF-8 sequence that `lead` begins, 0 for no lead byte.
int SequenceBytes(uint8_t lead) {
    // Continuation bytes 0x80..0xBF and the leads 0xC0, 0xC1 and 0xF5..0xFF begin no sequence
    // here, so they give 0.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::string PlainLetters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t lead = uint8_t(text[i]);
        const int bytes = SequenceBytes(lead);
        // A sequence cut off by the text's end, or one whose following bytes are not all of the
        // form 10xxxxxx, is not whole.
        bool whole = bytes > 0 && i + size_t(bytes) <= text.size();
        for (int k = 1; whole && k < bytes; ++k) whole = (uint8_t(text[i + size_t(k)]) & 0xC0) == 0x80;
        if (!whole) {
            out += '?';
            ++i;
            continue;
        }
        if (bytes == 1) {
            out += char(lead);
        } else if (bytes == 2 && lead >= 0xC3) {
            // For example, "é" is C3 A9: (0x03 << 6) | 0x29 = 0xE9, index 0x29, "e". Leads 0xC4
            // and above give codes past 0xFF, so they become "?".
            const uint32_t code = uint32_t(lead & 0x1F) << 6 | (uint8_t(text[i + 1]) & 0x3F);
            out += code >= 0xC0 && code <= 0xFF ? kLatin1Letters[code - 0xC0] : "?";
        } else {
            out += '?';
        }
        i += size_t(bytes);
    }
    return out;
}
