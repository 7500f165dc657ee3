// libFuzzer target: any bytes as a tune file, played as every player plays it,
// through TuneStream. An accepted file is rendered in hi-fi (so through both
// mixers) for 200 blocks with the scope read after each; no read may leave the file
// (the stream's copy is exactly the file's size, so AddressSanitizer sees any
// overrun) and the replay and mixer state must stay in range after every block.
//
// Input: the tune file, then an optional trailer that forces effects onto rows so
// that rare effect/parameter pairs meet every kind of tune:
//   ... file ... | override 1 | ... | override k | k
// The last byte's low three bits give k (0..7) overrides of three bytes each:
// a row selector (which row of the track area, modulo the rows there are), the
// effect in the low nibble, and the parameter. An input too short for its trailer
// is taken whole as the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/HiFiMixerAt.h"
#include "audio/TuneStream.h"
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

// Overwrites the effect and parameter of the rows the trailer names in `file`,
// whose parsed view is `module`. Parsing neither moves nor converts the tracks, so
// the rows lie at the same offsets in the file.
void ForceEffects(const Module& module, std::vector<uint8_t>& file, const uint8_t* overrides, size_t count) {
    // The track area runs up to the synth tables: 16 rows for each track up to the
    // highest one the positions name.
    const uint32_t rows = uint32_t(module.synthTables - module.tracks) / kRowBytes;
    if (rows == 0) return;
    uint8_t* tracks = file.data() + (module.tracks - module.buffer);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* o = overrides + kOverrideBytes * k;
        uint8_t* row = tracks + kRowBytes * (o[0] * 251u % rows);
        row[1] = uint8_t((row[1] & 0xF0) | (o[1] & 0x0F));
        row[2] = o[2];
    }
}

void Play(const std::vector<uint8_t>& file) {
    std::string why;
    const std::unique_ptr<TuneStream> stream = TuneStream::Open(file.data(), file.size(), HiFiMixer48::kRate, why);
    CHECK(stream != nullptr);
    CHECK(stream->SetVolume(TuneStream::kMaxVolume));
    CHECK(stream->SetRepeats(TuneStream::kForever));
    const Player& player = stream->Replay();
    volatile uint32_t sink = 0;
    int16_t frames[2 * HiFiMixer48::kBlockFrames];
    for (int block = 0; block < kBlocks; ++block) {
        CHECK(stream->Render(frames, HiFiMixer48::kBlockFrames) == size_t(HiFiMixer48::kBlockFrames));
        const char* broken = BrokenReplayRule(*player.module, player);
        if (broken != nullptr) std::fprintf(stderr, "ReplayFuzzer: block %d: %s\n", block, broken);
        CHECK(broken == nullptr);
        uint8_t picture[TuneStream::kScopeBytes];
        for (int v = 0; v < TuneStream::kScopeVoices; ++v) {
            stream->ReadScope(v, picture);
            sink = sink + picture[0] + picture[31];
        }
        sink = sink + player.mixer.Output()[block % LSoundPlayer::kBlockBytes] + uint16_t(frames[block]);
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
    std::vector<uint8_t> file(data, data + fileSize);
    std::vector<uint8_t> parsed = file;
    Module module(parsed.data(), uint32_t(parsed.size()));
    if (module.Parse() != 0) return 0;
    ForceEffects(module, file, data + fileSize, overrides);
    Play(file);
    return 0;
}
