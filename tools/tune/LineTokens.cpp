/*
 * Scans the line once with index i: white space is skipped, the first byte of a word decides its
 * kind, and a `#` there ends the line. Quoted words are decoded as they are read, and bare words
 * run to the next space, quote or bar.
 */
#include "tools/tune/LineTokens.h"

#include <cctype>

#include "library/WholeNumber.h"
#include "tools/tune/TuneError.h"

LineTokens::LineTokens(const std::string& line, int lineNumber) {
    size_t i = 0;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '#') {
            // Only reached at the start of a word; the bare-word loop below does not stop at '#',
            // so "C#3" stays one word.
            break;
        } else if (c == '|') {
            tokens.push_back({"|", false});
            ++i;
        } else if (c == '"') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= line.size()) throw TuneError(lineNumber, "unterminated quoted text");
                char d = line[i++];
                if (d == '"') break;
                if (d != '\\') {
                    text += d;
                    continue;
                }
                if (i >= line.size()) throw TuneError(lineNumber, "unterminated quoted text");
                char e = line[i++];
                if (e == '"' || e == '\\') {
                    text += e;
                } else if (e == 'x' && i + 1 < line.size() && HexDigitValue(line[i]) >= 0 &&
                           HexDigitValue(line[i + 1]) >= 0) {
                    text += char(HexDigitValue(line[i]) * 16 + HexDigitValue(line[i + 1]));
                    i += 2;
                } else {
                    throw TuneError(lineNumber, "bad escape in quoted text (use \\\", \\\\ or \\xNN)");
                }
            }
            tokens.push_back({text, true});
        } else {
            size_t start = i;
            // A bare word also stops at a quote or a bar: `a|b` gives three tokens, and `ab"c"`
            // gives a bare ab and then a quoted c.
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '"' &&
                   line[i] != '|')
                ++i;
            tokens.push_back({line.substr(start, i - start), false});
        }
    }
}
