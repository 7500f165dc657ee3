#include "screen/Menu8x8.h"

#include <memory>
#include <string>

#include "screen/Text8x8.h"
#include "tests/screen/ScreenSurface.h"

namespace {

constexpr uint16_t kBar[7] = {0x4000, 0x8000, 0xC000, 0xF800, 0xC000, 0x8000, 0x4000};
constexpr uint16_t kBorder = 0xF800;

std::string EntryName(int i) {
    return "TUNE " + std::to_string(i);
}

class Menu8x8Test : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        text = std::make_unique<Text8x8>();
        menu = std::make_unique<Menu8x8>(80, 114, text.get());
    }
    void TearDown() override {
        menu.reset();
        text.reset();
        ScreenTest::TearDown();
    }
    void AddEntries(int count) {
        for (int i = 0; i < count; ++i) {
            menu->AddEntry(EntryName(i), "modules/" + EntryName(i) + ".mod");
        }
    }
    // The screen as the menu must leave it: the lines of the bar and the borders
    // filled across the whole width, then the names of `rows` (row → entry, −1
    // for an empty row) centred on lines 81 + 8·row.
    SDL_Surface* ExpectedScreen(const std::vector<int>& rows) {
        SDL_Surface* screen = MakeSurface(320, 240);
        for (int k = 0; k < 7; ++k) {
            SDL_Rect line{0, static_cast<Sint16>(137 + k), 320, 1};
            SDL_FillRect(screen, &line, kBar[k]);
        }
        for (Sint16 y : {80, 194}) {
            SDL_Rect line{0, y, 320, 1};
            SDL_FillRect(screen, &line, kBorder);
        }
        for (size_t row = 0; row < rows.size(); ++row) {
            if (rows[row] >= 0) {
                text->DrawString(screen, menu->names[rows[row]].c_str(), -1, 81 + 8 * static_cast<int>(row));
            }
        }
        return screen;
    }

    std::unique_ptr<Text8x8> text;
    std::unique_ptr<Menu8x8> menu;
};

TEST_F(Menu8x8Test, ScreenGeometryOfTheDemo) {
    EXPECT_EQ(menu->top, 81);
    EXPECT_EQ(menu->bottom, 194);
    EXPECT_EQ(menu->centreRow, 7);
    EXPECT_EQ(menu->selected, 0);
    EXPECT_EQ(menu->text, text.get());
}

TEST_F(Menu8x8Test, CentreRowIsHalfTheRowsThatFit) {
    const struct {
        int32_t height, centreRow;  // menu height in lines; the row that must show the selection
    } cases[] = {{114, 7}, {113, 7}, {112, 6}, {17, 1}, {9, 0}, {1, 0}};
    for (const auto& test : cases) {
        Menu8x8 other(10, test.height, text.get());
        EXPECT_EQ(other.centreRow, test.centreRow) << "height " << test.height;
        EXPECT_EQ(other.top, 11);
        EXPECT_EQ(other.bottom, 10 + test.height);
    }
}

TEST_F(Menu8x8Test, EmptyMenuDrawsBarAndBordersOnly) {
    SDL_Surface* screen = MakeSurface(320, 240);
    menu->Draw(screen);
    for (int y = 0; y < 240; ++y) {
        uint16_t expected = kUnderColour;
        if (y == 80 || y == 194) {
            expected = kBorder;
        } else if (y >= 137 && y <= 143) {
            expected = kBar[y - 137];
        }
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(PixelAt(screen, x, y), expected) << "at " << x << "," << y;
        }
    }
    EXPECT_EQ(screen->locked, 0u) << "the surface is unlocked again";
}

struct LayoutCase {
    const char* what;  // the rule the case shows
    int count;         // entries in the menu
    int32_t selected;  // entry selected, 0..count−1
    int firstRow;      // row of the first name shown
    int firstEntry;    // entry shown there
    int rowsShown;     // rows filled from firstRow on; the others stay empty
};

TEST_F(Menu8x8Test, RowsShowTheEntriesAroundTheSelectedOne) {
    const LayoutCase cases[] = {
        {"one entry lies on the bar", 1, 0, 7, 0, 1},
        {"first of 20: rows 0..6 empty", 20, 0, 7, 0, 7},
        {"last of 20: rows 8..13 empty", 20, 19, 0, 12, 8},
        {"middle of 20 fills every row", 20, 10, 0, 3, 14},
        {"three entries, the second selected", 3, 1, 6, 0, 3},
    };
    for (const LayoutCase& test : cases) {
        SCOPED_TRACE(test.what);
        menu->names.clear();
        menu->paths.clear();
        AddEntries(test.count);
        menu->selected = test.selected;
        std::vector<int> rows(14, -1);
        for (int i = 0; i < test.rowsShown; ++i) {
            rows[test.firstRow + i] = test.firstEntry + i;
        }
        SDL_Surface* screen = MakeSurface(320, 240);
        menu->Draw(screen);
        EXPECT_EQ(AllPixels(screen), AllPixels(ExpectedScreen(rows)));
    }
}

