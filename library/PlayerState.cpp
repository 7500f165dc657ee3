/*
 * Keeps the player's settings and the last tune of each folder in memory, and moves them to and
 * from a text file of one setting a line. ReadState parses the whole file into a fresh PlayerState
 * and hands it over only when every line is good. WriteState writes the same format into a file
 * beside the target, flushes it, and renames it over the target. SetLastTune keeps one entry per
 * folder, moves a replayed folder to the end, and caps the list at kMostFolders. Both reading and
 * writing go through it.
 */
#include "library/PlayerState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "library/WholeFile.h"
#include "library/WholeNumber.h"

namespace {

constexpr const char* kHeader = "quadwave-state 1";
constexpr size_t kLargestFile = 256 * 1024;  // far more than kMostFolders lines of long paths
constexpr int kMaxVolume = 64;
constexpr int kMaxSeparation = 100;
constexpr mode_t kFolderMode = 0700;  // private to the user, as XDG state folders are
constexpr mode_t kFileMode = 0600;

// A value that fits on a line of the file: no newline, no tab, not empty.
bool Storable(const std::string& text) { return !text.empty() && text.find_first_of("\n\t") == std::string::npos; }

// Makes every folder of `path` above its last component.
bool MakeFolders(const std::string& path, std::string& why) {
    // The search starts at 1 so that a leading "/" makes no empty folder. For "/h/u/q/state" it
    // makes "/h", "/h/u" and "/h/u/q", but never "state" itself. Folders that already exist pass,
    // because of EEXIST.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            why = folder + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool ReadSetting(const std::string& value, int64_t highest, int64_t& number) {
    return ParseWhole(value, 0, highest, number);
}

}  // namespace

std::string PlayerState::LastTune(const std::string& folder) const {
    // SetLastTune keeps at most one entry per folder, so the first match is the only one.
    for (const auto& [from, tune] : lastTunes) {
        if (from == folder) return tune;
    }
    return "";
}

void PlayerState::SetLastTune(const std::string& folder, const std::string& tune) {
    // A newline or tab would break the line format when the file is read back, so such values are
    // dropped without a word.
    if (!Storable(folder) || !Storable(tune)) return;
    // The folder's old entry is removed first, so the new one is its only entry and it moves to
    // the end, the most recent place.
    lastTunes.erase(std::remove_if(lastTunes.begin(), lastTunes.end(),
                                   [&](const auto& entry) { return entry.first == folder; }),
                    lastTunes.end());
    lastTunes.emplace_back(folder, tune);
    // After the push the list can be at most one over the cap. For example, 100 entries plus a new
    // folder make 101, and the front one, the oldest, goes.
    if (lastTunes.size() > kMostFolders) lastTunes.erase(lastTunes.begin());
}

std::string StatePath() {
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    if (stateHome != nullptr && stateHome[0] == '/') return std::string(stateHome) + "/quadwave/state";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/quadwave/state";
    return "";
}

StateRead ReadState(const std::string& path, PlayerState& state, std::string& why) {
    struct stat info {};
    // Only a file that does not exist counts as Missing. Any other failure of stat goes on to the
    // read, and a failed read gives Damaged.
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return StateRead::Missing;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, kLargestFile, bytes, why)) return StateRead::Damaged;
    const std::string text(bytes.begin(), bytes.end());
    if (text.find('\0') != std::string::npos) {
        why = "not a state file";
        return StateRead::Damaged;
    }
    std::istringstream lines(text);
    std::string line;
    // The file is parsed into `read`, not into `state`. A damaged file therefore changes nothing.
    // A good file replaces `state` whole: a setting it lacks takes PlayerState's default, not the
    // caller's value.
    PlayerState read;
    if (!std::getline(lines, line) || line != kHeader) {
        why = "not a state file";
        return StateRead::Damaged;
    }
    for (int number = 2; std::getline(lines, line); ++number) {
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        // An unknown key leaves `good` false and makes the file Damaged. This includes an empty
        // line, whose key is "".
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        int64_t setting = 0;
        bool good = false;
        if (key == "volume") {
            good = ReadSetting(value, kMaxVolume, setting);
            read.volume = int(setting);
        } else if (key == "hifi") {
            good = ReadSetting(value, 1, setting);
            read.hifi = setting == 1;
        } else if (key == "separation") {
            good = ReadSetting(value, kMaxSeparation, setting);
            read.separation = int(setting);
        } else if (key == "tune") {
            const size_t tab = value.find('\t');
            // The first tab splits the value. It may be neither first nor last, so that neither
            // the folder nor the tune is empty. A tune holding a further tab passes here, but
            // SetLastTune then drops it. A repeated folder keeps its last line.
            good = tab != std::string::npos && tab > 0 && tab + 1 < value.size();
            if (good) read.SetLastTune(value.substr(0, tab), value.substr(tab + 1));
        }
        if (!good) {
            why = "line " + std::to_string(number) + " is not a setting";
            return StateRead::Damaged;
        }
    }
    state = read;
    return StateRead::Read;
}

bool WriteState(const std::string& path, const PlayerState& state, std::string& why) {
    if (!MakeFolders(path, why)) return false;
    // The values are written as they stand, with no range check. A volume outside 0..64 would make
    // the next read Damaged.
    std::string text = std::string(kHeader) + "\n";
    text += "volume " + std::to_string(state.volume) + "\n";
    text += std::string("hifi ") + (state.hifi ? "1" : "0") + "\n";
    text += "separation " + std::to_string(state.separation) + "\n";
    for (const auto& [folder, tune] : state.lastTunes) text += "tune " + folder + "\t" + tune + "\n";

    const std::string fresh = path + ".new";
    // O_TRUNC clears whatever an earlier failed write left in the .new file.
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        why = fresh + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    // write may take only part of the text, so the loop goes on from where it stopped. EINTR is
    // tried again; 0 or any other error leaves `written` short.
    while (written < text.size()) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        written += size_t(count);
    }
    const bool flushed = written == text.size() && fsync(fd) == 0;
    // errno is saved before close can change it, so `why` tells of the failed write or fsync.
    const int error = errno;
    close(fd);
    // rename puts the new file in place at once, so a reader sees either the old file or the new
    // one, whole. On any failure the .new file is removed.
    if (!flushed || rename(fresh.c_str(), path.c_str()) != 0) {
        why = path + ": " + std::strerror(flushed ? errno : error);
        unlink(fresh.c_str());
        return false;
    }
    return true;
}
