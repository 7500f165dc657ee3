#pragma once
#include <functional>
#include <string>
#include <vector>

#include "screen/PlayOrder.h"

// Where the Demo's tunes come from, and whom it tells of trouble. The default is
// the console's: every file below "modules", in the order the scan finds them,
// and not a word about any failure.
struct DemoSetup {
    std::string folder = "modules";   // scanned for tunes when `files` is empty
    std::string foldersLooked;        // how "no tunes in ..." names where it looked; "": `folder`
    std::vector<std::string> files;   // these tune files, in this order, instead of a folder
    bool tunesOnly = false;           // only files with a layout tag, hidden ones skipped, in natural order
    std::function<void(const std::string&)> say;  // one line for the user; empty: silence
    std::function<bool()> stop;       // true once the player is asked to end; ends the scan early
    // A desktop's listening controls: A pauses, Left and Right seek, the status
    // line, messages on the screen, a mark on the playing entry and its title on
    // the window. The console's screen has none of them.
    bool listening = false;
    TuneOrder order = TuneOrder::Loop;  // what follows a tune's end
    int volume = 48;                    // master volume at start, 0..64 in steps of 4
    std::string firstTune;              // the menu's path to select and play first; "": the first entry
    std::vector<std::string> notes;     // told at start, as the screen's own messages are
};
