#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>

#include "audio/HiFiMixerAt.h"
#include "audio/LSoundPlayer.h"
#include "audio/Playback.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/audio/FakeOutput.h"
#include "tests/audio/TempDir.h"
#include "tests/support/TestTune.h"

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

// The blocks the audio thread should write for `tune` at master volume `volume`,
// rendered here by the same mixer and replay routine on a copy of its bytes.
// In hi-fi (Block a FakeOutput::HiFiBlock) the hi-fi mixer's blocks, and with
// `separation` per cent of each side from its own voices.
template <class Block = FakeOutput::Block>
std::vector<Block> ExpectedBlocks(std::vector<uint8_t> tune, int volume, size_t count, int separation = 100) {
    constexpr bool kHiFi = std::is_same_v<Block, FakeOutput::HiFiBlock>;
    Module module(tune.data(), uint32_t(tune.size()));
    module.Parse();
    Player player(&module, true);
    EXPECT_EQ(player.Init(), 0);
    player.mixer.masterVolume = volume;
    player.mixer.separation = separation;
    HiFiMixer48 hifi;
    std::vector<Block> blocks(count);
    for (auto& block : blocks) {
        if (kHiFi) hifi.MixBlock(player.mixer);
        player.RenderBlock();
        std::memcpy(block.data(), kHiFi ? hifi.Output() : player.mixer.Output(), block.size());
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
        tunePath = dir.Write("tune.mod", MakeTestTune());
    }

    TempDir dir;
    std::string tunePath;  // MakeTestTune() on disk
    Playback playback{FakeOutput::Open};
};

// The bytes of a test tune, as LoadTuneFile would hand them over.
std::unique_ptr<TuneFile> InMemory(const std::vector<uint8_t>& tune) {
    auto file = std::make_unique<TuneFile>();
    file->bytes = std::make_unique<uint8_t[]>(tune.size());
    std::copy(tune.begin(), tune.end(), file->bytes.get());
    file->count = uint32_t(tune.size());
    return file;
}

// The volume given at the start is the volume of the very first blocks.
TEST_F(PlaybackTest, WritesSilenceFirstThenEveryBlockAsMixedBeforeItsTick) {
    constexpr int kVolume = 37;
    std::unique_ptr<TuneFile> file = InMemory(MakeTestTune());
    ASSERT_TRUE(playback.Start(std::move(file), kVolume));
    ASSERT_TRUE(WaitFor([] { return FakeOutput::writes >= 20; }));
    playback.Stop();

    ASSERT_GE(FakeOutput::kept.size(), 20u);
    const FakeOutput::Block silence{};
    EXPECT_EQ(FakeOutput::kept[0], silence);
    std::vector<FakeOutput::Block> expected = ExpectedBlocks(MakeTestTune(), kVolume, 20);
    EXPECT_NE(expected[19], silence) << "the test tune should sound by then";
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(FakeOutput::kept[k], expected[k]) << "block " << k;
}

// Hi-fi plays where the device takes its blocks, exact blocks where it does not
// (the console's OSS device); the separation reaches the mixers either way.
TEST_F(PlaybackTest, SoundIsHiFiWhereTheDeviceTakesItWithTheSeparationSet) {
    constexpr int kVolume = 40;
    for (bool takesHiFi : {true, false}) {
        std::unique_ptr<TuneFile> file = InMemory(MakeTestTune());  // parsing rewrites it
        FakeOutput::Behaviour device;
        device.takesHiFi = takesHiFi;
        FakeOutput::Reset(device);
        playback.SetSound(true, 30);
        ASSERT_TRUE(playback.Start(std::move(file), kVolume));
        ASSERT_TRUE(WaitFor([] { return FakeOutput::writes >= 20; }));
        playback.Stop();
        if (takesHiFi) {
            EXPECT_TRUE(FakeOutput::kept.empty());
            ASSERT_GE(FakeOutput::keptHiFi.size(), 20u);
            const auto expected = ExpectedBlocks<FakeOutput::HiFiBlock>(MakeTestTune(), kVolume, 20, 30);
            EXPECT_NE(expected[19], FakeOutput::HiFiBlock{}) << "the test tune should sound by then";
            for (size_t k = 0; k < expected.size(); ++k) {
                EXPECT_EQ(FakeOutput::keptHiFi[k], expected[k]) << "block " << k;
            }
        } else {
            EXPECT_TRUE(FakeOutput::keptHiFi.empty());
            ASSERT_GE(FakeOutput::kept.size(), 20u);
            const auto expected = ExpectedBlocks(MakeTestTune(), kVolume, 20, 30);
            for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(FakeOutput::kept[k], expected[k]) << "block " << k;
        }
    }
}

