#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "audio/LSoundPlayer.h"
#include "audio/Playback.h"
#include "audio/PlaybackTestHook.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/audio/FakeOutput.h"
#include "tests/audio/TempDir.h"
#include "tests/audio/TestTune.h"

namespace {

using namespace std::chrono_literals;

// Polls `done` until it holds or ten seconds pass (a generous bound for the
// sanitizer builds); true when it held.
bool WaitFor(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

int Threads() { return CountEntries("/proc/self/task"); }
int Descriptors() { return CountEntries("/proc/self/fd"); }

// The blocks the audio thread should write for `tune`, rendered here by the same
// mixer and replay routine on a copy of its bytes.
std::vector<FakeOutput::Block> ExpectedBlocks(std::vector<uint8_t> tune, size_t count) {
    Module module(tune.data(), uint32_t(tune.size()));
    module.Parse();
    Player player(&module, true);
    EXPECT_EQ(player.Init(), 0);
    std::vector<FakeOutput::Block> blocks(count);
    for (auto& block : blocks) {
        player.mixer->MixBlock();
        std::memcpy(block.data(), player.mixer->Output(), block.size());
        player.Tick();
    }
    return blocks;
}

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ThreadSanitizer starts a helper thread with the first thread created; have
        // it running before any test counts threads.
        std::thread([] {}).join();
        FakeOutput::Reset();
        SetAudioOutputFactory(FakeOutput::Make);
        tunePath = dir.Write("tune.mod", MakeTestTune());
    }
    void TearDown() override {
        StopTune();
        SetAudioOutputFactory(nullptr);
    }

    TempDir dir;
    std::string tunePath;  // MakeTestTune() on disk
};

TEST_F(PlaybackTest, WritesSilenceFirstThenEveryBlockAsMixedBeforeItsTick) {
    std::vector<uint8_t> tune = MakeTestTune();
    TuneFile file{tune.data(), uint32_t(tune.size())};
    ASSERT_TRUE(StartTune(&file));
    ASSERT_TRUE(WaitFor([] { return FakeOutput::writes >= 20; }));
    StopTune();

    ASSERT_GE(FakeOutput::kept.size(), 20u);
    const FakeOutput::Block silence{};
    EXPECT_EQ(FakeOutput::kept[0], silence);
    std::vector<FakeOutput::Block> expected = ExpectedBlocks(MakeTestTune(), 20);
    EXPECT_NE(expected[19], silence) << "the test tune should sound by then";
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(FakeOutput::kept[k], expected[k]) << "block " << k;
}

TEST_F(PlaybackTest, IdleCallsChangeNothingAndStopTwiceIsHarmless) {
    int threads = Threads();
    StopTune();
    StopTune();
    SetTuneVolume(30);
    EXPECT_EQ(CurrentSoundPlayer(), nullptr);
    EXPECT_EQ(FakeOutput::mostOpenDevices, 0);
    EXPECT_EQ(Threads(), threads);

    TuneFile* file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(StartTune(file));
    StopTune();
    StopTune();
    EXPECT_EQ(CurrentSoundPlayer(), nullptr);
    EXPECT_EQ(FakeOutput::openDevices, 0);
    EXPECT_EQ(Threads(), threads);
    FreeTuneFile(file);
}

TEST_F(PlaybackTest, VolumeGoesToThePlayingMixerUnclamped) {
    TuneFile* file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(StartTune(file));
    LSoundPlayer* mixer = CurrentSoundPlayer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->masterVolume, 50);
    SetTuneVolume(48);
    EXPECT_EQ(mixer->masterVolume, 48);
    SetTuneVolume(100);
    EXPECT_EQ(mixer->masterVolume, 100);
    StopTune();
    EXPECT_EQ(CurrentSoundPlayer(), nullptr);
    FreeTuneFile(file);
}

AudioOutput* NoDevice() { return nullptr; }

