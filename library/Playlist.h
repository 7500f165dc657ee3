#pragma once
#include <string>
#include <string_view>
#include <vector>

// Playlists as other players write them: .m3u and .m3u8 files, one file name a
// line, relative names taken from the playlist's folder.

// True when `path` names a playlist by its extension: .m3u or .m3u8, in any case.
bool IsPlaylistName(const std::string& path);

// The file names a playlist's text lists, in order and as written: a UTF-8 byte
// order mark at the start is dropped, lines end with LF or CR LF, and empty lines,
// lines of blanks and "#" lines (comments and the extended format's directives)
// are skipped.
std::vector<std::string> PlaylistEntries(std::string_view text);

// Where an entry of the playlist at `playlist` leads: an absolute name as it is, a
// relative one below the playlist's folder.
std::string PlaylistEntryPath(const std::string& playlist, const std::string& entry);
