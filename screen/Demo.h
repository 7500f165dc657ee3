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
#include "screen/AutoRepeat.h"
#include "screen/DemoSetup.h"
#include "screen/Menu8x8.h"
#include "screen/PlayOrder.h"
#include "screen/Scroller.h"
#include "screen/StatusLine.h"
#include "screen/Text8x8.h"

// The player's one screen. It owns every element of the picture and the bytes of
// the loaded tune, draws the elements back to front each frame and then acts on the
// button flags: the stick moves through the tune menu with auto-repeat, L and R
// page, B plays the selected tune, X, Y and the volume keys step the volume and
// Select shows the frame's cost. The first tune of the menu starts at construction.
// With the setup's listening controls, A pauses, Left and Right seek 5 s, a status
// line shows the time, volume and state, messages show on the screen, the playing
// entry is marked, and at its end a tune hands over to the one the order picks.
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

    AutoRepeat menuRepeat;         // Up and Down held
    AutoRepeat seekRepeat;         // Left and Right held (listening)
    int32_t volume = 0;            // output volume, 0..64 in steps of 4; 48 after construction
    bool showLoad = false;         // the frame-time number is drawn (and the status line, listening)
    int32_t playingEntry = -1;     // menu entry playing, −1 none
    int32_t queuedEntry = -1;      // menu entry queued to follow it, −1 none
    uint32_t queuedStartsSeen = 0; // the playback's QueuedStarts as last acted on
    std::string queuedTitle;       // window title of the queued entry
    PlayOrder playOrder;           // what follows a tune's end
    std::unique_ptr<Scroller> scroller;     // text scroller on lines 200..231
    std::unique_ptr<Text8x8> text;          // 8×8 font, lent to the menu
    std::unique_ptr<Menu8x8> menu;          // tune menu between lines 80 and 194
    std::unique_ptr<BouncingLogo> logo;     // title logo within lines 0..78
    std::unique_ptr<CopperBars> copperBars; // colour bars in the band 0..79
    RandomSequence random;                  // glibc's rand() sequence of the seed, for the starfield
    std::unique_ptr<Stars> stars;           // starfield in the band 81..193
    std::unique_ptr<ShowWaves> waveScope;   // scope of the playing tune from line 200
    std::unique_ptr<StatusLine> status;     // status line and messages, listening; else null
    TunePlayback& playback;                 // what the tunes play through; not owned
    DemoSetup setup;                        // where the tunes come from
    bool deviceFailureSaid = false;         // the want of a sound device was told once

private:
    // Fills the menu from the setup's files or folder, and says what went wrong.
    void FillMenu();
    // One line for the user, where the setup has someone to tell. Names in it come
    // through Printable: a file name may hold any byte but "/" and NUL.
    void Say(const std::string& line);
    // The scope of the playing tune's voices; none while no tune plays.
    void DrawScope(SDL_Surface* surface);
    void StepVolume();
    void PlaySelectedTune();
    // Reads the selected tune's file and plays it at the set volume.
    void StartSelectedTune();
    void MoveSelection();
    // A, Left and Right, and a queued tune that began (listening).
    void Listen();
    // The mouse (listening): a click selects an entry, a double click plays the
    // entry the first click selected, the wheel moves the selection.
    void Point();
    // Queues the entry the order picks after the playing one, or the first after
    // it that plays; says why of those that do not.
    void QueueNext();
    // Entry `entry` plays now: the mark, the window title and the status line.
    void NowPlaying(int32_t entry, const std::string& title);
    // The window title for the tune in `file` at menu entry `entry`.
    std::string TitleOf(const TuneFile& file, int32_t entry) const;
};
