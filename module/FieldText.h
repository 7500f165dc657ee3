#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A fixed-size text field of a tune file (the title, a sample instrument's name) as
// UTF-8 text a host can show: the bytes up to the first zero, read as Latin-1 (the
// Amiga's own character set), control characters (0x00..0x1f, 0x7f..0x9f) as
// spaces, and trailing spaces dropped.
std::string FieldText(const uint8_t* bytes, size_t count);
