#pragma once
#include <SDL.h>
#include <cstdint>

// Four-channel oscilloscope of the playing tune: each voice's 32-byte snapshot as a
// thick white trace, the four side by side across the screen and joined by a white
// centre line. The screen hands it the mixer's snapshots, and draws no scope while
// no tune plays.
class ShowWaves {
public:
    static constexpr int kVoices = 4;
    static constexpr int kSamples = 32;  // bytes per snapshot

    // top: screen row of level 0. Rows top − 2 … top + 34 must exist.
    explicit ShowWaves(int32_t top);

    // Draws four snapshots of 32 unsigned levels (128 = silence), voice 0 first.
    void Draw(SDL_Surface* surface, const uint8_t (*snapshots)[kSamples]);

private:
    void DrawVoice(uint16_t* pixels, int32_t w, int32_t xLeft, const uint8_t* samples);

    int32_t topRow;  // screen row of level 0; the traces span topRow − 2 … topRow + 34
};
