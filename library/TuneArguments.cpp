#include "library/TuneArguments.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "library/Playlist.h"
#include "library/Printable.h"
#include "library/WholeFile.h"

namespace {

constexpr size_t kMaxPlaylistBytes = size_t(1) << 20;  // a million bytes of names: tens of thousands of tunes
constexpr size_t kAnySize = SIZE_MAX;

// "" when the file at `path` is a tune, else why it is left out. Opened without
// blocking and checked as opened, so that a FIFO or a device never stalls it.
std::string WhyNotATune(const std::string& path, const TuneTagCheck& isTune) {
    if (path.find('\0') != std::string::npos) return "a NUL byte in the name";
    std::string why;
    const int fd = OpenRegularFile(path.c_str(), kAnySize, why);
    if (fd == -1) return why == "not a regular file" ? "not a tune" : why;
    uint8_t head[kTuneHeadBytes];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    close(fd);
    if (got < 0) return std::strerror(errno);
    return isTune(head, size_t(got)) ? "" : "not a tune";
}

// Adds the tunes of the playlist at `path`; false, with `message`, when it cannot be read.
bool AddPlaylist(const std::string& path, const TuneTagCheck& isTune, TuneArguments& tunes, std::string& message) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, kMaxPlaylistBytes, bytes, message)) {
        message = Printable(path + ": " + message);
        return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    for (const std::string& entry : PlaylistEntries(text)) {
        const std::string file = PlaylistEntryPath(path, entry);
        const std::string why = WhyNotATune(file, isTune);
        if (why.empty()) {
            tunes.files.push_back(file);
        } else {
            tunes.notes.push_back(Printable(path + ": " + entry + ": " + why));
        }
    }
    return true;
}

// A command line refused for one name: the notes on others would only bury its message.
TuneArgumentsResult Refused(TuneArguments& tunes, TuneArgumentsResult result = TuneArgumentsResult::Missing) {
    tunes.notes.clear();
    return result;
}

}  // namespace

TuneArgumentsResult ReadTuneArguments(const std::vector<std::string>& names, const TuneTagCheck& isTune,
                                      TuneArguments& tunes, std::string& message) {
    for (const std::string& name : names) {
        struct stat info;
        if (stat(name.c_str(), &info) != 0) {
            message = Printable(name + ": " + std::strerror(errno));
            return Refused(tunes);
        }
        if (S_ISDIR(info.st_mode)) {
            if (names.size() > 1) {
                message = Printable(name + " is a folder: give one folder, or tune files");
                return Refused(tunes, TuneArgumentsResult::Bad);
            }
            tunes.folder = name;
            while (tunes.folder.size() > 1 && tunes.folder.back() == '/') tunes.folder.pop_back();
            continue;
        }
        if (IsPlaylistName(name)) {
            if (!AddPlaylist(name, isTune, tunes, message)) return Refused(tunes);
            continue;
        }
        const std::string why = WhyNotATune(name, isTune);
        if (why.empty()) {
            tunes.files.push_back(name);
        } else {
            tunes.notes.push_back(Printable(name + ": " + why));
        }
    }
    if (!names.empty() && tunes.folder.empty() && tunes.files.empty()) {
        message = "no tunes to play among the names given";
        return TuneArgumentsResult::Missing;
    }
    return TuneArgumentsResult::Good;
}
