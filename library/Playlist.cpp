/*
 * Recognises playlists by their name, splits a playlist's text into the file names it lists, and
 * resolves each name against the playlist's own path. The three functions do not call one another;
 * a caller chains them.
 */
#include "library/Playlist.h"

#include <cctype>

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

bool EndsWithoutCase(const std::string& text, std::string_view end) {
    if (text.size() < end.size()) return false;
    for (size_t k = 0; k < end.size(); ++k) {
        const unsigned char got = static_cast<unsigned char>(text[text.size() - end.size() + k]);
        // Only the text's bytes are lowered, so `end` must be given in lower case. Then ".M3U" and
        // ".m3u" both match ".m3u".
        if (std::tolower(got) != end[k]) return false;
    }
    return true;
}

bool Blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

bool IsPlaylistName(const std::string& path) { return EndsWithoutCase(path, ".m3u") || EndsWithoutCase(path, ".m3u8"); }

std::vector<std::string> PlaylistEntries(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> entries;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is taken whole, and the whole rest of the text is
        // consumed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank is true for an empty line, so front() is only reached on a line with a character.
        if (Blank(line) || line.front() == '#') continue;
        entries.emplace_back(line);
    }
    return entries;
}

std::string PlaylistEntryPath(const std::string& playlist, const std::string& entry) {
    // For example, "/music/list.m3u" with "a.mod" gives "/music/a.mod". A playlist path without a
    // slash leaves the entry relative to the current folder.
    if (entry.front() == '/') return entry;
    const size_t slash = playlist.rfind('/');
    if (slash == std::string::npos) return entry;
    return playlist.substr(0, slash + 1) + entry;
}