TEST_F(PlaybackTest, RefusedStartLeavesEverythingIdleWithTheDeviceClosed) {
    std::vector<uint8_t> unknownLayout = MakeTestTune();
    unknownLayout[26] = 'X';
    std::vector<uint8_t> shortOfItsSamples = MakeTestTune();
    shortOfItsSamples.resize(600);
    FakeOutput::Behaviour refusing;
    refusing.refuseConfigure = true;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        AudioOutputFactory factory;
        FakeOutput::Behaviour device;
    } cases[] = {
        {"empty file", {}, FakeOutput::Make, {}},
        {"unknown layout", unknownLayout, FakeOutput::Make, {}},
        {"file shorter than its records say", shortOfItsSamples, FakeOutput::Make, {}},
        {"device refuses the format", MakeTestTune(), FakeOutput::Make, refusing},
        {"no device", MakeTestTune(), NoDevice, {}},
    };
    int threads = Threads();
    int descriptors = Descriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOutput::Reset(c.device);
        SetAudioOutputFactory(c.factory);
        TuneFile* file = LoadTuneFile(dir.Write("refused.mod", c.bytes).c_str());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->count, c.bytes.size());
        EXPECT_FALSE(StartTune(file));
        EXPECT_EQ(CurrentSoundPlayer(), nullptr);
        EXPECT_EQ(FakeOutput::openDevices, 0);
        EXPECT_EQ(FakeOutput::writes, 0);
        EXPECT_EQ(Threads(), threads);
        StopTune();
        FreeTuneFile(file);
        EXPECT_EQ(Descriptors(), descriptors);
    }
}

TEST_F(PlaybackTest, PickingANewTuneNeverRunsTwoAudioThreads) {
    int threads = Threads();
    TuneFile* file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(StartTune(file));
    EXPECT_EQ(Threads(), threads + 1);
    for (int pick = 0; pick < 5; ++pick) {
        StopTune();
        FreeTuneFile(file);
        file = LoadTuneFile(tunePath.c_str());
        ASSERT_TRUE(StartTune(file));
        EXPECT_EQ(Threads(), threads + 1);
    }
    // A caller that forgets StopTune still gets only one audio thread, and the old
    // tune is stopped before its bytes could be freed.
    TuneFile* next = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(StartTune(next));
    EXPECT_EQ(Threads(), threads + 1);
    FreeTuneFile(file);
    EXPECT_EQ(FakeOutput::mostOpenDevices, 1);
    StopTune();
    FreeTuneFile(next);
    EXPECT_EQ(Threads(), threads);
}

TEST_F(PlaybackTest, FiveHundredStartsAndStopsLeaveNoThreadOrDescriptor) {
    int threads = Threads();
    int descriptors = Descriptors();
    for (int cycle = 0; cycle < 500; ++cycle) {
        TuneFile* file = LoadTuneFile(tunePath.c_str());
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(StartTune(file)) << "cycle " << cycle;
        StopTune();
        FreeTuneFile(file);
    }
    EXPECT_EQ(Threads(), threads);
    EXPECT_EQ(Descriptors(), descriptors);
    EXPECT_EQ(FakeOutput::mostOpenDevices, 1);
}

TEST_F(PlaybackTest, DeviceFailingEveryWriteDoesNotStopTheTune) {
    FakeOutput::Behaviour failing;
    failing.failWrites = true;
    FakeOutput::Reset(failing);
    TuneFile* file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(StartTune(file));
    EXPECT_TRUE(WaitFor([] { return FakeOutput::writes >= 500; }));
    EXPECT_NE(CurrentSoundPlayer(), nullptr);
    StopTune();
    EXPECT_EQ(FakeOutput::openDevices, 0);
    FreeTuneFile(file);
}

TEST_F(PlaybackTest, StopWaitsForAtMostOneSlowWrite) {
    const auto writeTime = 300ms;
    FakeOutput::Behaviour slow;
    slow.writeTime = writeTime;
    FakeOutput::Reset(slow);
    TuneFile* file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(StartTune(file));
    ASSERT_TRUE(WaitFor([] { return FakeOutput::writes >= 2; }));

    FakeOutput::stopRequested = true;
    auto start = std::chrono::steady_clock::now();
    StopTune();
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LE(FakeOutput::writesAfterStop, 1);
    // One write, plus one mix and tick; far below two writes even when sanitized.
    EXPECT_LT(waited, 2 * writeTime);
    FreeTuneFile(file);
}

}  // namespace
