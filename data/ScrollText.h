#pragma once

// The scroller's message, NUL-terminated: upper case, only characters of
// ScrollCharset, beginning with a space. Generated from ScrollText.txt by
// scrolltext.py.
extern const char ScrollText[];
