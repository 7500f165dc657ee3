/*
 * Builds the page's player screen and turns page input into menu changes on its Demo. The
 * constructor makes the tunes folder, picks worklet or stepped playback, and gives Demo a setup
 * whose messages queue up for the page. Touch, Skip and Play set the selection, then raise buttonB
 * to play it.
 */
#include "web/WebScreen.h"

#include <sys/stat.h>

#include "audio/SteppedPlayback.h"
#include "screen/FillMenu.h"
#include "web/WebPlayback.h"

WebScreen::WebScreen(bool still, bool seeded, uint32_t seed) {
    // The result is ignored, so an existing folder is no obstacle.
    mkdir(kFolder, 0755);
    if (still) {
        playback = std::make_unique<SteppedPlayback>();
    } else {
        auto worklet = std::make_unique<WebPlayback>();
        // Taken before the move, since `playback` then owns the object.
        web = worklet.get();
        playback = std::move(worklet);
    }
    DemoSetup setup;
    setup.folder = kFolder;
    setup.tunesOnly = true;
    setup.say = [this](const std::string& line) { messages.push_back(line); };
    std::optional<unsigned int> demoSeed;
    if (seeded) demoSeed = seed;
    demo = std::make_unique<Demo>(*playback, setup, demoSeed);
}

void WebScreen::Rescan() {
    Menu8x8& menu = *demo->menu;
    // Copied before the lists are cleared; if that tune is gone after the refill, the selection
    // falls to entry 0.
    const std::string selectedPath = menu.SelectedPath() != nullptr ? menu.SelectedPath() : "";
    menu.names.clear();
    menu.paths.clear();
    FillMenu(menu, demo->setup);
    menu.selected = 0;
    for (size_t i = 0; i < menu.paths.size(); ++i) {
        if (menu.paths[i] == selectedPath) menu.selected = int32_t(i);
    }
}

bool WebScreen::Touch(int32_t line) {
    Menu8x8& menu = *demo->menu;
    const int32_t entry = menu.EntryAt(line);
    if (entry < 0) return false;
    if (entry == menu.selected) {
        demo->buttonB = true;
    } else {
        menu.selected = entry;
    }
    return true;
}

void WebScreen::Skip(int32_t step) {
    Menu8x8& menu = *demo->menu;
    for (; step > 0; --step) menu.Next();
    // Positive steps move forward and negative ones back; zero just replays the current entry.
    for (; step < 0; ++step) menu.Previous();
    demo->buttonB = true;
}

void WebScreen::Play(int32_t entry) {
    Menu8x8& menu = *demo->menu;
    if (entry < 0 || size_t(entry) >= menu.names.size()) return;
    menu.selected = entry;
    demo->buttonB = true;
}
