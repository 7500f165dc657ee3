/*
 * Tests the player's saved state. A write then a read gives back the volume, hifi, separation and
 * last tunes. Reading a missing, malformed or non-regular file reports which it was and leaves the
 * state untouched. StatePath is built from XDG_STATE_HOME or HOME. Each test works in its own
 * TempTree, which is removed when the test ends.
 */
#include "library/PlayerState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/library/TempTree.h"

namespace {

// Bytes of a string, for files written through TempTree::File.
std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(PlayerState, WhatIsWrittenIsReadBackAndNothingIsLeftBeside) {
    TempTree tree;
    // The folders deep/er don't exist yet, so a good write must create them.
    const std::string path = tree.root + "/deep/er/state";
    PlayerState state;
    state.volume = 32;
    state.hifi = true;
    state.separation = 70;
    // Setting a folder again replaces its tune and moves it to the end, so after these calls
    // lastTunes holds b and then a.
    state.SetLastTune("/music/a", "/music/a/one.mod");
    state.SetLastTune("/music/b", "/music/b/two.mod");
    state.SetLastTune("/music/a", "/music/a/three.mod");
    state.SetLastTune("/music/c\td", "/x.mod");  // a name the file cannot hold is not kept
    std::string why;
    ASSERT_TRUE(WriteState(path, state, why)) << why;
    PlayerState read;
    ASSERT_EQ(ReadState(path, read, why), StateRead::Read) << why;
    EXPECT_EQ(read.volume, 32);
    EXPECT_TRUE(read.hifi);
    EXPECT_EQ(read.separation, 70);
    EXPECT_EQ(read.LastTune("/music/a"), "/music/a/three.mod");
    EXPECT_EQ(read.LastTune("/music/b"), "/music/b/two.mod");
    EXPECT_EQ(read.lastTunes.size(), 2u);
    EXPECT_EQ(read.lastTunes.back().first, "/music/a") << "the most recent last";
    // No file named path + ".new" may be left beside the state after a good write.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(PlayerState, AMissingOrDamagedFileLeavesTheStateAlone) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        StateRead read;
    } cases[] = {
        {"good", Text("quadwave-state 1\nvolume 8\n"), StateRead::Read},
        {"no header", Text("volume 8\n"), StateRead::Damaged},
        {"a volume out of range", Text("quadwave-state 1\nvolume 65\n"), StateRead::Damaged},
        {"an unknown line", Text("quadwave-state 1\ncolour red\n"), StateRead::Damaged},
        {"a tune without its folder", Text("quadwave-state 1\ntune /a.mod\n"), StateRead::Damaged},
        {"random bytes", {0x9f, 0x00, 0x12, 0xff, 0x0a, 0x41}, StateRead::Damaged},
        {"empty", {}, StateRead::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        tree.File("state", c.bytes);
        PlayerState state;
        state.volume = 20;
        std::string why;
        EXPECT_EQ(ReadState(tree.root + "/state", state, why), c.read);
        // Only a good read changes the state: volume 8 from the file replaces 20, and every
        // damaged case leaves 20.
        EXPECT_EQ(state.volume, c.read == StateRead::Read ? 8 : 20);
        if (c.read == StateRead::Damaged) {
            EXPECT_FALSE(why.empty());
        }
    }
    TempTree tree;
    PlayerState state;
    std::string why;
    // A path that doesn't exist is Missing, but a directory at that path counts as Damaged.
    EXPECT_EQ(ReadState(tree.root + "/none", state, why), StateRead::Missing);
    tree.Dir("folder");
    EXPECT_EQ(ReadState(tree.root + "/folder", state, why), StateRead::Damaged);
}

TEST(PlayerState, ThePathFollowsTheBaseDirectories) {
    // A relative XDG_STATE_HOME is passed over in favour of HOME, and with neither set the path is
    // empty.
    struct Case {
        const char* stateHome;  // null: unset
        const char* home;
        const char* path;
    } cases[] = {
        {"/st", "/h", "/st/quadwave/state"},
        {nullptr, "/h", "/h/.local/state/quadwave/state"},
        {"relative", "/h", "/h/.local/state/quadwave/state"},
        {nullptr, nullptr, ""},
    };
    // HOME is saved and put back after the cases, because StatePath reads the process environment;
    // XDG_STATE_HOME is left unset.
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome != nullptr ? savedHome : "";
    for (const Case& c : cases) {
        c.stateHome ? setenv("XDG_STATE_HOME", c.stateHome, 1) : unsetenv("XDG_STATE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(StatePath(), c.path);
    }
    unsetenv("XDG_STATE_HOME");
    if (savedHome != nullptr) setenv("HOME", home.c_str(), 1);
}

}  // namespace
