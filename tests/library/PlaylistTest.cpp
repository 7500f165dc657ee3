/*
 * Tests the playlist helpers. They read the entries of an M3U text, tell playlists by file name,
 * and resolve an entry against the playlist's own folder.
 */
#include "library/Playlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EntriesCase {
    const char* what;
    std::string text;
    std::vector<std::string> entries;
};

TEST(PlaylistTest, EntriesOfATable) {
    using V = std::vector<std::string>;
    // One leading byte order mark is dropped and a CR before LF is cut. Lines starting with # and
    // blank lines are skipped, and everything else in a line is kept as written.
    const EntriesCase cases[] = {
        {"empty", "", V{}},
        {"one line without an end", "a.mod", V{"a.mod"}},
        {"LF", "a.mod\nb.mod\n", V{"a.mod", "b.mod"}},
        {"CR LF", "a.mod\r\nb.mod\r\n", V{"a.mod", "b.mod"}},
        {"CR LF, the last line without an end", "a.mod\r\nb.mod", V{"a.mod", "b.mod"}},
        {"a byte order mark", "\xef\xbb\xbf" "a.mod\n", V{"a.mod"}},
        {"only a byte order mark", "\xef\xbb\xbf", V{}},
        {"a mark later is part of a name", "a.mod\n\xef\xbb\xbf" "b.mod\n", V{"a.mod", "\xef\xbb\xbf" "b.mod"}},
        {"comments and directives", "#EXTM3U\n#EXTINF:12,Title\na.mod\n# b.mod\n", V{"a.mod"}},
        {"empty and blank lines", "\n\r\n  \t\na.mod\n\n", V{"a.mod"}},
        {"UTF-8 and spaces kept", "Mus\xc3\xa9" "e/caf\xc3\xa9 1.mod\n", V{"Mus\xc3\xa9" "e/caf\xc3\xa9 1.mod"}},
        {"a # inside a name", "a#1.mod\n", V{"a#1.mod"}},
        {"absolute and relative", "/m/a.mod\n../b.mod\n", V{"/m/a.mod", "../b.mod"}},
    };
    for (const EntriesCase& c : cases) {
        EXPECT_EQ(PlaylistEntries(c.text), c.entries) << c.what;
    }
}

TEST(PlaylistTest, PlaylistsByTheirExtension) {
    // Only .m3u and .m3u8 count, in any letter case; a bare "m3u" has no extension.
    for (const char* name : {"a.m3u", "a.m3u8", "dir/A.M3U", "x.M3u8"}) EXPECT_TRUE(IsPlaylistName(name)) << name;
    for (const char* name : {"a.mod", "m3u", "a.m3u.mod", "a.m3u9", "a.pls", ""}) {
        EXPECT_FALSE(IsPlaylistName(name)) << name;
    }
}

TEST(PlaylistTest, EntriesLeadFromThePlaylistsFolder) {
    // A relative entry is joined to the playlist's folder without normalizing, an absolute one
    // stands as is, and a playlist with no folder leaves the entry unchanged.
    EXPECT_EQ(PlaylistEntryPath("lists/all.m3u", "a.mod"), "lists/a.mod");
    EXPECT_EQ(PlaylistEntryPath("lists/all.m3u", "../m/a.mod"), "lists/../m/a.mod");
    EXPECT_EQ(PlaylistEntryPath("/lists/all.m3u", "/m/a.mod"), "/m/a.mod");
    EXPECT_EQ(PlaylistEntryPath("all.m3u", "m/a.mod"), "m/a.mod");
}

}  // namespace
