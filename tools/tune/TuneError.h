#pragma once
#include <stdexcept>
#include <string>

// A mistake in a tune text, a module the tool cannot write, or a file it cannot
// read. `line` is the text line it concerns, 0 when it concerns no single line.
class TuneError : public std::runtime_error {
public:
    TuneError(int line, const std::string& what) : std::runtime_error(what), line(line) {}

    int line;  // 1-based source line, 0 for none
};
