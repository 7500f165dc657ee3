/*
 * Parses the desktop player's options through a shared CommandLine, then turns the remaining names
 * into tunes to play. The option table is built once, on the first call of PlayerCommandLine.
 * ReadPlayerArguments hands each option to a callback that fills PlayerArguments and returns "" or
 * an error line, and it collects the names that are not options. It then settles the command in
 * order: help, a bad option, version, and last the check of the tunes.
 */
#include "app/PlayerArguments.h"

#include <vector>

#include "app/PlatformSetup.h"
#include "library/WholeNumber.h"

namespace {
// Upper bound of --scale, as the usage text and the error line give it.
constexpr int kMaxScale = 8;
// Upper bound of --separation: at 100 per cent each side hears only its own voices.
constexpr int kFullSeparation = 100;
// Ids the option table pairs with option names and the parser hands back to the callback.
enum OptionId { kFullScreen, kScale, kHiFi, kNoHiFi, kSeparation, kLoop, kShuffle, kNoState, kVersion };
}  // namespace

const CommandLine& PlayerCommandLine() {
    // A function-local static, built on the first call and shared by every later one.
    static const CommandLine commandLine(
        "quadwave", "usage: quadwave [OPTIONS] [FOLDER | FILE...]",
        "Plays four-voice tracker modules (KVXA, V.2, V.3) on an animated screen. With a FOLDER, its\n"
        "tunes; with FILEs, those, in that order, a playlist (.m3u, .m3u8) standing for the files it\n"
        "lists; with neither, ./modules or, where there is none, the bundled tunes. Each tune plays to\n"
        "its end, then the next. Keys: Up and Down move through the menu, Page Up and Page Down page,\n"
        "Return or Space plays, p or a pauses, Left and Right seek 5 s, + and - (or x and y) step the\n"
        "volume, Tab keeps the status line on and shows a frame's cost, Escape quits.",
        {
            {kFullScreen, "fullscreen", 0, nullptr, "start in full screen (F11 or Alt+Enter switch)"},
            {kScale, "scale", 0, "N", "a window N times 320x240, 1 to 8; default the largest up to 3\n"
                                        "that fits the desktop"},
            {kHiFi, "hifi", 0, nullptr, "band-limited sound at 48 kHz (through ALSA), without the\n"
                                        "console's resampling noise"},
            {kNoHiFi, "no-hifi", 0, nullptr, "the console's exact 22050 Hz sound, whatever was remembered"},
            {kSeparation, "separation", 0, "P", "each side P per cent its own voices and the rest the\n"
                                                "other side's, 0 to 100; default 100, for headphones try 70"},
            {kLoop, "loop", 0, nullptr, "play one tune for ever, as the console does"},
            {kShuffle, "shuffle", 0, nullptr, "play the tunes in a random order, each once a round"},
            {kNoState, "no-state", 0, nullptr, "neither read nor write the state file (volume, sound,\n"
                                               "last tune of each folder) in $XDG_STATE_HOME/quadwave"},
            {kVersion, "version", 0, nullptr, "show the version and end"},
        });
    return commandLine;
}

PlayerCommand ReadPlayerArguments(int argc, const char* const* argv, PlayerArguments& arguments,
                                  std::string& message) {
    bool version = false;
    std::vector<std::string> names;
    const CommandLine::Outcome outcome = PlayerCommandLine().Parse(
        argc, argv,
        [&](int id, const char* value) -> std::string {
            switch (id) {
            case kFullScreen: arguments.fullScreen = true; return "";
            case kVersion: version = true; return "";
            // --hifi and --no-hifi share one case, so the last one on the line wins. hifiGiven
            // keeps RememberedState from replacing either with the remembered setting.
            case kHiFi:
            case kNoHiFi:
                arguments.hifi = id == kHiFi;
                arguments.hifiGiven = true;
                return "";
            case kNoState: arguments.noState = true; return "";
            case kLoop: arguments.order = TuneOrder::Loop; return "";
            case kShuffle: arguments.order = TuneOrder::Shuffle; return "";
            case kSeparation: {
                int64_t separation = 0;
                // A value outside 0 to 100 returns an error line and leaves both separation fields
                // as they were.
                if (!ParseWhole(value, 0, kFullSeparation, separation)) {
                    return std::string("--separation ") + value + ": not 0 to 100";
                }
                arguments.separation = int(separation);
                arguments.separationGiven = true;
                return "";
            }
            case kScale: {
                int64_t scale = 0;
                // For example, --scale 9 or --scale x yields "--scale 9: not 1 to 8", and scale
                // stays 0.
                if (!ParseWhole(value, 1, kMaxScale, scale)) return std::string("--scale ") + value + ": not 1 to 8";
                arguments.scale = int(scale);
                return "";
            }
            // Any other id is accepted with no effect.
            default: return "";
            }
        },
        names, message);
    if (outcome == CommandLine::Outcome::Help) return PlayerCommand::Help;
    if (outcome == CommandLine::Outcome::Bad) return PlayerCommand::Bad;
    // Version is checked only after the option outcome, so --version together with a bad option
    // reports Bad.
    if (version) return PlayerCommand::Version;
    // The names are checked as tunes only when the command is to play; StartsWithLayoutTag tells a
    // tune file by its first bytes.
    switch (ReadTuneArguments(names, StartsWithLayoutTag, arguments.tunes, message)) {
    case TuneArgumentsResult::Good: return PlayerCommand::Play;
    case TuneArgumentsResult::Bad: return PlayerCommand::Bad;
    case TuneArgumentsResult::Missing: return PlayerCommand::Missing;
    }
    // This is reached only if ReadTuneArguments returns a value outside its three cases.
    return PlayerCommand::Bad;
}
