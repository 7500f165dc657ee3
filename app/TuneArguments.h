#pragma once
#include <string>
#include <vector>

#include "screen/DemoSetup.h"

// The tunes a command line names: one folder, or tune files in the order given
// (the player and quadwave-shot take them alike).
struct TuneArguments {
    std::string folder;               // the folder given, without trailing "/"; "" when none
    std::vector<std::string> files;   // the files given, in order
};

enum class TuneArgumentsResult { Good, Bad, Missing };

// Sorts `names` into a folder or files. Bad (a folder among several names) and
// Missing (a name that is nowhere) come with a one-line `message`.
TuneArgumentsResult ReadTuneArguments(const std::vector<std::string>& names, TuneArguments& tunes,
                                      std::string& message);

// The screen's setup for `tunes` on this platform: the folder or files given, or
// else the default folder (DefaultTuneFolder: ./modules, or the installed tunes);
// on a desktop, with messages on stderr prefixed with `program`; and a scan that a
// stop signal ends.
DemoSetup PlatformSetup(const TuneArguments& tunes, const char* program);
