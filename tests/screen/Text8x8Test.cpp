/*
 * Checks Text8x8's drawing of characters, strings and numbers from the 8×8 font strip onto RGB565
 * surfaces. Each test paints a surface filled with kUnderColour and compares every pixel with a
 * model that Expected builds straight from the raw Font8x8Image data. Black font pixels must stay
 * transparent and every cell must clip at the surface edges. The tests also fix case folding, the
 * mapping of unknown bytes to space, centring on negative x, and five-digit numbers.
 */
#include "screen/Text8x8.h"

#include <memory>
#include <string>

#include "data/Font8x8Image.h"
#include "gfx/SDLBitmap16.h"
#include "tests/screen/ScreenSurface.h"

namespace {

// Pixel (x, y) of the cell of character code `code` in the font strip.
uint16_t FontPixel(int code, int x, int y) {
    // The strip is one row of 8×8 cells starting at code 32, so code c begins at column (c −
    // 32)·8, and a row of the image is kFont8x8Width pixels long.
    return Font8x8Image[y * kFont8x8Width + (code - 32) * 8 + x];
}

// What a surface filled with kUnderColour shows after the cells `codes` have been
// drawn with their top-left corners at (left + 8·i, top): font pixels where they
// are not black, the colour under them elsewhere, clipped at the edges.
std::vector<uint16_t> Expected(int w, int h, const std::vector<int>& codes, int left, int top) {
    std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, kUnderColour);
    for (size_t i = 0; i < codes.size(); ++i) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The model's x is kept 64-bit, so it never wraps the way 16-bit rectangle
                // coordinates would.
                const int64_t sx = left + 8 * static_cast<int64_t>(i) + x;
                const int sy = top + y;
                const uint16_t colour = FontPixel(codes[i], x, y);
                // Black (0) font pixels are skipped, as the colour key skips them, and pixels
                // outside the surface are dropped.
                if (colour != 0 && sx >= 0 && sx < w && sy >= 0 && sy < h) {
                    pixels[sy * w + sx] = colour;
                }
            }
        }
    }
    return pixels;
}

std::vector<int> Codes(const std::string& text) {
    std::vector<int> codes;
    // Reading unsigned char keeps bytes above 127 as codes 128..255 rather than negative values.
    for (unsigned char c : text) {
        codes.push_back(c);
    }
    return codes;
}

class Text8x8Test : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        text = std::make_unique<Text8x8>();
    }
    void TearDown() override {
        text.reset();
        ScreenTest::TearDown();
    }
    std::unique_ptr<Text8x8> text;
};

TEST_F(Text8x8Test, FontSurfaceIsTheStripWithBlackAsColourKey) {
    ASSERT_NE(text->fontSurface, nullptr);
    EXPECT_EQ(text->fontSurface, text->fontBitmap.surface);
    EXPECT_EQ(text->fontSurface->w, 568);
    EXPECT_EQ(text->fontSurface->h, 8);
    // 568 pixels wide gives 71 cells, codes 32..102, and colour key 0 makes the black of each cell
    // transparent.
    EXPECT_TRUE(text->fontSurface->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(text->fontSurface->format->colorkey, 0u);
}

struct CharCase {
    const char* what;  // the rule the case shows
    char c;            // character drawn
    int expectedCode;  // code of the cell that must appear, 32..102
};

TEST_F(Text8x8Test, DrawCharFoldsCaseAndMapsCodesOutsideTheStripToSpace) {
    // Lower case 97..122 folds onto 65..90, so '`' (96) is the highest cell a character reaches,
    // and cells 97..102 can only be reached by folding, which never happens. Codes below 32 or
    // above 102 draw the space cell.
    const CharCase cases[] = {
        {"upper case", 'A', 'A'},
        {"lower case draws upper case", 'a', 'A'},
        {"last lower-case letter", 'z', 'Z'},
        {"f folds to F, never to the tile of code 102", 'f', 'F'},
        {"digit", '7', '7'},
        {"[ is the first block tile", '[', 91},
        {"` is the last tile a character reaches", '`', 96},
        {"{ lies above the strip", '{', ' '},
        {"~ lies above the strip", '~', ' '},
        {"control code", '\x1f', ' '},
        {"DEL", '\x7f', ' '},
        {"byte 128", static_cast<char>(0x80), ' '},
        {"byte 255", static_cast<char>(0xFF), ' '},
    };
    for (const CharCase& test : cases) {
        SCOPED_TRACE(test.what);
        // At (5, 3) on 24×16 the whole cell lands inside with a margin, so stray pixels on any
        // side would show.
        SDL_Surface* surface = MakeSurface(24, 16);
        text->DrawChar(surface, test.c, 5, 3);
        EXPECT_EQ(AllPixels(surface), Expected(24, 16, {test.expectedCode}, 5, 3));
    }
}

TEST_F(Text8x8Test, DrawCharIsClippedAtEveryEdge) {
    const struct {
        int x, y;  // top-left corner of the character, pixels
    } places[] = {{-3, 0}, {0, -5}, {27, 2}, {4, 13}, {-7, -7}, {-8, 0}, {32, 0}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << "at " << place.x << "," << place.y);
        SDL_Surface* surface = MakeSurface(32, 16);
        text->DrawChar(surface, 'W', place.x, place.y);
        EXPECT_EQ(AllPixels(surface), Expected(32, 16, {'W'}, place.x, place.y));
    }
}

