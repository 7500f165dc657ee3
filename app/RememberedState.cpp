/*
 * Loads the remembered state into the arguments and setup at start, and writes what the run ends
 * with back in Keep. When the constructor leaves path empty, Keep does nothing.
 */
#include "app/RememberedState.h"

#include <climits>
#include <cstdlib>

#include "app/Platform.h"
#include "library/Printable.h"
#include "screen/Demo.h"

RememberedState::RememberedState(PlayerArguments& arguments, DemoSetup& setup) {
    if (!kPlatform.listens || arguments.noState) return;
    path = StatePath();
    if (path.empty()) return;
    // Only a folder menu remembers a last tune. realpath gives the same key whichever relative
    // path named the folder, and a failure leaves folder empty.
    if (setup.files.empty()) {
        char resolved[PATH_MAX];
        if (realpath(setup.folder.c_str(), resolved) != nullptr) folder = resolved;
    }
    std::string why;
    if (ReadState(path, state, why) == StateRead::Damaged) {
        setup.notes.push_back(Printable(path) + ": " + why + "; ignored");
    }
    if (!arguments.hifiGiven) arguments.hifi = state.hifi;
    if (!arguments.separationGiven) arguments.separation = state.separation;
    setup.volume = state.volume;
    if (!folder.empty()) setup.firstTune = state.LastTune(folder);
}

void RememberedState::Keep(const Demo& demo, const PlayerArguments& arguments, const DemoSetup& setup) {
    if (path.empty()) return;
    state.volume = demo.volume;
    state.hifi = arguments.hifi;
    state.separation = arguments.separation;
    // A negative playingEntry means no tune is playing, so the folder's last tune stays as it was
    // read.
    if (!folder.empty() && demo.playingEntry >= 0) {
        state.SetLastTune(folder, demo.menu->paths.at(size_t(demo.playingEntry)));
    }
    std::string why;
    if (!WriteState(path, state, why) && setup.say) setup.say("cannot keep the state: " + Printable(why));
}
