// Sound devices that misbehave under a running player: one that fails every write
// at once, and one whose writes block for seconds. The screen keeps running, B
// switches tunes, and stopping a tune waits for at most the write in progress.
#include <chrono>

#include "tests/screen/DemoRig.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits until the audio thread has begun `count` writes; false after ten seconds.
bool WaitForWrites(int count) {
    const auto deadline = Clock::now() + 10s;
    while (FakeOutput::writes < count) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

using SoundDeviceFaults = DemoRig;

// The tune plays on (unheard, at the clock's pace), the screen and the buttons
// keep working, and the end is prompt.
TEST_F(SoundDeviceFaults, DeviceFailingEveryWrite) {
    FakeOutput::Behaviour failing;
    failing.failWrites = true;
    FakeOutput::Reset(failing);
    Build({{"one.mod", NumberedTune(1)}, {"two.mod", NumberedTune(2)}});
    ASSERT_TRUE(Playing());
    ASSERT_TRUE(WaitForWrites(20));

    std::vector<ButtonEvent> script = Tap(1, kStickDown);
    script.push_back({3, kButtonB, true});
    script.push_back({5, kButtonX, true});
    Run(30, script);
    ASSERT_TRUE(Playing());
    EXPECT_EQ(Title(HeldBytes()), Title(EntryBytes(1)));
    EXPECT_EQ(MasterVolume(), 52);
    const int writes = FakeOutput::writes;
    EXPECT_TRUE(WaitForWrites(writes + 20)) << "the tune stopped";

    const auto start = Clock::now();
    demo.reset();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(FakeOutput::openDevices, 0);
    EXPECT_FALSE(Playing());
}

// Each write blocks for two seconds. B, and the end of the screen, wait for the
// write in progress and no more: the audio thread tests the stop flag before it
// mixes again, so no further write begins.
TEST_F(SoundDeviceFaults, DeviceBlockingForSecondsDelaysStopByOneWriteAtMost) {
    const auto writeTime = 2s;
    FakeOutput::Behaviour stalling;
    stalling.writeTime = writeTime;
    FakeOutput::Reset(stalling);
    Build({{"one.mod", NumberedTune(1)}, {"two.mod", NumberedTune(2)}});
    ASSERT_TRUE(WaitForWrites(1));

    // The first tune's thread is inside a write now; B joins it once that is over.
    const int writesBeforeB = FakeOutput::writes;
    auto start = Clock::now();
    Run(1, {{1, kButtonB, true}});
    EXPECT_LT(Clock::now() - start, writeTime + 1s) << "B waited for more than one write";
    ASSERT_TRUE(Playing());
    EXPECT_EQ(FakeOutput::mostOpenDevices, 1);

    // The second tune's thread has begun its first write; the end waits for it alone.
    ASSERT_TRUE(WaitForWrites(writesBeforeB + 1));
    FakeOutput::stopRequested = true;
    start = Clock::now();
    demo.reset();
    EXPECT_LT(Clock::now() - start, writeTime + 1s) << "the end waited for more than one write";
    EXPECT_EQ(FakeOutput::writesAfterStop, 0) << "a write began after the stop";
    EXPECT_EQ(FakeOutput::openDevices, 0);
}

}  // namespace
