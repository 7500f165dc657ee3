// The playback of quadwave-shot: one block of the tune per frame, rendered on the
// caller's thread, with no sound device and no thread of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/SteppedPlayback.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/audio/TempDir.h"
#include "tests/support/TestTune.h"

namespace {

using Pictures = std::array<uint8_t, LSoundPlayer::kScopeVoices * LSoundPlayer::kScopeBytes>;

Pictures ScopeOf(const TunePlayback& playback) {
    TunePlayback::ScopePictures pictures;
    EXPECT_TRUE(playback.ReadScope(pictures));
    Pictures flat;
    std::memcpy(flat.data(), pictures, flat.size());
    return flat;
}

// The scope pictures after each of the first `count` blocks of `tune` at master
// volume `volume`, rendered by the replay routine on a copy of its bytes; from
// block `changeAt` (from 0) on, at `changedVolume`.
std::vector<Pictures> ExpectedPictures(std::vector<uint8_t> tune, int volume, size_t count, size_t changeAt = 0,
                                       int changedVolume = -1) {
    Module module(tune.data(), uint32_t(tune.size()));
    EXPECT_EQ(module.Parse(), 0);
    Player player(&module, true);
    EXPECT_EQ(player.Init(), 0);
    player.mixer.masterVolume = volume;
    std::vector<Pictures> pictures(count);
    for (size_t k = 0; k < count; ++k) {
        if (k == changeAt && changedVolume >= 0) player.mixer.masterVolume = changedVolume;
        player.RenderBlock();
        for (int v = 0; v < LSoundPlayer::kScopeVoices; ++v) {
            player.mixer.ReadScope(v, pictures[k].data() + v * LSoundPlayer::kScopeBytes);
        }
    }
    return pictures;
}

int Threads() { return CountEntries("/proc/self/task"); }

class SteppedPlaybackTest : public ::testing::Test {
protected:
    std::unique_ptr<TuneFile> Tune(const std::vector<uint8_t>& bytes = MakeTestTune()) {
        std::unique_ptr<TuneFile> file = LoadTuneFile(dir.Write("tune.mod", bytes).c_str());
        EXPECT_NE(file, nullptr);
        return file;
    }

    TempDir dir;
    SteppedPlayback playback;
};

// Frame k shows the pictures of block k, whatever time passes between frames; the
// volume set between two frames reaches the next block.
TEST_F(SteppedPlaybackTest, EachFrameRendersOneBlockOnTheCallersThread) {
    constexpr size_t kFrames = 60;
    constexpr size_t kVolumeChange = 30;
    const int threads = Threads();
    ASSERT_TRUE(playback.Start(Tune(), 40));
    EXPECT_EQ(playback.Failure(), "");
    const std::vector<Pictures> expected = ExpectedPictures(MakeTestTune(), 40, kFrames, kVolumeChange, 20);
    EXPECT_NE(expected[kVolumeChange + 10], expected[0]) << "the test tune should sound by then";
    for (size_t k = 0; k < kFrames; ++k) {
        if (k == kVolumeChange) playback.SetVolume(20);
        playback.NextFrame();
        ASSERT_EQ(ScopeOf(playback), expected[k]) << "frame " << k + 1;
    }
    EXPECT_EQ(ScopeOf(playback), expected[kFrames - 1]) << "nothing plays between frames";
    EXPECT_EQ(Threads(), threads);
}

// B picks a tune while one plays: the new one starts from its first block.
TEST_F(SteppedPlaybackTest, AStartPlaysFromTheFirstBlockAgainAndStopEndsTheScope) {
    const std::vector<Pictures> expected = ExpectedPictures(MakeTestTune(), 48, 3);
    ASSERT_TRUE(playback.Start(Tune(), 48));
    for (int frame = 0; frame < 25; ++frame) playback.NextFrame();
    ASSERT_TRUE(playback.Start(Tune(), 48));
    for (const Pictures& block : expected) {
        playback.NextFrame();
        EXPECT_EQ(ScopeOf(playback), block);
    }
    playback.Stop();
    playback.Stop();
    TunePlayback::ScopePictures pictures;
    EXPECT_FALSE(playback.ReadScope(pictures));
    playback.NextFrame();
    playback.SetVolume(10);
    EXPECT_FALSE(playback.ReadScope(pictures));
}

// A refused tune leaves silence, however well the one before played, and never
// blames a sound device: there is none.
TEST_F(SteppedPlaybackTest, ARefusedTuneLeavesSilenceAndSaysWhy) {
    std::vector<uint8_t> unknownLayout = MakeTestTune();
    unknownLayout[26] = 'X';
    std::vector<uint8_t> shortOfItsSamples = MakeTestTune();
    shortOfItsSamples.resize(600);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty file", {}}, {"unknown layout", unknownLayout}, {"cut short", shortOfItsSamples}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(playback.Start(Tune(), 48));
        playback.NextFrame();
        EXPECT_FALSE(playback.Start(Tune(c.bytes), 48));
        EXPECT_THAT(playback.Failure(), ::testing::HasSubstr("not a playable module"));
        EXPECT_FALSE(playback.DeviceFailed());
        playback.NextFrame();
        TunePlayback::ScopePictures pictures;
        EXPECT_FALSE(playback.ReadScope(pictures));
    }
}

}  // namespace
