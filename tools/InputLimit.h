#pragma once
#include <cstddef>

// The largest file a tool reads whole: a tune text, a WAV file or a module. The
// largest tune the format can describe (65535 positions and tracks, 255 synth
// tables, 15 samples of 128 KiB) stays below 7 MiB; anything far beyond is no input
// of a tune, and reading it whole (a huge file named by mistake) would only exhaust
// memory.
constexpr size_t kMaxInputBytes = size_t(64) << 20;