TEST_F(Text8x8Test, DrawStringPlacesCharactersEightPixelsApart) {
    SDL_Surface* lower = MakeSurface(64, 16);
    SDL_Surface* upper = MakeSurface(64, 16);
    text->DrawString(lower, "abc x", 3, 4);
    text->DrawString(upper, "ABC X", 3, 4);
    EXPECT_EQ(AllPixels(upper), Expected(64, 16, Codes("ABC X"), 3, 4));
    // Lower-case input must give exactly the pixels of its upper-case form.
    EXPECT_EQ(AllPixels(lower), AllPixels(upper));
}

struct CentreCase {
    const char* what;   // the rule the case shows
    int surfaceWidth;   // pixels
    size_t length;      // characters in the string
    int expectedLeft;   // x of the first character, pixels
};

TEST_F(Text8x8Test, NegativeXCentresTheString) {
    // The left edge is (surfaceWidth − 8·length) / 2 truncated toward zero. For example, (321 −
    // 16) / 2 = 152, (320 − 328) / 2 = −4, and (321 − 328) / 2 = −3.5, which becomes −3.
    const CentreCase cases[] = {
        {"40 characters fill the screen", 320, 40, 0},
        {"41 characters overhang by 4 on each side", 320, 41, -4},
        {"one character", 320, 1, 156},
        {"odd room rounds toward zero", 321, 2, 152},
        {"odd overhang rounds toward zero", 321, 41, -3},
        {"far wider than the surface", 320, 100, -240},
    };
    for (const CentreCase& test : cases) {
        SCOPED_TRACE(test.what);
        std::string line;
        for (size_t i = 0; i < test.length; ++i) {
            // Cycling A..Z makes every neighbouring character differ, so an off-by-one shift
            // changes the pixels.
            line += static_cast<char>('A' + i % 26);
        }
        SDL_Surface* surface = MakeSurface(test.surfaceWidth, 8);
        text->DrawString(surface, line.c_str(), -1, 0);
        EXPECT_EQ(AllPixels(surface), Expected(test.surfaceWidth, 8, Codes(line), test.expectedLeft, 0));
    }
}

TEST_F(Text8x8Test, AnyNegativeXCentres) {
    SDL_Surface* byMinusOne = MakeSurface(320, 8);
    SDL_Surface* byMinusMany = MakeSurface(320, 8);
    text->DrawString(byMinusOne, "QUADWAVE", -1, 0);
    text->DrawString(byMinusMany, "QUADWAVE", -1000, 0);
    EXPECT_EQ(AllPixels(byMinusMany), AllPixels(byMinusOne));
    // Eight characters are 64 pixels wide, so the left edge is (320 − 64) / 2 = 128.
    EXPECT_EQ(AllPixels(byMinusOne), Expected(320, 8, Codes("QUADWAVE"), 128, 0));
}

TEST_F(Text8x8Test, EmptyStringDrawsNothingCentredOrNot) {
    SDL_Surface* surface = MakeSurface(320, 8);
    text->DrawString(surface, "", -1, 0);
    // Both calls draw onto the same surface, so it must still hold only kUnderColour.
    text->DrawString(surface, "", 10, 0);
    EXPECT_EQ(AllPixels(surface), Expected(320, 8, {}, 0, 0));
}

// Positions past the 16-bit range of SDL's rectangles must not wrap around and
// put characters of the far ends of a huge name onto the screen.
TEST_F(Text8x8Test, HugeCentredStringShowsOnlyItsMiddle) {
    const size_t length = 16440;  // its first characters would wrap onto x 0..319
    std::string line(length, 'X');
    // The string is 131520 pixels wide, so its left edge is (320 − 131520) / 2 = −65600. The
    // middle index is (16440 − 40) / 2 = 8200, which starts at −65600 + 8·8200 = 0, so those 40
    // characters fill x 0..319 exactly.
    const size_t middle = (length - 40) / 2;
    for (size_t i = 0; i < 40; ++i) {
        // Digits mark the middle, so a window shifted or wrapped onto other characters would show
        // X cells instead.
        line[middle + i] = static_cast<char>('0' + i % 10);
    }
    SDL_Surface* surface = MakeSurface(320, 8);
    text->DrawString(surface, line.c_str(), -1, 0);
    EXPECT_EQ(AllPixels(surface), Expected(320, 8, Codes(line.substr(middle, 40)), 0, 0));
}

struct NumberCase {
    uint32_t value;     // value given to DrawNumber
    const char* shown;  // the five digits that must appear
};

TEST_F(Text8x8Test, DrawNumberShowsFiveDigitsOfTheValueModulo65536) {
    const NumberCase cases[] = {
        {0, "00000"},     {7, "00007"},          {12345, "12345"}, {65535, "65535"},
        {65536, "00000"}, {65536 + 7, "00007"}, {99999, "34463"}, {0xFFFFFFFFu, "65535"},
    };
    for (const NumberCase& test : cases) {
        SCOPED_TRACE(test.value);
        SDL_Surface* surface = MakeSurface(48, 8);
        // At x 2 the five digits cover columns 2..41 of the 48-pixel surface.
        text->DrawNumber(surface, test.value, 2, 0);
        EXPECT_EQ(AllPixels(surface), Expected(48, 8, Codes(test.shown), 2, 0));
    }
}

TEST_F(Text8x8Test, DrawNumberCentresOnNegativeX) {
    SDL_Surface* surface = MakeSurface(320, 8);
    text->DrawNumber(surface, 42, -1, 0);
    // 42 is drawn as "00042", 40 pixels wide, so the left edge is (320 − 40) / 2 = 140.
    EXPECT_EQ(AllPixels(surface), Expected(320, 8, Codes("00042"), 140, 0));
}

}  // namespace
