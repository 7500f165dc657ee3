// The desktop's listening controls on the Demo: messages on the screen, the window
// title, the mark and the queue of the next tune, pause.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module/FileLayout.h"
#include "screen/StatusLine.h"
#include "screen/Text8x8.h"
#include "tests/screen/DemoRig.h"

namespace {

// A playable tune with the title `title` (empty: all spaces).
Bytes TitledTune(const std::string& title) {
    Bytes tune = MakeTestTune();
    std::memset(tune.data(), ' ', file_layout::kTitleBytes);
    std::memcpy(tune.data(), title.data(), title.size());
    return tune;
}

std::unique_ptr<AudioOutput> NoDevice(std::string& why) {
    why = "none here";
    return nullptr;
}

std::string Caption() {
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    return title == nullptr ? "" : title;
}

class DemoListeningTest : public DemoRig {
protected:
    void SetUp() override {
        DemoRig::SetUp();
        setup.tunesOnly = true;  // the desktop's sorted menu
        setup.listening = true;
        setup.order = TuneOrder::Menu;
        Listen();
    }

    // Rows `first`..`first`+7 of the screen as 16-bit pixels.
    static std::vector<uint16_t> Rows(SDL_Surface* surface, int first) {
        std::vector<uint16_t> pixels;
        SDL_LockSurface(surface);
        for (int y = first; y < first + 8; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                y * surface->pitch);
            pixels.insert(pixels.end(), row, row + surface->w);
        }
        SDL_UnlockSurface(surface);
        return pixels;
    }

    // `line` in the 8×8 font from the left edge on a black band of the screen's width.
    static std::vector<uint16_t> Drawn(const std::string& line) {
        SDL_Surface* band = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 8, 16, 0xF800, 0x07E0, 0x001F, 0);
        Text8x8 text;
        text.DrawString(band, line.c_str(), 0, 0);
        std::vector<uint16_t> pixels = Rows(band, 0);
        SDL_FreeSurface(band);
        return pixels;
    }
};

// Without a sound device the message that says so shows above the status line,
// as stderr has it, cut at the screen's 40 columns.
TEST_F(DemoListeningTest, TheMessageOfNoSoundDeviceShowsInTheWindow) {
    Playback silent(NoDevice);
    tree.Dir("modules");
    std::ofstream(tree.root + "/modules/a.mod", std::ios::binary)
        .write(reinterpret_cast<const char*>(MakeTestTune().data()), std::streamsize(MakeTestTune().size()));
    here = std::make_unique<WorkingDirectory>(tree.root);
    demo = std::make_unique<Demo>(silent, setup);
    Run(1);
    ASSERT_EQ(said.size(), 1u);
    const std::string message = said[0];
    ASSERT_GT(message.size(), StatusLine::kColumns);
    ASSERT_LE(message.size(), 2 * StatusLine::kColumns);
    EXPECT_EQ(Rows(demo->screen, StatusLine::kLine - 16), Drawn(message.substr(0, StatusLine::kColumns)));
    EXPECT_EQ(Rows(demo->screen, StatusLine::kLine - 8), Drawn(message.substr(StatusLine::kColumns)));
    // Gone after five seconds.
    Run(StatusLine::kMessageFrames);
    EXPECT_NE(Rows(demo->screen, StatusLine::kLine - 8), Drawn(message.substr(StatusLine::kColumns)));
    demo.reset();
}

// The window carries the module's title, or the menu's name where the title is
// blank; the next entry is queued, and the mark sits on the playing one.
TEST_F(DemoListeningTest, TheWindowTitleTheMarkAndTheQueue) {
    Bytes cut = MakeTestTune();
    cut.resize(600);  // tagged, but shorter than its records say
    Build({{"a.mod", TitledTune("Morning Tune")}, {"b.mod", TitledTune("")}, {"c.mod", cut},
           {"d.mod", TitledTune("Caf\xE9")}});
    EXPECT_EQ(Caption(), "Morning Tune - Quadwave");
    EXPECT_EQ(demo->menu->playing, 0);
    EXPECT_EQ(demo->queuedEntry, 1);
    Run(2, {{1, kStickDown, true}, {2, kStickDown, false}});
    Run(2, Tap(1, kButtonB));
    EXPECT_EQ(Caption(), demo->menu->names[1] + " - Quadwave");
    EXPECT_EQ(demo->menu->playing, 1);
    // The broken third is said and passed over.
    EXPECT_EQ(demo->queuedEntry, 3);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said.back().find("c.mod"), std::string::npos);
    // The window takes its title in Latin-1, as the module has it.
    Run(2, Tap(1, kStickDown));
    Run(2, Tap(1, kStickDown));
    Run(2, Tap(1, kButtonB));
    EXPECT_EQ(Caption(), "Caf\xE9 - Quadwave");
}

TEST_F(DemoListeningTest, APausesAndResumes) {
    Build({{"one.mod", MakeTestTune()}});
    Run(2, Tap(1, kButtonA));
    EXPECT_TRUE(playback.Paused());
    Run(2, Tap(1, kButtonA));
    EXPECT_FALSE(playback.Paused());
}

}  // namespace
