// quadwave-shot: the player's screen after a number of frames, drawn without a
// display by the real Demo (SDL's dummy video driver) with a fixed random seed,
// scripted joystick buttons and its tune played one block per frame without a
// sound device, for tests, documentation and bug reports.
//   quadwave-shot [--seed S] [--frames N] [--press F:BUTTON] [--release F:BUTTON] [--listening] -o FILE
//                 [FOLDER | TUNE...]
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/PlatformSetup.h"
#include "audio/SteppedPlayback.h"
#include "library/Printable.h"
#include "library/StandardStreams.h"
#include "screen/Demo.h"
#include "tools/OutputFile.h"
#include "tools/shot/ScreenFile.h"
#include "tools/shot/ShotOptions.h"

namespace {

constexpr int kCannotRun = 1;

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "quadwave-shot: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    OpenMissingStandardStreams();
    ShotOptions options;
    std::string why;
    switch (ParseShotOptions(argc, argv, options, why)) {
        case CommandLine::Outcome::Help:
            return ShotCommandLine().Answer(ShotCommandLine().Help());
        case CommandLine::Outcome::Bad:
            std::fputs(ShotCommandLine().Mistake(why).c_str(), stderr);
            return CommandLine::kBadStatus;
        case CommandLine::Outcome::Run:
            break;
    }

    TuneArguments tunes;
    const TuneArgumentsResult read = ReadTuneArguments(options.tunes, StartsWithLayoutTag, tunes, why);
    for (const std::string& note : tunes.notes) std::fprintf(stderr, "quadwave-shot: %s\n", note.c_str());
    switch (read) {
        case TuneArgumentsResult::Bad:
            std::fputs(ShotCommandLine().Mistake(why).c_str(), stderr);
            return CommandLine::kBadStatus;
        case TuneArgumentsResult::Missing:
            return Fail(Printable(why), kCannotRun);
        case TuneArgumentsResult::Good:
            break;
    }

    // Set before SDL starts, so that no window opens whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The player's screen over the player's tunes, but without its messages: the
    // tool's own stderr is for its own failures, one line each.
    DemoSetup setup = PlatformSetup(tunes, "quadwave-shot");
    setup.say = nullptr;
    if (options.listening) {
        setup.listening = true;
        setup.order = TuneOrder::Menu;
    }
    // The tune plays in step with the frames, one block each, and opens no sound
    // device: every run shows the same scope, with a sound card or without.
    SteppedPlayback playback;
    auto demo = std::make_unique<Demo>(playback, setup, options.seed);
    // The menu's tune files are what the screen reads: the picture may replace none.
    const std::string output = OutputFile::Shown(options.output);
    if (const std::string* tune = OutputFile::Overwrites(options.output, demo->menu->paths)) {
        return Fail(output + ": is the tune file " + OutputFile::Shown(*tune) + "; name another picture",
                    CommandLine::kBadStatus);
    }
    // Known by device and inode from here on: the picture's name is looked at again
    // before it is saved, in case a link was re-pointed at a tune meanwhile.
    std::vector<struct stat> tunesRead;
    for (const std::string& path : demo->menu->paths) {
        struct stat info;
        if (stat(path.c_str(), &info) == 0) tunesRead.push_back(info);
    }
    const int32_t crowdedFrame = demo->RunScript(options.frames, options.events);
    const bool saved =
        crowdedFrame == 0 && SaveScreen(demo->screen, options.format, options.output, tunesRead, why);
    demo.reset();
    // SDL says nothing of its own when its queue is full.
    if (crowdedFrame != 0) {
        return Fail("frame " + std::to_string(crowdedFrame) + " has more button events than SDL's event queue holds",
                    kCannotRun);
    }
    if (!saved) return Fail(output + ": cannot write: " + why, kCannotRun);
    return 0;
}
