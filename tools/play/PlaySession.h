#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quadwave/quadwave.h"
#include "tools/play/BlockWriter.h"
#include "tools/play/KeyDecoder.h"
#include "tools/play/PlayOptions.h"
#include "tools/play/StatusLine.h"
#include "tools/play/TerminalMode.h"

// Plays the tunes one after another through a BlockWriter. With a `terminal` (stdin
// and stdout are terminals, stdin switched by it) it reads the keys and redraws one
// status line; without (null), it plays through and prints one plain line as each
// tune starts.
class PlaySession {
public:
    PlaySession(const PlayOptions& options, std::vector<std::string> files, BlockWriter& sound,
                TerminalMode* terminal);

    // Plays until the last tune ends, q, or a stop signal (StopSignals.h). The
    // exit status: 0, or 1 when a tune or the sound device failed.
    int Run();

private:
    // How the playing of a tune ended.
    enum class Outcome { Ended, Next, Previous, Quit };
    using Tune = std::unique_ptr<qw_tune, decltype(&qw_close)>;

    Tune Open(const std::string& path);
    Outcome Play(qw_tune* tune);
    // Acts on the keys typed since the last look; Ended when none ends the tune.
    Outcome TakeKeys(qw_tune* tune);
    TuneStatus Status(const qw_tune* tune) const;
    void Draw(const qw_tune* tune);
    // One line on stderr, off the status line's way.
    void Say(const std::string& line);
    // Ctrl+Z: the terminal as it was, stopped, then the keys again.
    void Suspend(const qw_tune* tune);

    const PlayOptions& options;
    std::vector<std::string> files;  // the tunes in the order they play
    BlockWriter& sound;
    TerminalMode* const terminal;   // switched for keys; null without a terminal
    const bool interactive;         // whether there is a terminal
    KeyDecoder keys;
    size_t index = 0;               // the tune playing, 0..files.size() - 1
    std::string title;              // the playing tune's, as the status shows it
    int volume;                     // the master volume the next tune starts with, 0..64
    bool hifi;                      // whether the next tune plays hi-fi
    bool paused = false;
    bool drawn = false;             // whether a status line stands on the terminal
};
