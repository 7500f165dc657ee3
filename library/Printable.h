#pragma once
#include <string>
#include <string_view>

// `text` as a message may show it on a terminal: every control byte (below 0x20,
// and 0x7f) becomes \xNN, so that a name or a word taken from a file or a command
// line can neither send escape sequences to the terminal nor break the message's
// one line. Other bytes, UTF-8 included, are kept.
std::string Printable(std::string_view text);