TEST_F(PlaybackTest, IdleCallsChangeNothingAndStopTwiceIsHarmless) {
    int threads = Threads();
    playback.Stop();
    playback.Stop();
    playback.SetVolume(30);
    EXPECT_EQ(playback.Stream(), nullptr);
    TunePlayback::ScopePictures pictures;
    EXPECT_FALSE(playback.ReadScope(pictures));
    EXPECT_EQ(FakeOutput::mostOpenDevices, 0);
    EXPECT_EQ(Threads(), threads);

    std::unique_ptr<TuneFile> file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(playback.Start(std::move(file), 48));
    playback.Stop();
    playback.Stop();
    EXPECT_EQ(playback.Stream(), nullptr);
    EXPECT_EQ(FakeOutput::openDevices, 0);
    EXPECT_EQ(Threads(), threads);
}

TEST_F(PlaybackTest, VolumeGoesToThePlayingStreamHeldToItsRange) {
    std::unique_ptr<TuneFile> file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(playback.Start(std::move(file), 12));
    const TuneStream* stream = playback.Stream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Volume(), 12);
    playback.SetVolume(48);
    EXPECT_TRUE(WaitFor([&] { return stream->Volume() == 48; })) << "the next block takes it";
    playback.SetVolume(100);
    EXPECT_EQ(playback.Volume(), 64);
    playback.SetVolume(-4);
    EXPECT_EQ(playback.Volume(), 0);
    playback.Stop();
    EXPECT_EQ(playback.Stream(), nullptr);
}

// The playback keeps the tune's file until the tune stops; two playbacks play
// apart.
TEST_F(PlaybackTest, TheTunesFileIsKeptUntilItStops) {
    std::unique_ptr<TuneFile> file = LoadTuneFile(tunePath.c_str());
    const uint8_t* bytes = file->bytes.get();
    ASSERT_TRUE(playback.Start(std::move(file), 20));
    ASSERT_NE(playback.File(), nullptr);
    EXPECT_EQ(playback.File()->bytes.get(), bytes);
    {
        Playback other(FakeOutput::Open);
        ASSERT_TRUE(other.Start(LoadTuneFile(tunePath.c_str()), 30));
        EXPECT_NE(other.File(), playback.File());
        EXPECT_EQ(FakeOutput::openDevices, 2);
    }
    EXPECT_EQ(FakeOutput::openDevices, 1) << "a Playback stops its tune when it goes";
    EXPECT_EQ(playback.Volume(), 20);
    playback.Stop();
    EXPECT_EQ(playback.File(), nullptr);
}

std::unique_ptr<AudioOutput> NoDevice(std::string& why) {
    why = "none here";
    return nullptr;
}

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
        OutputOpener opener;
        FakeOutput::Behaviour device;
        bool deviceFault;  // the failure is the sound device's, not the tune's
        const char* why;   // part of what Failure() says
    } cases[] = {
        {"empty file", {}, FakeOutput::Open, {}, false, "not a playable module"},
        {"unknown layout", unknownLayout, FakeOutput::Open, {}, false, "not a playable module"},
        {"file shorter than its records say", shortOfItsSamples, FakeOutput::Open, {}, false, "not a playable module"},
        {"device refuses the format", MakeTestTune(), FakeOutput::Open, refusing, true, "refuses"},
        {"no device", MakeTestTune(), NoDevice, {}, true, "none here"},
    };
    int threads = Threads();
    int descriptors = Descriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOutput::Reset(c.device);
        Playback refusing(c.opener);
        std::unique_ptr<TuneFile> file = LoadTuneFile(dir.Write("refused.mod", c.bytes).c_str());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->count, c.bytes.size());
        EXPECT_FALSE(refusing.Start(std::move(file), 48));
        EXPECT_EQ(refusing.DeviceFailed(), c.deviceFault);
        EXPECT_THAT(refusing.Failure(), ::testing::HasSubstr(c.why));
        EXPECT_EQ(refusing.Stream(), nullptr);
        EXPECT_EQ(refusing.File(), nullptr) << "the refused file is freed";
        EXPECT_EQ(FakeOutput::openDevices, 0);
        EXPECT_EQ(FakeOutput::writes, 0);
        EXPECT_EQ(Threads(), threads);
        refusing.Stop();
        EXPECT_EQ(Descriptors(), descriptors);
    }
}

TEST_F(PlaybackTest, PickingANewTuneNeverRunsTwoAudioThreads) {
    int threads = Threads();
    std::unique_ptr<TuneFile> file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(playback.Start(std::move(file), 48));
    EXPECT_EQ(Threads(), threads + 1);
    for (int pick = 0; pick < 5; ++pick) {
        playback.Stop();
        file = LoadTuneFile(tunePath.c_str());
        ASSERT_TRUE(playback.Start(std::move(file), 48));
        EXPECT_EQ(Threads(), threads + 1);
    }
    // A caller that forgets Stop still gets only one audio thread, and the old
    // tune is stopped before its bytes are freed.
    ASSERT_TRUE(playback.Start(LoadTuneFile(tunePath.c_str()), 48));
    EXPECT_EQ(Threads(), threads + 1);
    EXPECT_EQ(FakeOutput::mostOpenDevices, 1);
    playback.Stop();
    EXPECT_EQ(Threads(), threads);
}

