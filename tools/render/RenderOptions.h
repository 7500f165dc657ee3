#pragma once
#include <cstdint>
#include <string>

#include "library/CommandLine.h"

// What the command line of quadwave-render asks for.
struct RenderOptions {
    // Longest render: the most blocks whose sound still fits one WAV file (hi-fi
    // blocks are 3840 bytes, exact ones 1764).
    static constexpr int64_t kMaxBlocks = (UINT32_MAX - 36) / 1764;
    static constexpr int64_t kMaxHiFiBlocks = (UINT32_MAX - 36) / 3840;

    int64_t blocks = -1;      // blocks to render, 0..kMaxBlocks; -1: until the song loops
    int volume = -1;          // master volume 0..64 after the start; -1: leave it at 50
    bool raw = false;         // bare blocks instead of a WAV file
    bool scope = false;       // the four 32-byte pictures per block instead of sound
    bool hifi = false;        // the band-limited 48 kHz mixer's blocks instead of the exact ones
    int separation = 100;     // per cent of each channel from its own side's voices, 0..100
    std::string output;       // output path, "-" for standard output; empty: the default
    std::string modulePath;   // the tune file
};

// quadwave-render's options, its --help and its one-line mistakes.
const CommandLine& RenderCommandLine();

// Reads argv[1..argc-1]. On Bad, `error` says what was wrong in a few words.
CommandLine::Outcome ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                                        std::string& error);

// Where the output goes when -o is not given: standard output for --raw and --scope,
// else the tune file's name with its extension replaced by ".wav".
std::string DefaultOutputPath(const RenderOptions& options);
