/*
 * Streams tunes to an AlsaOutput in fixed blocks. Start sets the rate and sizes the block, Fill
 * renders into it and writes each full block, and Finish pads the last partial block with silence
 * and drains. A partial block survives between tunes at one rate.
 */
#include "tools/play/BlockWriter.h"

#include <algorithm>

namespace {
constexpr unsigned kBlocksPerSecond = 50;
constexpr size_t kChannels = 2;
}  // namespace

BlockWriter::BlockWriter(AlsaOutput& output) : output(output) {}

bool BlockWriter::Start(unsigned newRate, std::string& why) {
    if (newRate == rate) return true;
    if (rate != 0) {
        Finish();
        output.Close();
    }
    rate = 0;
    if (!output.Open(&why)) return false;
    // A fiftieth of the rate: 48000 Hz gives 960 frames, that is 1920 samples.
    blockFrames = newRate / kBlocksPerSecond;
    if (!output.ConfigureBlocks(newRate, int(blockFrames))) {
        output.Close();
        why = "the sound device does not play " + std::to_string(newRate) + " Hz";
        return false;
    }
    rate = newRate;
    block.assign(blockFrames * kChannels, 0);
    filled = 0;
    return true;
}

size_t BlockWriter::Fill(qw_tune* tune) {
    // The device takes little-endian samples, the machine's order on every target.
    const size_t got = qw_render_s16(tune, block.data() + filled * kChannels, blockFrames - filled);
    filled += got;
    if (filled == blockFrames) {
        output.Write(reinterpret_cast<const uint8_t*>(block.data()));
        filled = 0;
    }
    return got;
}

void BlockWriter::Pad() {
    if (filled == 0) return;
    std::fill(block.begin() + std::ptrdiff_t(filled * kChannels), block.end(), int16_t(0));
    output.Write(reinterpret_cast<const uint8_t*>(block.data()));
    filled = 0;
}

void BlockWriter::Finish() {
    if (rate == 0) return;
    Pad();
    output.Drain();
}
