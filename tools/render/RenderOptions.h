#pragma once
#include <cstdint>
#include <string>

#include "library/CommandLine.h"

// What a render writes: a WAV file, FLAC, Ogg Vorbis, the bare blocks, or the
// scope pictures.
enum class RenderFormat { Wav, Flac, Ogg, Raw, Scope };

// What the command line of quadwave-render asks for.
struct RenderOptions {
    // Longest render: the most blocks whose sound still fits one WAV file, at the
    // exact rate; MaxBlocks gives it for any rate.
    static constexpr int64_t kMaxBlocks = (UINT32_MAX - 36) / 1764;
    static constexpr int kMaxRepeats = 99;

    // The most blocks at `rate` whose sound fits one WAV file.
    static int64_t MaxBlocks(int rate);

    int64_t blocks = -1;      // blocks to render, 0..kMaxBlocks; -1: until the end of the song
    int repeats = 0;          // without a length: times the song plays again, 0..kMaxRepeats
    int volume = 48;          // master volume 0..64 from the first block on: the player's
    bool raw = false;         // bare blocks instead of a WAV file
    bool scope = false;       // the four 32-byte pictures per block instead of sound
    RenderFormat format = RenderFormat::Wav;  // --raw, --scope, else by the output's extension
    int rate = 22050;         // 22050: exact; 44100 or 48000: the band-limited mixer's blocks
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

// The format an output named `path` asks for by its extension (case aside): .flac,
// .ogg or .oga, .raw, and .wav or none at all (standard output, a device) for WAV.
// False for any other extension.
bool FormatNamed(const std::string& path, RenderFormat& format);
