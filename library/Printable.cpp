/*
 * Shows text on one terminal line, with control bytes written as \xNN.
 */
#include "library/Printable.h"

#include <cstdio>

std::string Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, so UTF-8 letters stay readable.
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        char escape[5];
        // "\x" and two hex digits take four characters, and the fifth holds the terminating zero.
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        shown += escape;
    }
    return shown;
}
