#pragma once
#include <string>

#include "library/TuneArguments.h"
#include "library/CommandLine.h"
#include "screen/PlayOrder.h"

// What the desktop player's command line asks for:
//   quadwave [OPTIONS] [FOLDER | FILE...]
struct PlayerArguments {
    TuneArguments tunes;      // what to play; none: the default folder
    bool fullScreen = false;  // --fullscreen: start in full screen
    int scale = 0;            // --scale N: the window N times 320×240, 1..8; 0 leaves the default
    bool hifi = false;        // --hifi: band-limited 48 kHz sound where ALSA plays it; --no-hifi: exact
    bool hifiGiven = false;   // --hifi or --no-hifi was given
    int separation = 100;     // --separation P: per cent of each side from its own voices, 0..100
    bool separationGiven = false;  // --separation was given
    bool noState = false;     // --no-state: the state file is neither read nor written
    TuneOrder order = TuneOrder::Menu;  // --loop: one tune for ever; --shuffle: random rounds
};

enum class PlayerCommand { Play, Help, Version, Bad, Missing };

// The player's command line, in the style of the tools' (see CommandLine.h).
const CommandLine& PlayerCommandLine();

// Reads argv[1..argc-1]. Bad and Missing come with a one-line `message`.
PlayerCommand ReadPlayerArguments(int argc, const char* const* argv, PlayerArguments& arguments,
                                  std::string& message);
