#include "app/PlayerArguments.h"

#include <getopt.h>

#include <vector>

#include "library/WholeNumber.h"

const char* const kPlayerUsage = "usage: quadwave [OPTIONS] [FOLDER | FILE...]";
const char* const kPlayerHelp =
    "Plays four-voice tracker modules (KVXA, V.2, V.3) on an animated screen.\n"
    "With a FOLDER, its tunes; with FILEs, those; with neither, ./modules or,\n"
    "where there is none, the bundled tunes.\n"
    "\n"
    "  --fullscreen   start in full screen (F11 or Alt+Enter switch)\n"
    "  --scale N      a window N times 320x240, 1 to 8 (default 3)\n"
    "  --help         show this and end\n"
    "  --version      show the version and end\n"
    "\n"
    "Keys: arrows move through the menu, Page Up/Down page, Return or Space plays,\n"
    "+ and - (or x and y) step the volume, Tab shows a frame's cost, Escape quits.\n";

namespace {
constexpr int kMaxScale = 8;
enum Option { kFullScreen = 256, kScale, kHelp, kVersion };
const option kOptions[] = {
    {"fullscreen", no_argument, nullptr, kFullScreen},
    {"scale", required_argument, nullptr, kScale},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
}  // namespace

PlayerCommand ReadPlayerArguments(int argc, char** argv, PlayerArguments& arguments, std::string& message) {
    optind = 0;   // getopt starts afresh, as it must for a second command line
    opterr = 0;   // the message is ours, in one line
    int option;
    while ((option = getopt_long(argc, argv, "+", kOptions, nullptr)) != -1) {
        switch (option) {
        case kFullScreen: arguments.fullScreen = true; break;
        case kScale: {
            int64_t scale = 0;
            if (!ParseWhole(optarg, 1, kMaxScale, scale)) {
                message = std::string("--scale takes a whole number from 1 to 8, not \"") + optarg + "\"";
                return PlayerCommand::Bad;
            }
            arguments.scale = int(scale);
            break;
        }
        case kHelp: return PlayerCommand::Help;
        case kVersion: return PlayerCommand::Version;
        default:
            message = std::string("unknown option or missing value: ") + argv[optind - 1];
            return PlayerCommand::Bad;
        }
    }
    const std::vector<std::string> names(argv + optind, argv + argc);
    switch (ReadTuneArguments(names, arguments.tunes, message)) {
    case TuneArgumentsResult::Good: return PlayerCommand::Play;
    case TuneArgumentsResult::Bad: return PlayerCommand::Bad;
    case TuneArgumentsResult::Missing: return PlayerCommand::Missing;
    }
    return PlayerCommand::Bad;
}
