#pragma once
#include <cstdio>
#include <stdexcept>
#include <string>

// A mistake in a tune text, a module the tool cannot write, or a file it cannot
// read. `line` is the text line it concerns, 0 when it concerns no single line.
class TuneError : public std::runtime_error {
public:
    TuneError(int line, const std::string& what) : std::runtime_error(Printable(what)), line(line) {}

    int line;  // 1-based source line, 0 for none

private:
    // The message quotes words of the text as they are; a NUL among them would cut
    // what() short, and other control bytes would reach the terminal, so each is
    // shown as \xNN.
    static std::string Printable(const std::string& text) {
        std::string shown;
        for (char c : text) {
            const unsigned char byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte != 0x7f) {
                shown += c;
                continue;
            }
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            shown += escape;
        }
        return shown;
    }
};
