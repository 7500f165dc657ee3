// The Demo's life: what it starts with, what B plays at which volume, and what its
// end leaves behind.
#include <gmock/gmock.h>

#include <cstdio>

#include "tests/screen/DemoRig.h"

namespace {

using DemoTest = DemoRig;

TEST_F(DemoTest, StartsTheFirstEntryAtVolume48OnTheBar) {
    Build({{"one.mod", NumberedTune(1)}, {"two.mod", NumberedTune(2)}});
    ASSERT_EQ(demo->menu->names.size(), 2u);
    EXPECT_EQ(demo->menu->selected, 0);
    ASSERT_TRUE(Playing());
    EXPECT_EQ(Title(HeldBytes()), Title(EntryBytes(0)));
    EXPECT_EQ(MasterVolume(), 48);
    EXPECT_EQ(demo->volume, 48);
    EXPECT_FALSE(demo->showLoad);
    EXPECT_EQ(demo->menuRepeat.direction, 0);
    EXPECT_EQ(demo->menuRepeat.countdown, 0);
    EXPECT_EQ(demo->menu->top, 81);
    EXPECT_EQ(demo->menu->bottom, 194);
    EXPECT_EQ(demo->menu->centreRow, 7);
}

TEST_F(DemoTest, WithoutModulesNothingLoadsOrPlays) {
    Build({});
    EXPECT_TRUE(demo->menu->names.empty());
    EXPECT_EQ(playback.File(), nullptr);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(demo->volume, 48);
    Run(3);
    EXPECT_EQ(FakeOutput::openDevices, 0);
}

// The file is read and refused by the playback, which keeps no bytes of it.
TEST_F(DemoTest, ABrokenFirstFileIsReadButSilent) {
    Build({{"broken.mod", BrokenTune()}});
    EXPECT_THAT(playback.Failure(), ::testing::HasSubstr("not a playable module"));
    EXPECT_FALSE(Playing());
    EXPECT_EQ(playback.File(), nullptr);
}

// Volume steps taken while one tune plays carry over to the next.
TEST_F(DemoTest, BPlaysTheSelectedTuneAtTheSetVolume) {
    Build({{"one.mod", NumberedTune(1)}, {"two.mod", NumberedTune(2)}});
    EXPECT_EQ(MasterVolume(), 48);
    std::vector<ButtonEvent> script = Tap(1, kStickDown);
    script.push_back({3, kButtonY, true});
    script.push_back({4, kButtonY, false});
    script.push_back({5, kButtonB, true});
    Run(6, script);
    ASSERT_TRUE(Playing());
    EXPECT_EQ(Title(HeldBytes()), Title(EntryBytes(1)));
    EXPECT_EQ(demo->volume, 44);
    EXPECT_EQ(MasterVolume(), 44);

    Run(1, {{1, kButtonX, true}});
    EXPECT_EQ(demo->volume, 48);
    EXPECT_EQ(MasterVolume(), 48);
    EXPECT_EQ(FakeOutput::mostOpenDevices, 1) << "two tunes played at once";
}

TEST_F(DemoTest, BOnABrokenFileStopsThePlayingTune) {
    Build({{"one.mod", NumberedTune(1)}, {"broken.mod", BrokenTune()}});
    const int32_t playable = EntryBytes(0) == BrokenTune() ? 1 : 0;
    demo->menu->selected = playable;
    Run(1, {{1, kButtonB, true}});
    ASSERT_TRUE(Playing());

    demo->menu->selected = 1 - playable;
    Run(2, {{1, kButtonB, false}, {2, kButtonB, true}});
    EXPECT_FALSE(Playing());
    EXPECT_THAT(playback.Failure(), ::testing::HasSubstr("not a playable module"));
    EXPECT_EQ(playback.File(), nullptr);
    EXPECT_EQ(FakeOutput::openDevices, 0);
}

TEST_F(DemoTest, BWithAnEmptyListOnlyStops) {
    Build({});
    auto file = std::make_unique<TuneFile>();
    const Bytes tune = MakeTestTune();
    file->bytes = std::make_unique<uint8_t[]>(tune.size());
    file->count = uint32_t(tune.size());
    std::copy(tune.begin(), tune.end(), file->bytes.get());
    ASSERT_TRUE(playback.Start(std::move(file), 48));
    Run(1, {{1, kButtonB, true}});
    EXPECT_FALSE(Playing());
    EXPECT_EQ(playback.File(), nullptr);
    EXPECT_FALSE(demo->buttonB);
}

TEST_F(DemoTest, VolumeKeysReachThePlayingMixer) {
    Build({{"one.mod", NumberedTune(1)}});
    Run(4, {{1, kButtonY, true}, {2, kButtonY, false}, {3, kVolumeDown, true}});
    EXPECT_EQ(demo->volume, 40);
    EXPECT_EQ(MasterVolume(), 40);
}

// At the limits the clamped value is set again, over whatever the mixer had.
TEST_F(DemoTest, AClampedStepStillSetsTheVolume) {
    Build({{"one.mod", NumberedTune(1)}});
    demo->volume = 64;
    playback.SetVolume(7);
    Run(1, {{1, kButtonX, true}});
    EXPECT_EQ(demo->volume, 64);
    EXPECT_EQ(MasterVolume(), 64);

    demo->volume = 0;
    playback.SetVolume(7);
    Run(1, {{1, kButtonY, true}});
    EXPECT_EQ(demo->volume, 0);
    EXPECT_EQ(MasterVolume(), 0);
}

TEST_F(DemoTest, DestructionStopsTheTuneAndClosesTheDevice) {
    Build({{"one.mod", NumberedTune(1)}});
    ASSERT_TRUE(Playing());
    ASSERT_EQ(FakeOutput::openDevices, 1);
    demo.reset();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(FakeOutput::openDevices, 0);
}

// What a desktop tells on stderr: each failure once, in one line.
TEST_F(DemoTest, NoTunesInTheFolderIsSaidOnce) {
    Listen();
    Build({});
    Run(3, {{2, kButtonB, true}});
    EXPECT_EQ(said, std::vector<std::string>{"no tunes in modules"});
}

TEST_F(DemoTest, AChosenFileThatIsNoTuneIsSaidWithTheReason) {
    Listen();
    Bytes unknownLayout = NumberedTune(1);
    unknownLayout[26] = 'X';
    Build({{"bad.mod", unknownLayout}});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "modules/bad.mod: not a playable module: unknown layout tag (none of KVXA, V.2, V.3)");
    Run(2, {{1, kButtonB, true}});
    EXPECT_EQ(said.size(), 2u) << "said again for the new choice";
    EXPECT_FALSE(Playing());
}

