// B pressed 10,000 times in a row, one press every other frame: every press stops
// the tune, frees its file, reads it again and starts it on a new audio thread.
// Nothing may pile up: threads, descriptors, open devices and allocations stay
// where they were after the first presses, and the tune plays at the end.
#include <dirent.h>

#include "tests/faults/LiveAllocations.h"
#include "tests/faults/SanitizerBuild.h"
#include "tests/screen/DemoRig.h"

namespace {

// Sanitized builds press 1,000 times: each press creates a thread, which is where
// they are slowest.
constexpr int kPresses = kSanitizerBuild ? 1000 : 10000;
constexpr int kWarmUpPresses = 100;  // after these, every count must stay put

int Entries(const char* dir) {
    int count = 0;
    if (DIR* handle = opendir(dir)) {
        while (readdir(handle) != nullptr) ++count;
        closedir(handle);
    }
    return count;
}

struct Resources {
    int threads;          // entries of /proc/self/task
    int descriptors;      // entries of /proc/self/fd
    int64_t allocations;  // live C++ allocations
};

Resources Now() { return {Entries("/proc/self/task"), Entries("/proc/self/fd"), LiveAllocations()}; }

class ButtonBHammer : public DemoRig {
protected:
    // One press of B: the frame that polls the press plays, the next one polls the
    // release (a release in the same poll would take the press back). The pictures
    // are drawn but not shown: showing them would only cost time.
    void PressB() {
        for (bool pressed : {true, false}) {
            ASSERT_TRUE(SDLFramework::PushButton(kButtonB, pressed));
            demo->PollButtons();
            demo->Frame(demo->screen);
        }
    }
};

TEST_F(ButtonBHammer, TenThousandPressesLeaveNothingBehind) {
    // A device that takes each block at once, so that a press waits for no write.
    FakeOutput::Reset();
    Build({{"tune.mod", MakeTestTune()}, {"other.mod", NumberedTune(2)}});
    const Bytes firstTitle = Title(EntryBytes(0));

    const uint64_t allocationsAtStart = AllocationsMade();
    Resources before{};
    for (int n = 1; n <= kPresses; ++n) {
        PressB();
        ASSERT_TRUE(Playing()) << "press " << n;
        if (n == kWarmUpPresses) before = Now();
    }
    const Resources after = Now();
    // Every press built a new file, device, module, player and mixer.
    EXPECT_GE(AllocationsMade() - allocationsAtStart, 5u * kPresses);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.descriptors, before.descriptors);
    EXPECT_EQ(after.allocations, before.allocations);
    EXPECT_EQ(FakeOutput::openDevices, 1);
    EXPECT_EQ(FakeOutput::mostOpenDevices, 1) << "two tunes played at once";
    EXPECT_EQ(Title(HeldBytes()), firstTitle);
    EXPECT_EQ(demo->menu->selected, 0);
}

}  // namespace
