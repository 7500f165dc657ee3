#include "screen/Menu8x8.h"

#include "data/MenuBarColours.h"
#include "screen/Text8x8.h"

namespace {
constexpr int32_t kRowHeight = 8;      // lines per row of names
constexpr uint16_t kBorderColour = 0xF800;  // pure red

// Fills line `line` of the locked 16-bit `screen` across its whole width; lines
// outside the surface are left alone.
void FillLine(SDL_Surface* screen, int32_t line, uint16_t colour) {
    if (line < 0 || line >= screen->h) {
        return;
    }
    uint16_t* pixels = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(screen->pixels) + line * screen->pitch);
    for (int x = 0; x < screen->w; ++x) {
        pixels[x] = colour;
    }
}
}  // namespace

Menu8x8::Menu8x8(int32_t y, int32_t height, Text8x8* text)
    : selected(0), top(y + 1), bottom(y + height), centreRow(((height - 1) / kRowHeight) / 2), text(text) {}

void Menu8x8::AddEntry(const std::string& name, const std::string& path) {
    names.push_back(name);
    paths.push_back(path);
}

// The forward steps compare as unsigned, so on an empty list they land on 0 while
// the backward ones land on −1 (count − 1); SelectedPath ignores −1.
void Menu8x8::Next() {
    selected += 1;
    if (static_cast<uint32_t>(selected) >= names.size()) {
        selected = 0;
    }
}

void Menu8x8::Previous() {
    selected -= 1;
    if (selected < 0) {
        selected = static_cast<int32_t>(names.size()) - 1;
    }
}

void Menu8x8::PageDown() {
    selected += 8;
    if (static_cast<uint32_t>(selected) >= names.size()) {
        selected = static_cast<int32_t>(names.size()) - 1;
    }
}

void Menu8x8::PageUp() {
    selected -= 8;
    if (selected < 0) {
        selected = 0;
    }
}

// The rows Draw fills with names, from `top` in steps of kRowHeight.
int32_t Menu8x8::EntryAt(int32_t line) const {
    if (line < top) return -1;
    const int32_t row = (line - top) / kRowHeight;
    if (top + row * kRowHeight >= bottom - kRowHeight) return -1;
    const int64_t i = static_cast<int64_t>(selected) - centreRow + row;
    if (i < 0 || i >= static_cast<int64_t>(names.size())) return -1;
    return static_cast<int32_t>(i);
}

const char* Menu8x8::SelectedPath() const {
    if (selected < 0 || static_cast<size_t>(selected) >= paths.size()) {
        return nullptr;
    }
    return paths[selected].c_str();
}

void Menu8x8::Draw(SDL_Surface* screen) {
    if (screen == nullptr) {
        return;
    }
    SDL_LockSurface(screen);
    for (int32_t k = 0; k < kMenuBarLines; ++k) {
        FillLine(screen, top + centreRow * kRowHeight + k, MenuBarColours[k]);
    }
    FillLine(screen, top - 1, kBorderColour);
    FillLine(screen, bottom, kBorderColour);
    SDL_UnlockSurface(screen);

    if (text == nullptr) {
        return;
    }
    const int64_t count = static_cast<int64_t>(names.size());
    int64_t i = static_cast<int64_t>(selected) - centreRow;
    for (int32_t line = top; line < bottom - kRowHeight; line += kRowHeight, ++i) {
        if (i >= 0 && i < count) {
            text->DrawString(screen, names[i].c_str(), -1, line);
        }
    }
}
