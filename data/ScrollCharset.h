#pragma once

// For each cell of ScrollFontImage, the character it shows: 60 characters and a
// NUL. Cells that show nothing hold a space; a character is looked up by its first
// occurrence, so a space always finds the empty cell 0.
extern const char ScrollCharset[61];
