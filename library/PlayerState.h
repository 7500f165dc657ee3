#pragma once
#include <string>
#include <utility>
#include <vector>

// What the desktop player remembers from one run to the next, kept in a small text
// file of one setting a line:
//   quadwave-state 1
//   volume 48
//   hifi 0
//   separation 100
//   tune FOLDER<TAB>TUNE
// with a "tune" line for each folder played, the most recent last.
struct PlayerState {
    static constexpr size_t kMostFolders = 100;  // "tune" lines kept; the oldest go first

    int volume = 48;        // master volume, 0..64 in steps of 4
    bool hifi = false;      // band-limited 48 kHz sound
    int separation = 100;   // per cent of each side from its own voices, 0..100
    std::vector<std::pair<std::string, std::string>> lastTunes;  // (folder, tune path), most recent last

    // The tune last played from `folder`, or "".
    std::string LastTune(const std::string& folder) const;
    // Remembers `tune` as the last played from `folder`.
    void SetLastTune(const std::string& folder, const std::string& tune);
};

enum class StateRead { Read, Missing, Damaged };

// Where the state lives: $XDG_STATE_HOME/quadwave/state, or with that unset or
// not absolute, ~/.local/state/quadwave/state; "" without a home either.
std::string StatePath();

// Reads the file at `path` into `state`. Missing leaves `state` alone; Damaged (a
// line it does not know, a value out of range, a file too large or unreadable)
// leaves it alone too, with `why` in a few words.
StateRead ReadState(const std::string& path, PlayerState& state, std::string& why);

// Writes `state` to `path` atomically: into a new file beside it, flushed, then
// renamed over it, making the folders on the way. False with `why`.
bool WriteState(const std::string& path, const PlayerState& state, std::string& why);
