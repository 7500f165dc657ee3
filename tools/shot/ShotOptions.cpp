#include "tools/shot/ShotOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/Gp2xButtons.h"
#include "library/WholeNumber.h"

const char* const kShotUsage =
    "usage: quadwave-shot [--seed S] [--frames N] [--press F:BUTTON] [--release F:BUTTON] -o FILE.bmp|.png|.rgb565";

namespace {

// The buttons by name, in the GP2X's joystick numbering.
const char* const kButtonNames[kGp2xButtonCount] = {
    "up",    "upleft", "left", "downleft", "down", "downright", "right", "upright", "start",
    "select", "l",     "r",    "a",        "b",    "x",         "y",     "volup",   "voldown",
};

struct FormatExtension {
    const char* extension;  // with its dot, lower case
    ShotFormat format;      // picture format written for it
};

const FormatExtension kFormatExtensions[] = {
    {".bmp", ShotFormat::Bmp},
    {".png", ShotFormat::Png},
    {".rgb565", ShotFormat::Rgb565},
};

// A button index 0..17 or one of kButtonNames.
bool ParseButton(const char* text, uint8_t& button) {
    int64_t index = 0;
    if (ParseWhole(text, 0, kGp2xButtonCount - 1, index)) {
        button = static_cast<uint8_t>(index);
        return true;
    }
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
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    int64_t frame = 0;
    uint8_t button = 0;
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
        if (path.size() > length && path.compare(path.size() - length, length, known.extension) == 0) {
            format = known.format;
            return true;
        }
    }
    return false;
}

}  // namespace

ShotParse ParseShotOptions(int argc, const char* const* argv, ShotOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") return ShotParse::Help;
        const bool takesValue =
            arg == "--seed" || arg == "--frames" || arg == "--press" || arg == "--release" || arg == "-o";
        if (!takesValue) {
            error = "unknown option " + arg;
            return ShotParse::Bad;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return ShotParse::Bad;
        }
        const std::string value = argv[++i];
        int64_t number = 0;
        if (arg == "--seed") {
            if (!ParseWhole(value.c_str(), 0, UINT32_MAX, number)) {
                error = "--seed " + value + ": not a seed 0..4294967295";
                return ShotParse::Bad;
            }
            options.seed = static_cast<uint32_t>(number);
        } else if (arg == "--frames") {
            if (!ParseWhole(value.c_str(), 1, ShotOptions::kMaxFrames, number)) {
                error = "--frames " + value + ": not a count 1.." + std::to_string(ShotOptions::kMaxFrames);
                return ShotParse::Bad;
            }
            options.frames = static_cast<int32_t>(number);
        } else if (arg == "-o") {
            if (!FormatOf(value, options.format)) {
                error = "-o " + value + ": the name must end in .bmp, .png or .rgb565";
                return ShotParse::Bad;
            }
            options.output = value;
        } else {
            ShotButtonEvent event{};
            if (!ParseEvent(value, arg == "--press", event)) {
                error = arg + " " + value +
                        ": not FRAME:BUTTON (frame from 1, button 0..17 or a name such as down, b, select)";
                return ShotParse::Bad;
            }
            options.events.push_back(event);
        }
    }
    if (options.output.empty()) {
        error = "no output file (-o)";
        return ShotParse::Bad;
    }
    for (const ShotButtonEvent& event : options.events) {
        if (event.frame > options.frames) {
            error = "a button event at frame " + std::to_string(event.frame) + " lies beyond the " +
                    std::to_string(options.frames) + " frames run";
            return ShotParse::Bad;
        }
    }
    return ShotParse::Run;
}
