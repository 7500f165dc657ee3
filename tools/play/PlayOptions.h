#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/CommandLine.h"
#include "quadwave/quadwave.h"

// What quadwave-play's command line asks for:
//   quadwave-play [OPTIONS] FILE|FOLDER|PLAYLIST...
struct PlayOptions {
    std::vector<std::string> tunes;  // the names given, in order
    std::string device = "default";  // --device NAME: the ALSA PCM
    bool hifi = false;        // --hifi, or a --rate of 44100 or 48000: band-limited sound
    unsigned rate = QW_RATE_EXACT;  // frames per second: 22050 exact, 44100 or 48000 hi-fi
    unsigned hifiRate = QW_RATE_HIFI;  // the rate the h key switches hi-fi on at: 44100 or 48000
    int separation = 100;     // --separation P: per cent of each side from its own voices, 0..100
    int volume = QW_VOLUME_DEFAULT;  // --volume V: the master volume at each tune's start, 0..64
    int repeats = 0;          // --repeats N: times each song plays again, 0..kMaxRepeats; -1 for ever (--loop)
    bool shuffle = false;     // --shuffle: the tunes in a random order
    uint64_t startMs = 0;     // --start TIME: where each tune starts, in milliseconds, 0..kMaxStartMs
    bool version = false;     // --version: show the version and end

    static constexpr int kMaxRepeats = 1000;
    static constexpr uint64_t kMaxStartMs = 3600 * 1000;  // the library seeks an hour in at most
};

// The command line, in the style of the tools' (see CommandLine.h).
const CommandLine& PlayCommandLine();

// Reads argv[1..argc-1]; Bad comes with a one-line `why`.
CommandLine::Outcome ParsePlayOptions(int argc, const char* const* argv, PlayOptions& options, std::string& why);

// A time as --start takes it: seconds ("75", "75.5") or minutes and seconds
// ("1:15", "1:15.25"), up to an hour; false when `text` is none.
bool ParseStartTime(const std::string& text, uint64_t& milliseconds);