// A file that cannot be read at all (here far larger than any tune) says why.
TEST_F(DemoTest, AFileThatCannotBeReadIsSaidWithTheReason) {
    Listen();
    tree.File("modules/huge.mod");
    ASSERT_EQ(truncate((tree.root + "/modules/huge.mod").c_str(), 17 << 20), 0);
    Build({});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("modules/huge.mod: cannot read it: larger than", 0), 0u) << said[0];
}

// Without a device every tune fails alike; it is said once, naming what was tried.
TEST_F(DemoTest, NoSoundDeviceIsSaidOnce) {
    Playback deaf([](std::string& why) {
        why = "/dev/dsp: gone; ALSA \"default\": gone";
        return std::unique_ptr<AudioOutput>();
    });
    Listen();
    Build({{"one.mod", NumberedTune(1)}, {"two.mod", NumberedTune(2)}}, deaf);
    Run(6, {{1, kButtonB, true}, {2, kButtonB, false}, {3, kStickDown, true}, {4, kStickDown, false},
            {5, kButtonB, true}});
    EXPECT_EQ(said, std::vector<std::string>{
                        "no sound device (/dev/dsp: gone; ALSA \"default\": gone); playing in silence"});
    demo.reset();  // before the playback it plays through
}

int tunesStarted = 0;  // tunes that reached TellingOutput in this process

// Stands for the sound device and tells on stderr when a tune reaches it.
std::unique_ptr<AudioOutput> TellingOutput(std::string&) {
    ++tunesStarted;
    std::fprintf(stderr, "a tune started\n");
    return nullptr;
}

// Without a video mode the program ends before the menu is filled or a tune starts.
TEST(DemoDeathTest, NoVideoModeEndsTheProgramBeforeAnyTuneStarts) {
    TempTree tree;
    tree.Dir("modules");
    const Bytes tune = MakeTestTune();
    std::ofstream(tree.root + "/modules/one.mod", std::ios::binary)
        .write(reinterpret_cast<const char*>(tune.data()), std::streamsize(tune.size()));
    WorkingDirectory here(tree.root);
    Playback telling(TellingOutput);
    EXPECT_EXIT(
        {
            SDL_Quit();
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            Demo demo(telling);
        },
        ::testing::ExitedWithCode(1), ::testing::Not(::testing::HasSubstr("a tune started")));

    // With a screen the same folder does reach the device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    { Demo withScreen(telling); }
    EXPECT_EQ(tunesStarted, 1);
}

}  // namespace
