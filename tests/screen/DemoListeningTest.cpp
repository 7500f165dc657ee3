// The desktop's listening controls on the Demo: messages on the screen, the window
// title, the mark and the queue of the next tune, pause.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/MenuBarColours.h"
#include "module/FileLayout.h"
#include "screen/Menu8x8.h"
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

    // A menu row as it should look: `shown` centred in the 8×8 font, on the
    // highlight bar when `selected`, with the playing mark when `playing`.
    static std::vector<uint16_t> MenuRow(const std::string& shown, bool selected, bool playing) {
        SDL_Surface* band = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 8, 16, 0xF800, 0x07E0, 0x001F, 0);
        if (selected) {
            for (int k = 0; k < kMenuBarLines; ++k) {
                SDL_Rect line = {0, Sint16(k), 320, 1};
                SDL_FillRect(band, &line, MenuBarColours[k]);
            }
        }
        Text8x8 text;
        text.DrawString(band, shown.c_str(), -1, 0);
        if (playing) text.DrawChar(band, '>', 0, 0);
        std::vector<uint16_t> pixels = Rows(band, 0);
        SDL_FreeSurface(band);
        return pixels;
    }

    // The row of menu entry `entry` as the Demo's menu draws it on a black screen,
    // clear of the stars and copper bars behind it.
    std::vector<uint16_t> EntryRow(int32_t entry) const {
        Menu8x8& menu = *demo->menu;
        SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        menu.Draw(screen);
        std::vector<uint16_t> pixels = Rows(screen, menu.top + (entry - menu.selected + menu.centreRow) * 8);
        SDL_FreeSurface(screen);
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

// The names of the menu as the screen shows them, each entry in turn selected and
// not: an Amiga prefix gives way to the title, underscores are spaces, letters
// outside the font are their plain letters, and a long name is cut at its end,
// whole from its start while it is selected.
TEST_F(DemoListeningTest, NamesAsTheMenuDrawsThem) {
    const std::string longName = "the_longest_name_in_this_folder_runs_on_past_the_menu_edge_z";  // 60
    Build({{"mod.intro", MakeTestTune()},
           {"my_favourite_tune.mod", MakeTestTune()},
           {"\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xC3\x87" "af\xC3\xA9.mod", MakeTestTune()},
           {longName + ".mod", MakeTestTune()}});
    struct Case {
        const char* unselected;  // the row's text while another entry is selected
        const char* selected;    // and in the first frame it is selected
    } cases[] = {
        {"intro", "intro"},
        {"my favourite tune", "my favourite tune"},
        {"the longest name in this folder runs +", "the longest name in this folder runs o"},
        {"Unicode Cafe", "Unicode Cafe"},
    };
    ASSERT_EQ(demo->menu->names.size(), std::size(cases));
    for (int32_t selected = 0; selected < int32_t(std::size(cases)); ++selected) {
        if (selected > 0) Run(2, Tap(1, kStickDown));
        ASSERT_EQ(demo->menu->selected, selected);
        for (int32_t entry = 0; entry < int32_t(std::size(cases)); ++entry) {
            const bool isSelected = entry == selected;
            const std::string shown = isSelected ? cases[entry].selected : cases[entry].unselected;
            EXPECT_EQ(EntryRow(entry), MenuRow(shown, isSelected, entry == demo->menu->playing))
                << "entry " << entry << " with entry " << selected << " selected";
        }
    }
}

TEST_F(DemoListeningTest, APausesAndResumes) {
    Build({{"one.mod", MakeTestTune()}});
    Run(2, Tap(1, kButtonA));
    EXPECT_TRUE(playback.Paused());
    Run(2, Tap(1, kButtonA));
    EXPECT_FALSE(playback.Paused());
}

}  // namespace
