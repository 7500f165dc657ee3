#pragma once
// What a tune sounds like as the player's audio thread renders it, block by block
// through Player::RenderBlock (and the hi-fi mixer before it): the reference every TuneStream test compares with.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "audio/HiFiMixer.h"
#include "audio/LSoundPlayer.h"
#include "audio/TuneStream.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/support/TuneBuilder.h"

struct StreamReference {
    std::vector<uint8_t> sound;  // every block, 4 bytes a frame, little-endian
    std::vector<uint8_t> scope;  // the four 32-byte pictures after each block
    std::vector<int64_t> loops;  // blocks (counted from 1) whose tick made the song loop
};

// `blocks` blocks of `file` at `rate`: exact (22050) or hi-fi (48000, 44100), at
// `volume` and `separation`.
inline StreamReference RenderReference(const std::vector<uint8_t>& file, int64_t blocks, int rate,
                                       int volume = 48, int separation = 100) {
    StreamReference out;
    std::vector<uint8_t> bytes = file;
    Module module(bytes.data(), uint32_t(bytes.size()));
    if (module.Parse() != 0) return out;
    Player player(&module, true);
    if (player.Init() != 0) return out;
    player.mixer.masterVolume = volume;
    player.mixer.separation = separation;
    const bool hifi = rate != TuneStream::kExactRate;
    // Renders first, from the voices as the exact mixer is about to play them.
    const std::unique_ptr<HiFiMixer> hifiMixer = hifi ? HiFiMixer::ForRate(rate) : nullptr;
    if (hifi && !hifiMixer) return out;
    for (int64_t k = 1; k <= blocks; ++k) {
        if (hifi) hifiMixer->MixBlock(player.mixer);
        if (player.RenderBlock()) out.loops.push_back(k);
        const uint8_t* block = hifi ? hifiMixer->Output() : player.mixer.Output();
        const int frames = hifi ? hifiMixer->BlockFrames() : LSoundPlayer::kBlockFrames;
        out.sound.insert(out.sound.end(), block, block + 4 * frames);
        uint8_t pictures[LSoundPlayer::kScopeVoices * LSoundPlayer::kScopeBytes];
        for (int v = 0; v < LSoundPlayer::kScopeVoices; ++v)
            player.mixer.ReadScope(v, pictures + v * LSoundPlayer::kScopeBytes);
        out.scope.insert(out.scope.end(), std::begin(pictures), std::end(pictures));
    }
    return out;
}

// Samples in the machine's order as the little-endian bytes the reference holds.
inline std::vector<uint8_t> LittleEndianBytes(const int16_t* samples, size_t count) {
    std::vector<uint8_t> bytes(2 * count);
    for (size_t i = 0; i < count; ++i) {
        bytes[2 * i] = uint8_t(samples[i]);
        bytes[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    return bytes;
}

inline std::vector<uint8_t> BundledTune(const std::string& name) {
    std::ifstream in(std::string(QW_SOURCE_DIR) + "/modules/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A sawtooth lead over two positions: the first pass plays both (192 blocks), then
// the second position's last row jumps back to itself, so every later pass plays it
// alone (96 blocks).
inline TuneBuilder JumpBackTune() {
    std::vector<uint8_t> saw(64);
    for (int i = 0; i < 64; ++i) saw[i] = uint8_t(i * 4);
    TuneBuilder tune;
    tune.Sample(1, saw, 0, 64).Sample(2, {40, 220, 40, 220}, 0, 4, 30);
    tune.Position(1, 2, 1, 2).Position(2, 1, 2, 1);
    for (int r = 0; r < 16; r += 2) tune.Row(1, r, uint8_t(13 + r / 2), 1);
    tune.Row(2, 0, 20, 2, 0, 0x37).Row(2, 8, 25, 1, 8, 3).Row(2, 15, 0, 0, 7, 1);
    return tune;
}

// Eight positions at 255 ticks a row: longer than the 10 minutes a pass may last.
inline TuneBuilder EndlessTune() {
    TuneBuilder tune;
    tune.Sample(1, {100, 150}, 0, 2);
    for (int p = 0; p < 8; ++p) tune.Position(1, 1, 1, 1);
    tune.Row(1, 0, 13, 1, 2, 255);
    return tune;
}
