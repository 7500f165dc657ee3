#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/SDLFramework.h"
#include "library/CommandLine.h"

// A joystick button event the frame tool queues before the event polling of one
// frame, 1..frames.
using ShotButtonEvent = ScriptedButton;

// The picture file formats of the frame tool, chosen by the output's extension.
enum class ShotFormat { Bmp, Png, Rgb565 };

// What the command line of quadwave-shot asks for.
struct ShotOptions {
    static constexpr int32_t kMaxFrames = 1000000;  // about five hours of frames at 50 a second

    uint32_t seed = 1;                     // seed of the random generator (the starfield)
    int32_t frames = 1;                    // frames to run, 1..kMaxFrames
    std::vector<ShotButtonEvent> events;   // in command-line order
    std::string output;                    // picture file to write
    std::vector<std::string> tunes;        // a folder or tune files, as the player takes them
    ShotFormat format = ShotFormat::Bmp;   // taken from the output's extension
    bool listening = false;                // --listening: the desktop player's listening controls
};

// quadwave-shot's options, its --help and its one-line mistakes.
const CommandLine& ShotCommandLine();

// Reads argv[1..argc-1]. On Bad, `error` says in one line what was wrong.
CommandLine::Outcome ParseShotOptions(int argc, const char* const* argv, ShotOptions& options, std::string& error);
