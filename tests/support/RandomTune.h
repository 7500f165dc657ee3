#pragma once
#include <random>

#include "tests/support/TuneBuilder.h"

// A random tune, busy with every effect and modulator: synth instruments with table
// numbers near the tables there are and sometimes far past the file's end, sampled
// ones of any volume, transposes, and tracks of random notes and effects (with small
// speeds and jumps near the song, so that the song keeps moving).
TuneBuilder RandomTune(std::mt19937& random);
