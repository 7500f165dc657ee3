#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The tunes a command line names: one folder, or tune files and playlists in the
// order given (the desktop player, quadwave-play and quadwave-shot take them alike).
struct TuneArguments {
    std::string folder;               // the folder given, without trailing "/"; "" when none
    std::vector<std::string> files;   // the tune files given and those the playlists list, in order
    std::vector<std::string> notes;   // one line, control bytes escaped, for each name left out
};

enum class TuneArgumentsResult { Good, Bad, Missing };

// Whether the first bytes of a file (`size` of them, up to kTuneHeadBytes) start a
// tune: the caller's check of the layout tag.
using TuneTagCheck = std::function<bool(const uint8_t* head, size_t size)>;
constexpr size_t kTuneHeadBytes = 64;  // more than any layout tag lies into the file

// Sorts `names` into a folder or files. A playlist (.m3u, .m3u8) stands for the
// files it lists. A file given that `isTune` refuses, and an entry of a playlist
// that is missing or no tune, are left out with a line in `notes`. Bad (a folder
// among several names) and Missing (a name that is nowhere, a playlist that cannot
// be read, or names of which no tune is left) come with a one-line `message`; but
// for the last, the notes are then dropped, as the message is what counts.
TuneArgumentsResult ReadTuneArguments(const std::vector<std::string>& names, const TuneTagCheck& isTune,
                                      TuneArguments& tunes, std::string& message);
