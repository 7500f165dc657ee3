#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

class Text8x8;

// The tune list: pairs of display name and file path with one selected entry,
// drawn as up to 14 centred rows scrolled so that the selected name lies on a red
// highlight bar between two red borders.
class Menu8x8 {
public:
    // The list area spans the lines y + 1 .. y + height − 1, with the borders on
    // lines y and y + height.
    Menu8x8(int32_t y, int32_t height, Text8x8* text);

    void AddEntry(const std::string& name, const std::string& path);
    // One entry down or up, wrapping around at both ends.
    void Next();
    void Previous();
    // Eight entries down or up, stopping at the last or first entry.
    void PageDown();
    void PageUp();
    // The index of the entry Draw shows on screen line `line`, or −1 for a line
    // with none (the borders, an empty row, outside the list area).
    int32_t EntryAt(int32_t line) const;
    // The selected entry's path, owned by the menu; null when there is none.
    const char* SelectedPath() const;
    void Draw(SDL_Surface* screen);

    std::vector<std::string> names;  // display names, in list order
    std::vector<std::string> paths;  // file paths, one per name
    int32_t selected;                // index of the selected entry, 0..count−1; −1 after Previous/PageDown on an empty list
    int32_t top;                     // first screen line of the list area
    int32_t bottom;                  // screen line of the lower border
    int32_t centreRow;               // row of the list area that shows the selected entry, from 0
    Text8x8* text;                   // font of the names; not owned
};
