#pragma once
#include <string>

// Where the bundled tunes are installed, relative to the folder of the installed
// programs ("../share/quadwave/modules" in the usual layout).
extern const char* const kBundledTunesFromBin;

// The folder of tunes to scan when none is named: "modules" in the working folder
// where it exists; else the bundled tunes installed beside the running program, so
// that an installed player started anywhere has music whatever its prefix; else
// "modules" all the same.
std::string DefaultTuneFolder();

// The same for the program at `executable`, an absolute path ("" when unknown).
std::string DefaultTuneFolder(const std::string& executable);

// When DefaultTuneFolder finds neither folder, the places it looked in as a message
// names them ("modules or /usr/share/quadwave/modules"); "" when it finds one.
std::string MissingTuneFolders();
std::string MissingTuneFolders(const std::string& executable);
