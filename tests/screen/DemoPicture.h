#pragma once
// The Demo's picture as its rules fix it, built up element by element in the order
// a frame draws them, for comparison with what quadwave-shot wrote. Pixels are
// addressed linearly (row · 320 + column), as the effects address the screen, so
// a write past the right edge lands at the left of the next row.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/CopperColours.h"
#include "data/Font8x8Image.h"
#include "data/LogoImage.h"
#include "data/MenuBarColours.h"
#include "data/ScrollCharset.h"
#include "data/ScrollFontImage.h"
#include "data/ScrollText.h"
#include "gfx/Pixels.h"

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
using Picture = std::vector<uint16_t>;  // 320 × 240 RGB565, row after row

inline Picture BlackPicture() { return Picture(kPictureWidth * kPictureHeight, 0); }

inline uint16_t& At(Picture& picture, int x, int y) { return picture[y * kPictureWidth + x]; }

// Copies the non-black pixels of a w × h block of `image` (row length `stride`)
// to (x, y), clipped to the picture.
inline void BlitKeyed(Picture& picture, const uint16_t* image, int stride, int w, int h, int x, int y) {
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            const uint16_t pixel = image[v * stride + u];
            const int px = x + u;
            const int py = y + v;
            if (pixel != 0 && px >= 0 && px < kPictureWidth && py >= 0 && py < kPictureHeight) {
                At(picture, px, py) = pixel;
            }
        }
    }
}

// The scroller in frame `frame` (from 1): glyph j, the text's character j + 1, is
// placed in frame 1 + 32j at the right edge and moves one column left per frame.
inline void DrawScrollerBand(Picture& picture, int frame) {
    const int textLength = static_cast<int>(std::strlen(ScrollText));
    for (int j = 0; 1 + 32 * j <= frame; ++j) {
        const int x = kPictureWidth - (frame - (1 + 32 * j));
        if (x <= -32) continue;
        const char c = ScrollText[(j + 1) % textLength];
        const int cell = static_cast<int>(std::strchr(ScrollCharset, c) - ScrollCharset);
        const uint16_t* glyph = ScrollFontImage + (cell / 10) * 32 * kScrollFontWidth + (cell % 10) * 32;
        BlitKeyed(picture, glyph, kScrollFontWidth, 32, 32, x, 200);
    }
}

// Bar k of frame `frame` has its top row at the path entry (frame + 5(k + 1)) mod 128.
inline void DrawCopperBars(Picture& picture, int frame) {
    const int amp = (79 - 0 - 8) / 2;
    for (int k = 0; k < kCopperBarCount; ++k) {
        const int entry = (frame + 5 * (k + 1)) % 128;
        const int row = amp + static_cast<int>(std::sin(entry * 6.283184 * 0.0078125) * amp);
        for (int j = 0; j < kCopperBarHeight; ++j) {
            for (int x = 0; x < kPictureWidth; ++x) At(picture, x, row + j) = CopperColours[8 * k + j];
        }
    }
}

// The 55 stars of the band 81..193 laid out from the random sequence of `seed`, as
// they stand in frame `frame`. The C library's own rand() draws them here, so the
// shots also hold the player's generator to glibc's sequence.
inline void DrawStars(Picture& picture, unsigned seed, int frame) {
    srand(seed);
    for (int i = 0; i < 55; ++i) {
        int x = static_cast<int>(RandomRangeFrom(rand(), 0.0f, 319.0f));
        const int speed = static_cast<int>(RandomRangeFrom(rand(), 1.0f, 4.0f));
        for (int f = 1; f < frame; ++f) {
            x -= speed;
            if (x < 0) x += kPictureWidth - 1;
        }
        const int top = (81 + 2 * i) * kPictureWidth + x;
        const int centre = top + kPictureWidth;
        picture[centre] = 0xFFC0;
        picture[centre + 1] = 0xC000;
        picture[top] = 0xC000;
        picture[centre + kPictureWidth] = 0xC000;
        picture[centre + 2] = 0x6000;
    }
}

