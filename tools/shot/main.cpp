// quadwave-shot: the player's screen after a number of frames, drawn without a
// display by the real Demo (SDL's dummy video driver) with a fixed random seed and
// scripted joystick buttons, for tests, documentation and bug reports.
//   quadwave-shot [--seed S] [--frames N] [--press F:BUTTON] [--release F:BUTTON] -o FILE
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "screen/Demo.h"
#include "tools/shot/ScreenFile.h"
#include "tools/shot/ShotOptions.h"

namespace {

constexpr int kCannotRun = 1;

bool PushButton(const ShotButtonEvent& event) {
    SDL_Event sdlEvent = {};
    sdlEvent.type = event.pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    sdlEvent.jbutton.button = event.button;
    sdlEvent.jbutton.state = event.pressed ? SDL_PRESSED : SDL_RELEASED;
    return SDL_PushEvent(&sdlEvent) == 0;
}

// The frame loop of SDLFramework::Run, with each scripted event queued before the
// polling of its frame. Start ends the run early, as it ends the player. Returns 0,
// or the frame whose events did not fit in SDL's event queue.
int32_t RunFrames(Demo& demo, const ShotOptions& options) {
    if (!demo.Init()) return 0;
    demo.screen = SDL_GetVideoSurface();
    for (int32_t frame = 1; frame <= options.frames && !demo.quit; ++frame) {
        for (const ShotButtonEvent& event : options.events) {
            if (event.frame == frame && !PushButton(event)) return frame;
        }
        demo.PollButtons();
        demo.Frame(demo.screen);
        SDL_Flip(demo.screen);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ShotOptions options;
    std::string why;
    switch (ParseShotOptions(argc, argv, options, why)) {
        case CommandLine::Outcome::Help:
            std::fputs(ShotCommandLine().Help().c_str(), stdout);
            return 0;
        case CommandLine::Outcome::Bad:
            std::fputs(ShotCommandLine().Mistake(why).c_str(), stderr);
            return CommandLine::kBadStatus;
        case CommandLine::Outcome::Run:
            break;
    }

    // Set before SDL starts, so that no window opens whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto demo = std::make_unique<Demo>(options.seed);
    const int32_t crowdedFrame = RunFrames(*demo, options);
    const bool saved = crowdedFrame == 0 && SaveScreen(demo->screen, options.format, options.output);
    demo.reset();
    // SDL says nothing of its own when its queue is full.
    if (crowdedFrame != 0) {
        std::fprintf(stderr, "quadwave-shot: frame %d has more button events than SDL's event queue holds\n",
                     static_cast<int>(crowdedFrame));
        return kCannotRun;
    }
    if (!saved) {
        std::fprintf(stderr, "quadwave-shot: %s: cannot write the picture\n", options.output.c_str());
        return kCannotRun;
    }
    return 0;
}
