/*
 * Builds two fixed byte images for tests: a playable tune assembled through TuneBuilder, and a
 * bare file that carries nothing but a layout tag.
 */
#include "tests/support/TestTune.h"

#include <cstring>

#include "module/Module.h"

#include "tests/support/TuneBuilder.h"

std::vector<uint8_t> MakeTestTune() {
    std::vector<uint8_t> sawtooth(64);
    // The sawtooth runs 0, 4, …, 252 as the player reads it; the builder stores each byte less
    // 128.
    for (int i = 0; i < 64; ++i) sawtooth[i] = uint8_t(4 * i);
    TuneBuilder tune;
    tune.Title("Playback test").Sample(1, sawtooth, 0, 64, 64);
    tune.Position(Slot(1, 0, 0), Slot(1, 0, 7), Slot(1, 0, 12), Slot(1, 0, -12));
    const uint8_t notes[4] = {13, 20, 25, 8};
    for (int i = 0; i < 4; ++i) tune.Row(1, 4 * i, notes[i], 1);
    return tune.Build();
}

std::vector<uint8_t> TaggedFile(const char* tag) {
    std::vector<uint8_t> bytes(Module::kSmallestFile, 0);
    // strlen leaves out the terminator, so every byte past the tag stays zero.
    std::memcpy(bytes.data() + file_layout::kTagOffset, tag, std::strlen(tag));
    return bytes;
}
