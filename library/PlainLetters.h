#pragma once
#include <string>
#include <string_view>

// UTF-8 `text` in plain ASCII letters, as a font of ASCII alone draws it and as
// names sort: the Latin-1 letters with marks as their plain letters (Ü as U, é as
// e, ç as c, ß as ss, æ as ae), other characters outside ASCII as "?", and bytes
// that are no UTF-8 as "?" each.
std::string PlainLetters(std::string_view text);
