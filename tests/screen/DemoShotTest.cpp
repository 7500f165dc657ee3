// Whole frames of the real Demo, drawn by quadwave-shot with a fixed seed, against
// the rules of every element: where the rules fix a pixel, it must be that pixel.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "library/NaturalOrder.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/library/TempTree.h"
#include "tests/screen/DemoPicture.h"
#include "tests/support/TestTune.h"
#include "tests/support/TuneBuilder.h"

namespace {

const int kDigitX = 280;  // where the frame-time number goes
const int kDigitY = 184;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DemoShotTest : public ::testing::Test {
protected:
    // Runs quadwave-shot with `args` in the tree; returns its exit status and keeps
    // what it said on stderr.
    int RunShot(const std::string& args) {
        const std::string command = "cd '" + tree.root + "' && '" QW_BIN_DIR "/quadwave-shot' " + args +
                                    " 2>'" + tree.root + "/stderr.txt'";
        const int status = std::system(command.c_str());
        errors = ReadText(tree.root + "/stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The screen after the run of `args`, or an empty picture if there is none.
    Picture Shot(const std::string& args) {
        const std::string file = tree.root + "/shot.rgb565";
        std::remove(file.c_str());
        EXPECT_EQ(RunShot(args + " -o '" + file + "'"), 0) << errors;
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
        if (bytes.size() != 2u * kPictureWidth * kPictureHeight) {
            ADD_FAILURE() << "the picture has " << bytes.size() << " bytes";
            return {};
        }
        Picture picture(kPictureWidth * kPictureHeight);
        for (size_t i = 0; i < picture.size(); ++i) {
            picture[i] = uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
        }
        return picture;
    }

    // Tune files that do not play named `files` in modules/; returns their menu
    // names in the menu's order (the scan's, or on a desktop natural order).
    std::vector<std::string> MakeEntries(const std::vector<std::string>& files) {
        for (const std::string& file : files) tree.File("modules/" + file, TaggedFile());
        std::vector<std::string> order = ReaddirOrder(tree.root + "/modules");
        if (kPlatform.tunesOnly) std::sort(order.begin(), order.end(), NaturalLess);
        std::vector<std::string> names;
        for (const std::string& file : order) names.push_back(file.substr(0, file.rfind('.')));
        return names;
    }

    TempTree tree;
    std::string errors;  // stderr of the last run
};

// Pixel-for-pixel comparison that names the first few differences.
::testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected) {
    if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "no picture";
    std::ostringstream report;
    int differences = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i]) continue;
        if (++differences <= 5) {
            report << " (" << i % kPictureWidth << ", " << i / kPictureWidth << ") is 0x" << std::hex << actual[i]
                   << " not 0x" << expected[i] << std::dec << ";";
        }
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " pixels differ:" << report.str();
}

struct FrameCase {
    unsigned seed;  // --seed
    int frame;      // --frames
};

std::ostream& operator<<(std::ostream& out, const FrameCase& c) {
    return out << "seed " << c.seed << " frame " << c.frame;
}

class DemoShotFrameTest : public DemoShotTest, public ::testing::WithParamInterface<FrameCase> {};

// Frame 1 shows the scroller empty and the bars at phase 1; frame 33 the first
// glyph whole; frame 129 the bars' path back at its start; frame 300 the scroller
// well into its text and the stars wrapped.
TEST_P(DemoShotFrameTest, WholeFrameOfAnEmptyMenuFollowsTheRules) {
    const FrameCase c = GetParam();
    EXPECT_TRUE(SamePicture(Shot("--seed " + std::to_string(c.seed) + " --frames " + std::to_string(c.frame)),
                            ExpectedFrame(c.seed, c.frame)));
}

INSTANTIATE_TEST_SUITE_P(Frames, DemoShotFrameTest,
                         ::testing::Values(FrameCase{1, 1}, FrameCase{1, 2}, FrameCase{1, 33}, FrameCase{1, 129},
                                           FrameCase{1, 300}, FrameCase{7, 1}, FrameCase{7, 300},
                                           FrameCase{4000000000u, 57}));

TEST_F(DemoShotTest, TheDefaultSeedIs1AndTheDefaultFrameCount1) {
    EXPECT_TRUE(SamePicture(Shot(""), ExpectedFrame(1, 1)));
}

// The lines the menu owns, spelt out: the model above draws them the same way.
TEST_F(DemoShotTest, BordersAndBarCrossTheWholeWidth) {
    const Picture picture = Shot("--frames 10");
    ASSERT_FALSE(picture.empty());
    for (int x = 0; x < kPictureWidth; ++x) {
        EXPECT_EQ(picture[80 * kPictureWidth + x], 0xF800) << "upper border, x " << x;
        EXPECT_EQ(picture[194 * kPictureWidth + x], 0xF800) << "lower border, x " << x;
        for (int k = 0; k < kMenuBarLines; ++k) {
            EXPECT_EQ(picture[(137 + k) * kPictureWidth + x], MenuBarColours[k]) << "bar line " << 137 + k;
        }
    }
}