TEST_F(Menu8x8Test, LongNameIsCentredAndCutAtBothEdges) {
    menu->AddEntry(std::string(50, 'M'), "modules/long.mod");
    SDL_Surface* screen = MakeSurface(320, 240);
    menu->Draw(screen);
    std::vector<int> rows(14, -1);
    rows[7] = 0;
    EXPECT_EQ(AllPixels(screen), AllPixels(ExpectedScreen(rows)));
}

TEST_F(Menu8x8Test, DrawingOntoASmallSurfaceStaysInside) {
    AddEntries(20);
    SDL_Surface* screen = MakeSurface(320, 100);
    menu->Draw(screen);
    for (int x = 0; x < 320; ++x) {
        EXPECT_EQ(PixelAt(screen, x, 80), kBorder);
    }
}

struct MoveCase {
    const char* what;         // the rule the case shows
    int count;                // entries in the menu
    int32_t from;             // selected entry before the move
    void (Menu8x8::*move)();  // Next, Previous, PageDown or PageUp
    int32_t to;               // selected entry after it
};

TEST_F(Menu8x8Test, StepsWrapAndPagesStop) {
    const MoveCase cases[] = {
        {"next", 20, 3, &Menu8x8::Next, 4},
        {"next on the last wraps to the first", 20, 19, &Menu8x8::Next, 0},
        {"previous", 20, 3, &Menu8x8::Previous, 2},
        {"previous on the first wraps to the last", 20, 0, &Menu8x8::Previous, 19},
        {"page down", 20, 3, &Menu8x8::PageDown, 11},
        {"page down from 15 stops at 19", 20, 15, &Menu8x8::PageDown, 19},
        {"page down on the last stays", 20, 19, &Menu8x8::PageDown, 19},
        {"page down to exactly the last", 20, 11, &Menu8x8::PageDown, 19},
        {"page up", 20, 12, &Menu8x8::PageUp, 4},
        {"page up from 5 stops at 0", 20, 5, &Menu8x8::PageUp, 0},
        {"page up to exactly the first", 20, 8, &Menu8x8::PageUp, 0},
        {"next on one entry", 1, 0, &Menu8x8::Next, 0},
        {"previous on one entry", 1, 0, &Menu8x8::Previous, 0},
        {"next on an empty list", 0, 0, &Menu8x8::Next, 0},
        {"page up on an empty list", 0, 0, &Menu8x8::PageUp, 0},
        {"previous on an empty list", 0, 0, &Menu8x8::Previous, -1},
        {"page down on an empty list", 0, 0, &Menu8x8::PageDown, -1},
        {"next from -1 on an empty list", 0, -1, &Menu8x8::Next, 0},
        {"page down from -1 on an empty list", 0, -1, &Menu8x8::PageDown, -1},
    };
    for (const MoveCase& test : cases) {
        SCOPED_TRACE(test.what);
        Menu8x8 list(80, 114, text.get());
        for (int i = 0; i < test.count; ++i) {
            list.AddEntry(EntryName(i), EntryName(i));
        }
        list.selected = test.from;
        (list.*test.move)();
        EXPECT_EQ(list.selected, test.to);
    }
}

TEST_F(Menu8x8Test, SelectedPathIsThePathOfTheSelectedEntry) {
    AddEntries(3);
    menu->selected = 2;
    ASSERT_NE(menu->SelectedPath(), nullptr);
    EXPECT_STREQ(menu->SelectedPath(), "modules/TUNE 2.mod");
    menu->Next();
    EXPECT_STREQ(menu->SelectedPath(), "modules/TUNE 0.mod");
}

TEST_F(Menu8x8Test, SelectedPathIsNullWithoutAnEntry) {
    EXPECT_EQ(menu->SelectedPath(), nullptr);
    menu->Previous();
    EXPECT_EQ(menu->SelectedPath(), nullptr);
    // −1 left over from the empty list is ignored even once entries exist.
    AddEntries(2);
    EXPECT_EQ(menu->SelectedPath(), nullptr);
    menu->Next();
    EXPECT_STREQ(menu->SelectedPath(), "modules/TUNE 0.mod");
}

}  // namespace

// A click or tap finds its entry from the line it hit: the rows Draw fills, scrolled
// with the selection, and nothing on the borders, past the list's ends or below the
// last row.
TEST_F(Menu8x8Test, EntryAtFindsTheEntryDrawnOnALine) {
    AddEntries(20);
    struct LineCase {
        int32_t selected;  // entry selected before the look-up
        int32_t line;      // screen line looked at
        int32_t entry;     // entry shown there, or −1
    };
    const LineCase cases[] = {
        {0, 80, -1},    // upper border
        {0, 81, -1},    // row 0, seven rows above entry 0
        {0, 137, 0},    // the bar's row: the selected entry
        {0, 144, 0},    // its last line
        {0, 145, 1},    // the row below
        {0, 192, 6},    // last line of the last row
        {0, 193, -1},   // below the rows
        {0, 194, -1},   // lower border
        {10, 137, 10},  // scrolled with the selection
        {10, 81, 3},
        {19, 145, -1},  // past the last entry
    };
    for (const LineCase& c : cases) {
        menu->selected = c.selected;
        EXPECT_EQ(menu->EntryAt(c.line), c.entry) << "selected " << c.selected << ", line " << c.line;
    }
}