// `text` in the 8×8 font with its top-left corner at (x, y); a negative x centres it.
inline void DrawText(Picture& picture, const std::string& text, int x, int y) {
    if (x < 0) x = (kPictureWidth - 8 * static_cast<int>(text.size())) / 2;
    for (unsigned char c : text) {
        int code = c >= 'a' && c <= 'z' ? c - 32 : c;
        if (code < 32 || code > 102) code = 32;
        BlitKeyed(picture, Font8x8Image + (code - 32) * 8, kFont8x8Width, 8, 8, x, y);
        x += 8;
    }
}

// Borders on lines 80 and 194, the bar on lines 137..143 and the names of the 14
// rows from line 81, the selected one on the bar.
inline void DrawMenu(Picture& picture, const std::vector<std::string>& names, int selected) {
    for (int k = 0; k < kMenuBarLines; ++k) {
        for (int x = 0; x < kPictureWidth; ++x) At(picture, x, 137 + k) = MenuBarColours[k];
    }
    for (int x = 0; x < kPictureWidth; ++x) {
        At(picture, x, 80) = 0xF800;
        At(picture, x, 194) = 0xF800;
    }
    for (int row = 0; row < 14; ++row) {
        const int i = selected - 7 + row;
        if (i >= 0 && i < static_cast<int>(names.size())) DrawText(picture, names[i], -1, 81 + 8 * row);
    }
}

inline int LogoPath(int entry) {
    return static_cast<int>(std::sin(entry * 6.283184 * 0.00390625) * 0.5 * 48.0) + 24;
}

inline void DrawLogo(Picture& picture, int frame) {
    const int x = LogoPath((2 * (frame - 1)) % 256);
    const int y = LogoPath((51 + 3 * (frame - 1)) % 256) >> 1;
    BlitKeyed(picture, LogoImage, 272, 272, 56, x, y);
}

// The scope with its top row at 200 over the four 32-byte pictures of the mixer,
// voice 0 first. Sample i of voice v lies in columns 85v + 2i and the one after,
// on row 200 + (byte >> 3); from one row past it a white run leads toward the level
// of the sample before (for the first, the silence level 16) and one row beyond it,
// capped with a gray row. A closing run goes from row 216 toward the last level in
// columns 85v + 64 and 65, and centre-line pieces join the traces: gray on rows 216
// and 218, white on 217.
inline void DrawScope(Picture& picture, const uint8_t (*pictures)[32]) {
    constexpr int kTop = 200;
    constexpr int kSilence = 16;
    const auto run = [&picture](int x, int y, int count, int direction) {
        for (int k = 1; k <= count + 2; ++k) {
            const uint16_t colour = k == count + 2 ? kMidGray : kWhite;
            picture[(y + k * direction) * kPictureWidth + x] = colour;
            picture[(y + k * direction) * kPictureWidth + x + 1] = colour;
        }
    };
    for (int v = 0; v < 4; ++v) {
        int previous = kSilence;
        for (int i = 0; i < 32; ++i) {
            const int level = pictures[v][i] >> 3;
            run(85 * v + 2 * i, kTop + level, std::abs(level - previous), level > previous ? -1 : 1);
            previous = level;
        }
        run(85 * v + 64, kTop + kSilence, std::abs(previous - kSilence), previous >= kSilence ? 1 : -1);
    }
    for (int gap : {65, 150, 235}) {
        for (int x = gap; x < gap + 20; ++x) {
            At(picture, x, kTop + kSilence) = kMidGray;
            At(picture, x, kTop + kSilence + 1) = kWhite;
            At(picture, x, kTop + kSilence + 2) = kMidGray;
        }
    }
}

// Frame `frame` of a Demo seeded with `seed` whose menu holds `names` with
// `selected` chosen, while no tune plays (so no scope) and without the frame-time
// number.
inline Picture ExpectedFrame(unsigned seed, int frame, const std::vector<std::string>& names = {},
                             int selected = 0) {
    Picture picture = BlackPicture();
    DrawScrollerBand(picture, frame);
    DrawCopperBars(picture, frame);
    DrawStars(picture, seed, frame);
    DrawMenu(picture, names, selected);
    DrawLogo(picture, frame);
    return picture;
}