TEST_F(DemoShotTest, NamesScrollSoThatTheSelectedOneLiesOnTheBar) {
    const std::vector<std::string> names = MakeEntries({"first.mod", "second.bin", "third", "fourth.x.y"});
    EXPECT_TRUE(SamePicture(Shot("--frames 3"), ExpectedFrame(1, 3, names, 0)));
    EXPECT_TRUE(SamePicture(Shot("--frames 4 --press 2:down --release 3:4"), ExpectedFrame(1, 4, names, 1)));
    // The press shows from the frame after the one that saw it.
    EXPECT_TRUE(SamePicture(Shot("--frames 2 --press 2:up"), ExpectedFrame(1, 2, names, 0)));
    EXPECT_TRUE(SamePicture(Shot("--frames 3 --press 2:up"), ExpectedFrame(1, 3, names, 3)));
}

// Each 8×8 cell from (280, 184) must show one digit of the font over the frame
// drawn without the number.
void ExpectDigits(const Picture& withNumber, const Picture& without) {
    for (int cell = 0; cell < 5; ++cell) {
        bool matched = false;
        for (char digit = '0'; digit <= '9' && !matched; ++digit) {
            Picture expected = without;
            DrawText(expected, std::string(1, digit), kDigitX + 8 * cell, kDigitY);
            bool same = true;
            for (int y = kDigitY; y < kDigitY + 8; ++y) {
                for (int x = kDigitX + 8 * cell; x < kDigitX + 8 * cell + 8; ++x) {
                    same = same && withNumber[y * kPictureWidth + x] == expected[y * kPictureWidth + x];
                }
            }
            matched = same;
        }
        EXPECT_TRUE(matched) << "cell " << cell << " shows no digit";
    }
}

TEST_F(DemoShotTest, SelectDrawsFiveDigitsOverTheLowestRowsRightEnd) {
    const Picture plain = Shot("--frames 3");
    const Picture shown = Shot("--frames 3 --press 2:select");
    ASSERT_EQ(shown.size(), plain.size());
    ASSERT_FALSE(shown.empty());
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const bool inNumber = x >= kDigitX && y >= kDigitY && y < kDigitY + 8;
            if (!inNumber) {
                ASSERT_EQ(shown[y * kPictureWidth + x], plain[y * kPictureWidth + x]) << x << ", " << y;
            }
        }
    }
    ExpectDigits(shown, plain);
}

TEST_F(DemoShotTest, SelectTwiceHidesTheNumberAgain) {
    EXPECT_TRUE(SamePicture(Shot("--frames 5 --press 2:select --release 3:select --press 4:9"),
                            ExpectedFrame(1, 5)));
}

TEST_F(DemoShotTest, StartEndsTheRunWithThatFrame) {
    EXPECT_TRUE(SamePicture(Shot("--frames 100 --press 10:start"), ExpectedFrame(1, 10)));
    EXPECT_TRUE(SamePicture(Shot("--frames 100 --press 9:8 --release 9:8"), ExpectedFrame(1, 9)));
}

