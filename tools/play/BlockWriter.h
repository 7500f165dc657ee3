#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/AlsaOutput.h"
#include "quadwave/quadwave.h"

// The sound of one tune after another, handed to the device in 20 ms blocks. A
// tune that ends inside a block (one started or sought off a block's edge) leaves
// the rest of the block to the next tune, so that the stream has no gaps; only the
// very end is padded with silence.
class BlockWriter {
public:
    explicit BlockWriter(AlsaOutput& output);

    // Readies the device for tunes at `rate` frames a second: at once when it plays
    // that rate already, else once what is pending has played. False, with `why`,
    // when the device cannot be opened or refuses the rate.
    bool Start(unsigned rate, std::string& why);
    // Renders the next frames of `tune` into the block, and hands the block over
    // once full, which waits for the device. The frames rendered: 0 once the tune
    // has ended.
    size_t Fill(qw_tune* tune);
    // Hands over what is pending, padded to a block, and waits until it has played.
    void Finish();

private:
    void Pad();

    AlsaOutput& output;
    unsigned rate = 0;            // frames per second the device is set up for; 0 before Start
    size_t blockFrames = 0;       // frames a block holds: a fiftieth of `rate`
    std::vector<int16_t> block;   // the block being filled, left then right
    size_t filled = 0;            // frames of `block` filled, 0..blockFrames - 1 between calls
};
