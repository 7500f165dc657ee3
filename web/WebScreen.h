#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "audio/TunePlayback.h"
#include "screen/Demo.h"

class WebPlayback;

// The player's screen on the page: the real Demo over the tunes in the page's
// folder, played through the worklet (WebPlayback) or, in still mode, one block a
// frame with no sound (SteppedPlayback), as quadwave-shot plays them.
struct WebScreen {
    static constexpr const char* kFolder = "/tunes";  // the page writes its tunes here

    WebScreen(bool still, bool seeded, uint32_t seed);

    // Lists the folder anew (after the page added tunes), keeping the selection on
    // the tune it was on.
    void Rescan();
    // A click or tap on screen line `line`: selects the menu entry shown there, or
    // plays it when it was selected already. False when no entry is there.
    bool Touch(int32_t line);
    // Selects entry `entry` and plays it.
    void Play(int32_t entry);
    // Moves the selection `step` entries (wrapping) and plays the entry.
    void Skip(int32_t step);

    std::deque<std::string> messages;      // lines for the page's message line, oldest first
    std::string shownMessage;              // the line the page was last given
    std::unique_ptr<TunePlayback> playback;  // WebPlayback, or SteppedPlayback in still mode
    WebPlayback* web = nullptr;            // `playback` as the worklet's; null in still mode
    std::unique_ptr<Demo> demo;            // the screen, drawing into SDL's display surface
};
