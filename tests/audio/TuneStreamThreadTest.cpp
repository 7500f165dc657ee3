// The screen reads the scope pictures and sets the volume on its own thread while
// the audio thread renders; run under the thread sanitizer this shows that the
// sharing is free of data races, in both modes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "audio/HiFiMixerAt.h"
#include "audio/TuneStream.h"
#include "tests/audio/StreamReference.h"

namespace {

TEST(TuneStreamThread, ScopeVolumeAndSeparationFromAnotherThreadWhileRendering) {
    const std::vector<uint8_t> file = BundledTune("tidal-engine.mod");
    for (const int rate : {TuneStream::kExactRate, HiFiMixer48::kRate, HiFiMixer44::kRate}) {
        std::string why;
        auto stream = TuneStream::Open(file.data(), file.size(), rate, why);
        ASSERT_TRUE(stream) << why;
        std::atomic<bool> done{false};
        std::thread screen([&] {
            uint8_t picture[TuneStream::kScopeBytes];
            for (int k = 0; !done.load(); ++k) {
                for (int v = 0; v < TuneStream::kScopeVoices; ++v) stream->ReadScope(v, picture);
                stream->SetVolume(k % 65);
                stream->SetSeparation(k % 101);
            }
        });
        std::vector<int16_t> block(2 * 960);
        for (int k = 0; k < 300; ++k) stream->Render(block.data(), size_t(stream->BlockFrames()));
        done = true;
        screen.join();
        EXPECT_EQ(stream->Position(), 300u * uint64_t(stream->BlockFrames()));
    }
}

}  // namespace
