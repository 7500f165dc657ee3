#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Platform.h"
#include "app/PlatformSetup.h"
#include "app/PlayerArguments.h"
#include "app/RememberedState.h"
#include "audio/DefaultOutput.h"
#include "audio/Playback.h"
#include "library/Printable.h"
#include "library/StandardStreams.h"
#include "library/StopSignals.h"
#include "screen/Demo.h"

namespace {
constexpr const char* kProgram = "quadwave";
constexpr int kMissingTunes = 1;
}  // namespace

// The console reads no arguments. The framework ends the process itself, with
// status 1, when it cannot set the video mode.
int main(int argc, char** argv) {
    OpenMissingStandardStreams();
    PlayerArguments arguments;
    if (kPlatform.readsArguments) {
        std::string message;
        const PlayerCommand command = ReadPlayerArguments(argc, argv, arguments, message);
        for (const std::string& note : arguments.tunes.notes) std::fprintf(stderr, "%s: %s\n", kProgram, note.c_str());
        switch (command) {
        case PlayerCommand::Help: return PlayerCommandLine().Answer(PlayerCommandLine().Help());
        case PlayerCommand::Version:
            return PlayerCommandLine().Answer(std::string(kProgram) + " " + QW_VERSION + "\n");
        case PlayerCommand::Bad:
            std::fputs(PlayerCommandLine().Mistake(message).c_str(), stderr);
            return CommandLine::kBadStatus;
        case PlayerCommand::Missing:
            std::fprintf(stderr, "%s: %s\n", kProgram, Printable(message).c_str());
            return kMissingTunes;
        case PlayerCommand::Play: break;
        }
        // Read by the SDL compatibility library as it opens the window.
        if (arguments.scale != 0) setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(arguments.scale).c_str(), 1);
    }
    {
        DemoSetup setup = PlatformSetup(arguments.tunes, kProgram);
        setup.listening = kPlatform.listens;
        if (kPlatform.listens) setup.order = arguments.order;
        RememberedState remembered(arguments, setup);
        // The screen plays its tunes on this, in the sound the command line chose;
        // it outlives the screen, which stops its tune as it goes.
        Playback playback([hifi = arguments.hifi](std::string& why) {
            return hifi ? OpenHiFiOutput(why) : OpenDefaultOutput(why);
        });
        playback.SetSound(arguments.hifi, arguments.separation);
        Demo demo(playback, setup);
        if (arguments.fullScreen) SDL_WM_ToggleFullScreen(demo.screen);
        demo.Run();
        remembered.Keep(demo, arguments, setup);
    }

    // Ended by a signal: once everything is stopped in order, the signal takes its
    // usual course, so that whoever sent it sees the player end by it.
    if (const int signal = StopSignal()) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    // Hand the console back to its own menu program.
    if (kPlatform.handsOver && chdir("/usr/gp2x") == 0) {
        execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
    }
    return 0;
}
