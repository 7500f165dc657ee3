/*
 * Turns quadwave-shot's arguments into ShotOptions. CommandLine::Parse hands each option, by its
 * OptionId, to a handler lambda that checks and stores it and returns either an empty string or a
 * one-line mistake. Whatever is not an option becomes the tune operands. Checks that need the
 * whole line, the required -o and the events' frames against --frames, run only after Parse, since
 * options may come in any order.
 */
#include "tools/shot/ShotOptions.h"

#include <cstring>

#include "app/Gp2xButtons.h"
#include "library/WholeNumber.h"

namespace {

// Ids shared by the option table in ShotCommandLine and the handler's switch; the handler tells
// options apart only by them.
enum OptionId { kSeed, kFrames, kPress, kRelease, kListening, kOutput };

// The buttons by name, in the GP2X's joystick numbering.
const char* const kButtonNames[kGp2xButtonCount] = {
    "up",    "upleft", "left", "downleft", "down", "downright", "right", "upright", "start",
    "select", "l",     "r",    "a",        "b",    "x",         "y",     "volup",   "voldown",
};

struct FormatExtension {
    const char* extension;  // with its dot, lower case
    ShotFormat format;      // picture format written for it
};

// Matched as an exact, case-sensitive suffix, so "shot.PNG" is refused; no extension ends another,
// so the order of the entries does not matter.
const FormatExtension kFormatExtensions[] = {
    {".bmp", ShotFormat::Bmp},
    {".png", ShotFormat::Png},
    {".rgb565", ShotFormat::Rgb565},
};

// A button index 0..17 or one of kButtonNames.
bool ParseButton(const char* text, uint8_t& button) {
    int64_t index = 0;
    // Digits are tried first, within 0..kGp2xButtonCount - 1: "12" gives button 12, the one
    // kButtonNames calls "a".
    if (ParseWhole(text, 0, kGp2xButtonCount - 1, index)) {
        button = static_cast<uint8_t>(index);
        return true;
    }
    // Otherwise an exact, case-sensitive name: "b" is index 13, while "Down" matches nothing.
    for (int i = 0; i < kGp2xButtonCount; ++i) {
        if (std::strcmp(text, kButtonNames[i]) == 0) {
            button = static_cast<uint8_t>(i);
            return true;
        }
    }
    return false;
}

// "F:BUTTON" with F a frame from 1 on; whether F lies within the run is checked
// once --frames is known.
bool ParseEvent(const std::string& text, bool pressed, ShotButtonEvent& event) {
    // The first colon splits the frame from the button: "40:start" gives frame 40 and button 8,
    // pressed or released as the caller says.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    int64_t frame = 0;
    uint8_t button = 0;
    // The frame is bounded here only by kMaxFrames; ParseShotOptions checks it against --frames
    // afterwards, since that option may come later.
    if (!ParseWhole(text.substr(0, colon).c_str(), 1, ShotOptions::kMaxFrames, frame) ||
        !ParseButton(text.c_str() + colon + 1, button)) {
        return false;
    }
    event = {static_cast<int32_t>(frame), button, pressed};
    return true;
}

bool FormatOf(const std::string& path, ShotFormat& format) {
    for (const FormatExtension& known : kFormatExtensions) {
        const size_t length = std::strlen(known.extension);
        // The name must be longer than the extension, so ".png" alone is refused while
        // "out.rgb565" gives Rgb565.
        if (path.size() > length && path.compare(path.size() - length, length, known.extension) == 0) {
            format = known.format;
            return true;
        }
    }
    return false;
}

}  // namespace