// A tune whose scope changes from every block to the next: a long looped sample of
// noise on the four voices, a note apart.
std::vector<uint8_t> NoiseTune() {
    constexpr uint16_t kSampleBytes = 16000;
    std::vector<uint8_t> noise(kSampleBytes);
    uint32_t seed = 1;
    for (uint8_t& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    TuneBuilder tune;
    tune.Title("Noise").Sample(1, noise, 0, kSampleBytes);
    tune.Position(Slot(1, 0, 0), Slot(1, 0, 1), Slot(1, 0, 2), Slot(1, 0, 3));
    tune.Row(1, 0, 13, 1);
    return tune.Build();
}

// The scope pictures of `tune` after its first `blocks` blocks at the Demo's start
// volume, as the replay routine renders them on a copy of its bytes.
std::vector<uint8_t> ScopeAfter(std::vector<uint8_t> tune, int blocks) {
    constexpr int kStartVolume = 48;
    Module module(tune.data(), uint32_t(tune.size()));
    EXPECT_EQ(module.Parse(), 0);
    Player player(&module, true);
    EXPECT_EQ(player.Init(), 0);
    player.mixer.masterVolume = kStartVolume;
    for (int k = 0; k < blocks; ++k) player.RenderBlock();
    std::vector<uint8_t> pictures(4 * 32);
    for (int v = 0; v < 4; ++v) player.mixer.ReadScope(v, pictures.data() + 32 * v);
    return pictures;
}

struct PlayingCase {
    const char* args;  // --frames and the presses
    int frame;         // the last frame
    int block;         // the playing tune's block that frame hears
};

std::ostream& operator<<(std::ostream& out, const PlayingCase& c) { return out << c.args; }

class DemoShotPlayingTest : public DemoShotTest, public ::testing::WithParamInterface<PlayingCase> {};

// quadwave-shot plays its tune without a sound device, one block per frame: the
// scope of frame n shows block n, the same on every run. Frame 1 hears the first
// block, silence: the flat line. B in frame 20 starts the tune again once that frame
// is drawn, so frame 40 hears its block 20.
TEST_P(DemoShotPlayingTest, TheScopeShowsTheBlockOfTheFrame) {
    const PlayingCase c = GetParam();
    tree.File("modules/tune.mod", NoiseTune());
    const std::vector<uint8_t> pictures = ScopeAfter(NoiseTune(), c.block);
    // Past the silent start every block shows another picture, so a frame that heard
    // one block more or less would show.
    if (c.block > 1) {
        for (int neighbour : {c.block - 1, c.block + 1}) {
            EXPECT_NE(pictures, ScopeAfter(NoiseTune(), neighbour)) << "block " << neighbour;
        }
    }
    Picture expected = ExpectedFrame(1, c.frame, {"tune"}, 0);
    DrawScope(expected, reinterpret_cast<const uint8_t(*)[32]>(pictures.data()));
    EXPECT_TRUE(SamePicture(Shot(c.args), expected));
}

INSTANTIATE_TEST_SUITE_P(Frames, DemoShotPlayingTest,
                         ::testing::Values(PlayingCase{"--frames 1", 1, 1}, PlayingCase{"--frames 30", 30, 30},
                                           PlayingCase{"--frames 40 --press 20:b", 40, 20}));

struct BadOptionsCase {
    const char* args;  // the whole command line after the tool's name
};

std::ostream& operator<<(std::ostream& out, const BadOptionsCase& c) { return out << c.args; }

class DemoShotBadOptionsTest : public DemoShotTest, public ::testing::WithParamInterface<BadOptionsCase> {};

TEST_P(DemoShotBadOptionsTest, SaysSoInOneLineWithStatus2) {
    EXPECT_EQ(RunShot(GetParam().args), 2);
    EXPECT_EQ(errors.rfind("quadwave-shot: ", 0), 0u) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Options, DemoShotBadOptionsTest,
    ::testing::Values(BadOptionsCase{""}, BadOptionsCase{"--frames 2"}, BadOptionsCase{"-o shot.jpg"},
                      BadOptionsCase{"-o .png"}, BadOptionsCase{"-o"}, BadOptionsCase{"--frames 0 -o a.png"},
                      BadOptionsCase{"--frames x -o a.png"}, BadOptionsCase{"--frames 1000001 -o a.png"},
                      BadOptionsCase{"--seed -1 -o a.png"}, BadOptionsCase{"--seed 4294967296 -o a.png"},
                      BadOptionsCase{"--press 0:down -o a.png"}, BadOptionsCase{"--press 1:18 -o a.png"},
                      BadOptionsCase{"--press 1:sideways -o a.png"}, BadOptionsCase{"--press 1 -o a.png"},
                      BadOptionsCase{"--release :b -o a.png"}, BadOptionsCase{"--press 4:b --frames 3 -o a.png"},
                      BadOptionsCase{"--colour red -o a.png"}, BadOptionsCase{"/ / -o a.png"},
                      BadOptionsCase{"-o a.png --seed"}, BadOptionsCase{"--frames=0 -o a.png"},
                      BadOptionsCase{"-x -o a.png"}));

TEST_F(DemoShotTest, HelpDescribesEveryOptionOnStandardOutput) {
    EXPECT_EQ(RunShot("--help >'" + tree.root + "/help.txt'"), 0);
    EXPECT_EQ(errors, "");
    const std::string help = ReadText(tree.root + "/help.txt");
    EXPECT_EQ(help.rfind("usage: quadwave-shot [--seed S]", 0), 0u) << help;
    for (const char* option : {"\n  --seed S ", "\n  --frames N ", "\n  --press F:BUTTON ",
                               "\n  --release F:BUTTON ", "\n  -o FILE ", "\n  -h, --help "}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// SDL's event queue holds only so many events: a frame given more button events
// than fit is refused, and the message names that frame.
TEST_F(DemoShotTest, MoreEventsThanTheQueueHoldsFailNamingTheFrame) {
    std::string args = "--frames 3";
    for (int i = 0; i < 300; ++i) args += " --press 2:a";
    EXPECT_EQ(RunShot(args + " -o shot.png"), 1);
    EXPECT_NE(errors.find("frame 2"), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

TEST_F(DemoShotTest, AnUnwritableOutputFailsWithStatus1) {
    EXPECT_EQ(RunShot("-o '" + tree.root + "/no/such/folder/shot.png'"), 1);
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

// The tunes are given as the player takes them: a folder, or files in their
// order; one that is not there fails in one line.
TEST_F(DemoShotTest, TakesAFolderOrFilesAsThePlayerDoes) {
    const std::vector<std::string> names = MakeEntries({"first.mod", "second.bin", "third", "fourth.x.y"});
    const std::string folder = "'" + tree.root + "/modules'";
    EXPECT_TRUE(SamePicture(Shot("--frames 3 " + folder), ExpectedFrame(1, 3, names, 0)));
    const std::string files = "'" + tree.root + "/modules/third' '" + tree.root + "/modules/first.mod'";
    EXPECT_TRUE(SamePicture(Shot("--frames 3 " + files), ExpectedFrame(1, 3, {"third", "first"}, 0)));
    EXPECT_EQ(RunShot("-o shot.png '" + tree.root + "/no-such-folder'"), 1);
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

}  // namespace
