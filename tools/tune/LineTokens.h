#pragma once
#include <string>
#include <vector>

// One line of tune text cut into words; `|` is a word of its own. A `#` that begins
// a word starts a comment (inside a word it is a sharp: "C#3"); a quoted word may
// hold any byte through the escapes \" \\ and \xNN.
class LineTokens {
public:
    struct Token {
        std::string text;  // the word, escapes already decoded when quoted
        bool quoted;       // written between double quotes
    };

    // Throws TuneError(line, …) for an unterminated quote or a bad escape.
    LineTokens(const std::string& line, int lineNumber);

    std::vector<Token> tokens;  // in line order, comments dropped
};
