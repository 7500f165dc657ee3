/*
 * Tests ReadTuneArguments, which turns command-line names into the tune files to play. A name that
 * is not a tune, whether given directly or listed in a playlist, adds a note and is skipped. The
 * result is Missing when nothing is left to play or a named playlist cannot be opened.
 */
#include "library/TuneArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/library/TempTree.h"

// The layout tag is the caller's business; here a tune is any file that starts
// with "TUNE".
namespace {

// Receives the first bytes of a file and their count; fewer than four bytes is never a tune.
bool StartsWithTune(const uint8_t* head, size_t size) {
    return size >= 4 && std::string(reinterpret_cast<const char*>(head), 4) == "TUNE";
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class TuneArgumentsTest : public ::testing::Test {
protected:
    TuneArgumentsTest() {
        tree.File("m/a.mod", Bytes("TUNE a"));
        tree.File("m/b.mod", Bytes("TUNE b"));
        tree.File("m/notes.txt", Bytes("hello"));
        // A FIFO named like a tune is still reported as not a tune.
        tree.Fifo("m/pipe.mod");
    }
    TuneArgumentsResult Read(std::vector<std::string> names) {
        for (std::string& name : names) name = tree.root + "/" + name;
        // Each name is made absolute under the tree. Results pile up in tunes and message across
        // calls, so a test that reads twice resets tunes in between.
        return ReadTuneArguments(names, StartsWithTune, tunes, message);
    }
    std::string At(const std::string& path) const { return tree.root + "/" + path; }

    TempTree tree;
    TuneArguments tunes;
    std::string message;
};

TEST_F(TuneArgumentsTest, FilesThatAreNoTunesAreLeftOutWithALineEach) {
    ASSERT_EQ(Read({"m/notes.txt", "m/b.mod", "m/pipe.mod", "m/a.mod"}), TuneArgumentsResult::Good);
    EXPECT_EQ(tunes.files, (std::vector<std::string>{At("m/b.mod"), At("m/a.mod")}));
    EXPECT_EQ(tunes.notes, (std::vector<std::string>{At("m/notes.txt") + ": not a tune", At("m/pipe.mod") + ": not a tune"}));
}

TEST_F(TuneArgumentsTest, NoTuneLeftIsMissing) {
    EXPECT_EQ(Read({"m/notes.txt"}), TuneArgumentsResult::Missing);
    EXPECT_EQ(message, "no tunes to play among the names given");
    EXPECT_EQ(tunes.notes.size(), 1u);
}

TEST_F(TuneArgumentsTest, APlaylistStandsForItsTunes) {
    // Relative to the playlist's folder, with a mark, CR LF, comments and a name
    // with a control byte in it, which the note shows escaped.
    tree.File("lists/all.m3u8", Bytes("\xef\xbb\xbf#EXTM3U\r\n../m/b.mod\r\n../m/gone.mod\r\n" + At("m/a.mod") +
                                      "\r\n../m/notes.txt\r\n../m\r\n../m/a\x1b.mod\r\n"));
    ASSERT_EQ(Read({"lists/all.m3u8", "m/a.mod"}), TuneArgumentsResult::Good) << message;
    // Order follows the arguments, with a playlist's tunes in its place; a.mod comes twice, from
    // the list and given directly, so duplicates are kept.
    EXPECT_EQ(tunes.files, (std::vector<std::string>{At("lists/../m/b.mod"), At("m/a.mod"), At("m/a.mod")}));
    const std::string list = At("lists/all.m3u8") + ": ";
    // A missing entry gives the system's error text, a folder is not a tune, and the control byte
    // is escaped only in the note.
    EXPECT_EQ(tunes.notes, (std::vector<std::string>{
                               list + "../m/gone.mod: No such file or directory",
                               list + "../m/notes.txt: not a tune",
                               list + "../m: not a tune",
                               list + "../m/a\\x1b.mod: No such file or directory",
                           }));
}

TEST_F(TuneArgumentsTest, APlaylistThatCannotBeReadIsMissing) {
    tree.Dir("lists/dir.m3u");
    // gone.m3u doesn't exist, so the result is Missing even though a.mod is a tune; a directory
    // named like a playlist gives Bad instead.
    EXPECT_EQ(Read({"m/a.mod", "lists/gone.m3u"}), TuneArgumentsResult::Missing);
    EXPECT_NE(message.find("gone.m3u: No such file or directory"), std::string::npos) << message;
    tunes = TuneArguments();
    EXPECT_EQ(Read({"m/a.mod", "lists/dir.m3u"}), TuneArgumentsResult::Bad);
}

TEST_F(TuneArgumentsTest, APlaylistOfNoTunesIsMissing) {
    tree.File("lists/empty.m3u", Bytes("#EXTM3U\n"));
    EXPECT_EQ(Read({"lists/empty.m3u"}), TuneArgumentsResult::Missing);
    // A playlist with no entries adds no note.
    EXPECT_TRUE(tunes.notes.empty());
}

}  // namespace
