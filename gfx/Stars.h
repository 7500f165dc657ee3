#pragma once
#include <SDL.h>
#include <cstdint>
#include <functional>
#include <vector>

// A band of small comet-shaped stars, one every second row, each drifting left at
// its own constant speed and wrapping to the right edge. Star i has its top arm on
// row topRow + 2i, so the bottom arm of one star shares a row with the top arm of
// the next.
class Stars {
public:
    // Stars for the rows top … bottom; (bottom − top − 2) / 2 of them, laid out from
    // the values 0..2147483647 that `nextRandom` draws, two a star. The band must lie
    // inside every surface passed to Draw.
    Stars(int32_t top, int32_t bottom, const std::function<int32_t()>& nextRandom);

    // Draws every star where it stands, then moves it.
    void Draw(SDL_Surface* surface);

private:
    std::vector<int32_t> starX;      // column of each star's centre, 0..319 (0..w−2 after its first wrap)
    std::vector<int32_t> starSpeed;  // pixels per frame leftwards, 1..3 (4 rarely)
    int32_t starCount;   // number of stars, 0 or more
    int32_t topRow;      // first row of the band, screen rows
};