TEST_F(PlaybackTest, FiveHundredStartsAndStopsLeaveNoThreadOrDescriptor) {
    int threads = Threads();
    int descriptors = Descriptors();
    for (int cycle = 0; cycle < 500; ++cycle) {
        std::unique_ptr<TuneFile> file = LoadTuneFile(tunePath.c_str());
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(playback.Start(std::move(file), 48)) << "cycle " << cycle;
        playback.Stop();
    }
    EXPECT_EQ(Threads(), threads);
    EXPECT_EQ(Descriptors(), descriptors);
    EXPECT_EQ(FakeOutput::mostOpenDevices, 1);
}

TEST_F(PlaybackTest, DeviceFailingEveryWriteDoesNotStopTheTune) {
    FakeOutput::Behaviour failing;
    failing.failWrites = true;
    FakeOutput::Reset(failing);
    std::unique_ptr<TuneFile> file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(playback.Start(std::move(file), 48));
    EXPECT_TRUE(WaitFor([] { return FakeOutput::writes >= 100; }));
    EXPECT_NE(playback.Stream(), nullptr);
    playback.Stop();
    EXPECT_EQ(FakeOutput::openDevices, 0);
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A device whose writes come back at once, having taken nothing or everything:
// the clock paces the audio thread at 50 blocks a second, a few ahead at most,
// and the processor stays idle instead of mixing flat out.
TEST_F(PlaybackTest, ADeviceThatDoesNotBlockIsPacedByTheClock) {
    for (bool failing : {true, false}) {
        SCOPED_TRACE(failing ? "failing every write" : "taking every write at once");
        FakeOutput::Behaviour behaviour;
        behaviour.failWrites = failing;
        FakeOutput::Reset(behaviour);
        std::unique_ptr<TuneFile> file = LoadTuneFile(tunePath.c_str());
        ASSERT_TRUE(playback.Start(std::move(file), 48));
        ASSERT_TRUE(WaitFor([] { return FakeOutput::writes >= 5; }));
        const int writesBefore = FakeOutput::writes;
        const double processorBefore = ProcessorSeconds();
        std::this_thread::sleep_for(2s);
        const int writes = FakeOutput::writes - writesBefore;
        const double processor = ProcessorSeconds() - processorBefore;
        playback.Stop();
        EXPECT_GE(writes, 90);
        EXPECT_LE(writes, 110);
        EXPECT_LT(processor, 0.5) << "seconds of processor time in 2 s of play";
    }
}

TEST_F(PlaybackTest, StopWaitsForAtMostOneSlowWrite) {
    const auto writeTime = 300ms;
    FakeOutput::Behaviour slow;
    slow.writeTime = writeTime;
    FakeOutput::Reset(slow);
    std::unique_ptr<TuneFile> file = LoadTuneFile(tunePath.c_str());
    ASSERT_TRUE(playback.Start(std::move(file), 48));
    ASSERT_TRUE(WaitFor([] { return FakeOutput::writes >= 2; }));

    FakeOutput::stopRequested = true;
    auto start = std::chrono::steady_clock::now();
    playback.Stop();
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LE(FakeOutput::writesAfterStop, 1);
    // One write, plus one mix and tick; far below two writes even when sanitized.
    EXPECT_LT(waited, 2 * writeTime);
}

}  // namespace

namespace {

// The screen's thread reads the scope and the time while the audio thread hands
// over from a tune played once to the one queued after it, and pauses it.
TEST_F(PlaybackTest, AQueuedTuneFollowsTheEndAndAPauseWritesNothing) {
    std::vector<uint8_t> second = MakeTestTune();
    second[0] = 'Z';  // its title tells it apart
    playback.SetRepeats(0);
    ASSERT_TRUE(playback.Start(InMemory(MakeTestTune()), 48));
    const int64_t onceBlocks = playback.Stream()->DurationBlocks();
    ASSERT_TRUE(playback.Queue(InMemory(second)));
    TunePlayback::ScopePictures pictures;
    EXPECT_TRUE(WaitFor([&] {
        EXPECT_TRUE(playback.ReadScope(pictures));
        EXPECT_LE(playback.Elapsed(), playback.Length() + 1);
        return playback.QueuedStarts() == 1;
    }));
    EXPECT_GE(FakeOutput::writes, onceBlocks);
    ASSERT_NE(playback.File(), nullptr);
    EXPECT_EQ(playback.File()->bytes[0], 'Z');

    playback.SetPaused(true);
    std::this_thread::sleep_for(60ms);  // a block in flight lands
    const int written = FakeOutput::writes;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(FakeOutput::writes, written) << "nothing is written while paused";
    playback.SetPaused(false);
    EXPECT_TRUE(WaitFor([&] { return FakeOutput::writes > written + 5; }));
    playback.Stop();
}

}  // namespace
