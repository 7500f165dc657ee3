#pragma once
#include <functional>
#include <string>
#include <vector>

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
};
