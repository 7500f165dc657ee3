#pragma once
#include <cstdint>
#include <vector>

// A tune that keeps the replay routine and the mixer as busy as the format allows:
// four synth voices with every modulator stepping on every tick, a row on every
// tick, high notes (a new sample position on nearly every frame) and every
// per-tick effect running.
std::vector<uint8_t> WorstCaseTune();
