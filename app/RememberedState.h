#pragma once
#include <string>

#include "app/PlayerArguments.h"
#include "library/PlayerState.h"
#include "screen/DemoSetup.h"

class Demo;

// The desktop player's state file between runs: what the last run left (volume,
// hi-fi, separation, the last tune of each folder) fills in what the command line
// does not give, and what this run ends with is written back. The console keeps
// none, and --no-state neither reads nor writes it.
class RememberedState {
public:
    // Reads the state, unless the platform or --no-state says not to: the sound
    // options the command line left out go into `arguments`, and the volume and
    // first tune into `setup`. A damaged or unreadable file is ignored with one
    // note in `setup`.
    RememberedState(PlayerArguments& arguments, DemoSetup& setup);
    // Writes what `demo` ends with; a failure goes to `setup`'s say.
    void Keep(const Demo& demo, const PlayerArguments& arguments, const DemoSetup& setup);

private:
    std::string path;   // the state file; "": none kept
    std::string folder; // the menu's folder as an absolute path; "": tune files given
    PlayerState state;  // as read, then as this run leaves it
};
