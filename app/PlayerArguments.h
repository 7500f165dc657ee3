#pragma once
#include <string>

#include "app/TuneArguments.h"

// What the desktop player's command line asks for:
//   quadwave [OPTIONS] [FOLDER | FILE...]
struct PlayerArguments {
    TuneArguments tunes;      // what to play; none: the default folder
    bool fullScreen = false;  // --fullscreen: start in full screen
    int scale = 0;            // --scale N: the window N times 320×240, 1..8; 0 leaves the default
};

enum class PlayerCommand { Play, Help, Version, Bad, Missing };

// Reads argv[1..argc-1]. Bad and Missing come with a one-line `message`.
PlayerCommand ReadPlayerArguments(int argc, char** argv, PlayerArguments& arguments, std::string& message);

extern const char* const kPlayerUsage;  // the usage line
extern const char* const kPlayerHelp;   // what --help prints after it
