#pragma once
#include <SDL.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/SDLFramework.h"
#include "audio/TunePlayback.h"
#include "gfx/BouncingLogo.h"
#include "gfx/CopperBars.h"
#include "gfx/RandomSequence.h"
#include "gfx/ShowWaves.h"
#include "gfx/Stars.h"
#include "screen/DemoSetup.h"
#include "screen/Menu8x8.h"
#include "screen/Scroller.h"
#include "screen/Text8x8.h"

// The player's one screen. It owns every element of the picture and the bytes of
// the loaded tune, draws the elements back to front each frame and then acts on the
// button flags: the stick moves through the tune menu with auto-repeat, L and R
// page, B plays the selected tune, X, Y and the volume keys step the volume and
// Select shows the frame's cost. The first tune of the menu starts at construction.
// The tunes play through `playback`, which holds the playing tune's bytes and must
// outlive the Demo; `setup` says where the tunes come from and whom to tell of
// trouble.
//
// The fields are public so that tests and tools can watch the controls at work.
class Demo : public SDLFramework {
public:
    // The starfield is laid out from the random sequence of `seed`: every run with
    // one seed shows the same sky, on every platform, for reproducible pictures.
    // Without one (the player) the sequence is seeded with the time.
    explicit Demo(TunePlayback& playback, DemoSetup setup = DemoSetup(),
                  std::optional<unsigned int> seed = std::nullopt);
    ~Demo() override;

    // Tells the playback a frame begins, draws the frame into `surface`, then acts on
    // the flags, so a press shows from the next frame on.
    void Frame(SDL_Surface* surface) override;

    int32_t repeatDirection = 0;   // menu auto-repeat: −1 up, 0 none, +1 down
    int32_t repeatCountdown = 0;   // frames until the next auto-repeat step, ≤ 40
    int32_t volume = 0;            // output volume, 0..64 in steps of 4; 48 after construction
    bool showLoad = false;         // the frame-time number is drawn
    std::unique_ptr<Scroller> scroller;     // text scroller on lines 200..231
    std::unique_ptr<Text8x8> text;          // 8×8 font, lent to the menu
    std::unique_ptr<Menu8x8> menu;          // tune menu between lines 80 and 194
    std::unique_ptr<BouncingLogo> logo;     // title logo within lines 0..78
    std::unique_ptr<CopperBars> copperBars; // colour bars in the band 0..79
    RandomSequence random;                  // glibc's rand() sequence of the seed, for the starfield
    std::unique_ptr<Stars> stars;           // starfield in the band 81..193
    std::unique_ptr<ShowWaves> waveScope;   // scope of the playing tune from line 200
    TunePlayback& playback;                 // what the tunes play through; not owned
    DemoSetup setup;                        // where the tunes come from
    bool deviceFailureSaid = false;         // the want of a sound device was told once

private:
    // Fills the menu from the setup's files or folder, and says what went wrong.
    void FillMenu();
    // One line for the user, where the setup has someone to tell.
    void Say(const std::string& line) const;
    // The scope of the playing tune's voices; none while no tune plays.
    void DrawScope(SDL_Surface* surface);
    void StepVolume();
    void PlaySelectedTune();
    // Reads the selected tune's file and plays it at the set volume.
    void StartSelectedTune();
    void MoveSelection();
};