const CommandLine& ShotCommandLine() {
    // Built on the first call and shared, so main answers --help and mistakes from the same table.
    static const CommandLine commandLine(
        "quadwave-shot",
        "usage: quadwave-shot [--seed S] [--frames N] [--press F:BUTTON] [--release F:BUTTON] [--listening] "
        "-o FILE.bmp|.png|.rgb565 "
        "[FOLDER | TUNE...]",
        "Draws the player's screen without a display, as the player in this folder would show it after some\n"
        "frames, with a fixed random seed and scripted joystick buttons, and saves the last frame.",
        {
            {kSeed, "seed", 0, "S", "seed of the random generator (the starfield), 0..4294967295; default 1"},
            {kFrames, "frames", 0, "N", "frames to run, 1.." + std::to_string(ShotOptions::kMaxFrames) + "; default 1"},
            {kPress, "press", 0, "F:BUTTON",
             "press BUTTON as frame F (from 1) polls the buttons; repeatable. BUTTON is\n"
             "0..17 or a name: up, upleft, left, downleft, down, downright, right,\n"
             "upright, start, select, l, r, a, b, x, y, volup, voldown"},
            {kRelease, "release", 0, "F:BUTTON", "release BUTTON as frame F polls the buttons; repeatable"},
            {kListening, "listening", 0, nullptr,
             "the desktop player's listening controls: the status line, messages on\n"
             "the screen, the playing mark, pause and seek, the next tune at the end"},
            {kOutput, nullptr, 'o', "FILE",
             "the picture after the last frame: .bmp, .png, or .rgb565 (the bare\n"
             "320x240 RGB565 pixels, little-endian, row after row)"},
        });
    return commandLine;
}

CommandLine::Outcome ParseShotOptions(int argc, const char* const* argv, ShotOptions& options, std::string& error) {
    std::vector<std::string> operands;
    // The handler sees options in the order given: seed, frames and output keep the last value,
    // while each --press and --release adds one event.
    const CommandLine::Outcome outcome = ShotCommandLine().Parse(
        argc, argv,
        [&options](int id, const char* text) -> std::string {
            // --listening is declared with no value name, so it is handled before the text is
            // copied.
            if (id == kListening) {
                options.listening = true;
                return "";
            }
            const std::string value = text;
            int64_t number = 0;
            switch (id) {
                case kSeed:
                    // Bounded by UINT32_MAX so the cast below keeps the value whole.
                    if (!ParseWhole(value, 0, UINT32_MAX, number)) return "--seed " + value + ": not a seed 0..4294967295";
                    options.seed = static_cast<uint32_t>(number);
                    return "";
                case kFrames:
                    if (!ParseWhole(value, 1, ShotOptions::kMaxFrames, number)) {
                        return "--frames " + value + ": not a count 1.." + std::to_string(ShotOptions::kMaxFrames);
                    }
                    options.frames = static_cast<int32_t>(number);
                    return "";
                case kOutput:
                    // FormatOf sets the format only on a match, so a refused name leaves it as it
                    // was.
                    if (!FormatOf(value, options.format)) {
                        return "-o " + value + ": the name must end in .bmp, .png or .rgb565";
                    }
                    options.output = value;
                    return "";
                // Only kPress and kRelease reach here, since every other id returns above.
                default: {
                    ShotButtonEvent event{};
                    const char* option = id == kPress ? "--press " : "--release ";
                    if (!ParseEvent(value, id == kPress, event)) {
                        return option + value +
                               ": not FRAME:BUTTON (frame from 1, button 0..17 or a name such as down, b, select)";
                    }
                    options.events.push_back(event);
                    return "";
                }
            }
        },
        operands, error);
    if (outcome != CommandLine::Outcome::Run) return outcome;
    options.tunes = operands;
    // -o has no default, so leaving it out is a mistake.
    if (options.output.empty()) {
        error = "no output file (-o)";
        return CommandLine::Outcome::Bad;
    }
    // For example "--press 5:a --frames 3" is refused here as lying beyond the 3 frames run,
    // whereas an event at frame 3 would pass.
    for (const ShotButtonEvent& event : options.events) {
        if (event.frame > options.frames) {
            error = "a button event at frame " + std::to_string(event.frame) + " lies beyond the " +
                    std::to_string(options.frames) + " frames run";
            return CommandLine::Outcome::Bad;
        }
    }
    return CommandLine::Outcome::Run;
}
