#pragma once
#include <stdexcept>
#include <string>

#include "library/Printable.h"

// A mistake in a tune text, a module the tool cannot write, or a file it cannot
// read. `line` is the text line it concerns, 0 when it concerns no single line.
// The message quotes words of the text as they are; a NUL among them would cut
// what() short, and other control bytes would reach the terminal, so each is shown
// as \xNN.
class TuneError : public std::runtime_error {
public:
    TuneError(int line, const std::string& what) : std::runtime_error(Printable(what)), line(line) {}

    int line;  // 1-based source line, 0 for none
};
