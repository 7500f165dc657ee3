// libFuzzer target: any bytes as a tune file, played as the audio thread plays it.
// An accepted file is rendered for 200 blocks (Player::RenderBlock, with the hi-fi
// mixer) with the scope read after each; no read may leave the file (the buffer is
// exactly the file's size, so AddressSanitizer sees any overrun) and the replay and
// mixer state must stay in range after every block.
//
// Input: the tune file, then an optional trailer that forces effects onto rows so
// that rare effect/parameter pairs meet every kind of tune:
//   ... file ... | override 1 | ... | override k | k
// The last byte's low three bits give k (0..7) overrides of three bytes each:
// a row selector (which row of the track area, modulo the rows there are), the
// effect in the low nibble, and the parameter. An input too short for its trailer
// is taken whole as the file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/HiFiMixer.h"
#include "audio/LSoundPlayer.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/faults/ReplayInvariants.h"

namespace {

constexpr int kBlocks = 200;
constexpr size_t kOverrideBytes = 3;
constexpr uint32_t kRowBytes = file_layout::kRowBytes;

// Stops on a broken rule, naming it, so that libFuzzer keeps the input as a crash.
#define CHECK(condition)                                                   \
    do {                                                                   \
        if (!(condition)) {                                                \
            std::fprintf(stderr, "ReplayFuzzer: failed %s\n", #condition); \
            std::abort();                                                  \
        }                                                                  \
    } while (false)

// Overwrites the effect and parameter of the rows the trailer names. Tracks are not
// converted by Parse, so writing them after it is what a file holding those rows
// would have given.
void ForceEffects(Module& module, const uint8_t* overrides, size_t count) {
    // The track area runs up to the synth tables: 16 rows for each track up to the
    // highest one the positions name.
    const uint32_t rows = uint32_t(module.synthTables - module.tracks) / kRowBytes;
    if (rows == 0) return;
    uint8_t* tracks = module.buffer + (module.tracks - module.buffer);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* o = overrides + kOverrideBytes * k;
        uint8_t* row = tracks + kRowBytes * (o[0] * 251u % rows);
        row[1] = uint8_t((row[1] & 0xF0) | (o[1] & 0x0F));
        row[2] = o[2];
    }
}

void Play(Module& module) {
    Player player(&module, true);
    CHECK(player.Init() == 0);
    player.EnableHiFi();
    player.mixer.masterVolume.store(64);
    volatile uint32_t sink = 0;
    for (int block = 0; block < kBlocks; ++block) {
        player.RenderBlock();
        const char* broken = BrokenReplayRule(module, player);
        if (broken != nullptr) std::fprintf(stderr, "ReplayFuzzer: block %d: %s\n", block, broken);
        CHECK(broken == nullptr);
        uint8_t picture[LSoundPlayer::kScopeBytes];
        for (int v = 0; v < LSoundPlayer::kScopeVoices; ++v) {
            player.mixer.ReadScope(v, picture);
            sink = sink + picture[0] + picture[31];
        }
        sink = sink + player.mixer.Output()[block % LSoundPlayer::kBlockBytes] +
               player.hifi->Output()[block % HiFiMixer::kBlockBytes];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 16)) return 0;
    size_t overrides = data[size - 1] & 7;
    size_t fileSize = size;
    if (size >= 1 + kOverrideBytes * overrides) {
        fileSize = size - 1 - kOverrideBytes * overrides;
    } else {
        overrides = 0;
    }
    // Exactly the file's size, so that AddressSanitizer sees any read past it.
    std::vector<uint8_t> bytes(data, data + fileSize);
    Module module(bytes.data(), uint32_t(bytes.size()));
    if (module.Parse() != 0) return 0;
    ForceEffects(module, data + fileSize, overrides);
    Play(module);
    return 0;
}
