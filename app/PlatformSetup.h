#pragma once
#include <cstddef>
#include <cstdint>

#include "library/TuneArguments.h"
#include "screen/DemoSetup.h"

// Whether a file's first `size` bytes start a tune the screen plays: its layout
// tag (the check ReadTuneArguments is given).
bool StartsWithLayoutTag(const uint8_t* head, size_t size);

// The screen's setup for `tunes` on this platform: the folder or files given, or
// else the default folder (DefaultTuneFolder: ./modules, or the installed tunes);
// on a desktop, with messages on stderr prefixed with `program`; and a scan that a
// stop signal ends.
DemoSetup PlatformSetup(const TuneArguments& tunes, const char* program);
