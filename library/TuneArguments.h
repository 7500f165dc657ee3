#pragma once
#include <string>
#include <vector>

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
