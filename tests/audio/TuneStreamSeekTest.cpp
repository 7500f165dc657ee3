// Seeking: 200 random (tune, frame) pairs at each rate (exact, hi-fi at 48 and 44.1
// kHz), taken in random order so that seeks go forward from where the stream stands
// as well as back to the start.
// After each, 4096 frames must be exactly those a render from the start gives
// there. The hi-fi mixer's state must then be rebuilt from a few blocks: this is
// what shows that it depends on them alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/HiFiMixerAt.h"
#include "audio/TuneStream.h"
#include "tests/audio/StreamReference.h"
#include "tests/support/RandomTune.h"

namespace {

constexpr int kPairs = 200;
constexpr size_t kFrames = 4096;
constexpr int kRandomTunes = 6;
// The bundled tunes are sought within their first 10 seconds, to keep the references
// (rendered once, from the start) small and the test quick.
constexpr int64_t kBundledBlocks = 500;

struct Tune {
    std::string name;
    std::vector<uint8_t> file;
    std::unique_ptr<TuneStream> stream;
    StreamReference reference;
};

TEST(TuneStreamSeek, TwoHundredRandomSeeksAtEachRateLandOnTheRenderFromTheStart) {
    for (const int rate : {TuneStream::kExactRate, HiFiMixer48::kRate, HiFiMixer44::kRate}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        std::mt19937 random{uint32_t(rate)};
        std::vector<Tune> tunes;
        for (const char* name : {"tidal-engine.mod", "neon-drift.mod", "first-light.mod"})
            tunes.push_back({name, BundledTune(name), nullptr, {}});
        for (int n = 0; n < kRandomTunes; ++n)
            tunes.push_back({"random tune " + std::to_string(n), RandomTune(random).Build(), nullptr, {}});
        for (Tune& tune : tunes) {
            std::string why;
            tune.stream = TuneStream::Open(tune.file.data(), tune.file.size(), rate, why);
            ASSERT_TRUE(tune.stream) << tune.name << ": " << why;
            ASSERT_TRUE(tune.stream->SetRepeats(TuneStream::kForever));
            // Random tunes are short: their seeks reach a few passes in.
            const int64_t blocks = std::min(kBundledBlocks, 3 * tune.stream->DurationBlocks()) + 20;
            tune.reference = RenderReference(tune.file, blocks, rate);
        }
        std::vector<int16_t> buffer(2 * kFrames);
        for (int pair = 0; pair < kPairs; ++pair) {
            Tune& tune = tunes[random() % tunes.size()];
            const uint64_t frames = tune.reference.sound.size() / 4 - kFrames;
            // Block boundaries and the frames beside them now and then.
            uint64_t frame = random() % frames;
            const uint64_t blockFrames = uint64_t(tune.stream->BlockFrames());
            if (pair % 5 == 0) frame = std::min(frames, frame / blockFrames * blockFrames + random() % 3 - 1);
            ASSERT_TRUE(tune.stream->Seek(frame)) << tune.name << ", frame " << frame;
            ASSERT_EQ(tune.stream->Position(), frame);
            ASSERT_EQ(tune.stream->Render(buffer.data(), kFrames), kFrames);
            const auto expected = std::vector<uint8_t>(tune.reference.sound.begin() + 4 * frame,
                                                       tune.reference.sound.begin() + 4 * (frame + kFrames));
            ASSERT_EQ(LittleEndianBytes(buffer.data(), 2 * kFrames), expected)
                << "pair " << pair << ": " << tune.name << ", frame " << frame;
        }
    }
}

}  // namespace
