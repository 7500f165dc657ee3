/*
 * Tests ReadPlayerArguments against a temporary tree with two tagged tunes and a plain text file:
 * each case gives arguments after the program name, with a leading "@" replaced by the tree's
 * root, and expects a command, a one-line message only for mistakes, and for accepted runs the
 * options, folder, files and notes it records.
 */
#include "app/PlayerArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/library/TempTree.h"
#include "tests/support/TestTune.h"

namespace {

struct ArgumentsCase {
    std::vector<std::string> args;  // after the program's name; "@" stands for the temporary tree
    PlayerCommand command;
    const char* message;  // part of the message for Bad and Missing
};

class PlayerArgumentsTest : public ::testing::Test {
protected:
    // a.mod and b.mod get TaggedFile contents; notes.txt is the file the cases expect to be
    // refused as no tune.
    PlayerArgumentsTest() {
        tree.File("mods/a.mod", TaggedFile());
        tree.File("mods/b.mod", TaggedFile());
        tree.File("notes.txt");
    }
    PlayerCommand Read(std::vector<std::string> args, PlayerArguments& arguments, std::string& message) {
        args.insert(args.begin(), "quadwave");
        // argv points into the copied args, which stays alive and unresized until the call
        // returns; the trailing null matches a real argv and is left out of argc.
        std::vector<char*> argv;
        for (std::string& arg : args) {
            // rfind with start 0 matches only at the front, so only a leading @ is replaced.
            if (arg.rfind("@", 0) == 0) arg = tree.root + arg.substr(1);
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        return ReadPlayerArguments(int(argv.size() - 1), argv.data(), arguments, message);
    }
    TempTree tree;
};

TEST_F(PlayerArgumentsTest, CommandsAndTheirMessages) {
    // Help wins even after another option, "--scale=4" is accepted in its joined form, a value
    // outside its range names the range, and a folder given with a file is refused.
    const ArgumentsCase cases[] = {
        {{}, PlayerCommand::Play, ""},
        {{"--help"}, PlayerCommand::Help, ""},
        {{"--version"}, PlayerCommand::Version, ""},
        {{"--fullscreen", "--help"}, PlayerCommand::Help, ""},
        {{"--loud"}, PlayerCommand::Bad, "--loud"},
        {{"-x"}, PlayerCommand::Bad, "-x"},
        {{"--scale"}, PlayerCommand::Bad, "--scale"},
        {{"--scale", "0"}, PlayerCommand::Bad, "--scale 0: not 1 to 8"},
        {{"--scale", "9"}, PlayerCommand::Bad, "1 to 8"},
        {{"-h"}, PlayerCommand::Help, ""},
        {{"--scale", "2x"}, PlayerCommand::Bad, "2x"},
        {{"--scale=4"}, PlayerCommand::Play, ""},
        {{"--hifi", "--separation", "70"}, PlayerCommand::Play, ""},
        {{"--separation", "101"}, PlayerCommand::Bad, "--separation 101: not 0 to 100"},
        {{"--separation", "-1"}, PlayerCommand::Bad, "not 0 to 100"},
        {{"@/mods", "@/mods/a.mod"}, PlayerCommand::Bad, "give one folder, or tune files"},
        {{"@/missing"}, PlayerCommand::Missing, "missing: No such file or directory"},
        {{"@/mods/a.mod", "@/nothing.mod"}, PlayerCommand::Missing, "nothing.mod"},
        {{"@/notes.txt"}, PlayerCommand::Missing, "no tunes to play"},
    };
    for (const ArgumentsCase& c : cases) {
        PlayerArguments arguments;
        std::string message;
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(Read(c.args, arguments, message), c.command);
        // Only a mistake comes with a message.
        if (*c.message == '\0') {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST_F(PlayerArgumentsTest, OptionsAndAFolder) {
    PlayerArguments arguments;
    std::string message;
    ASSERT_EQ(Read({"--fullscreen", "--scale", "2", "@/mods//", "--hifi", "--separation=0"}, arguments, message),
              PlayerCommand::Play);
    EXPECT_TRUE(arguments.fullScreen);
    EXPECT_EQ(arguments.scale, 2);
    EXPECT_TRUE(arguments.hifi);
    EXPECT_EQ(arguments.separation, 0);
    // Trailing slashes of the folder are dropped.
    EXPECT_EQ(arguments.tunes.folder, tree.root + "/mods");
    EXPECT_TRUE(arguments.tunes.files.empty());
}

TEST_F(PlayerArgumentsTest, FilesInTheirOrder) {
    PlayerArguments arguments;
    std::string message;
    // "--" itself adds no file, and b.mod given twice stays in the list twice.
    ASSERT_EQ(Read({"@/mods/b.mod", "@/notes.txt", "@/mods/a.mod", "--", "@/mods/b.mod"}, arguments, message),
              PlayerCommand::Play);
    // A file that is no tune is left out, with a line to say so.
    EXPECT_EQ(arguments.tunes.notes, (std::vector<std::string>{tree.root + "/notes.txt: not a tune"}));
    EXPECT_EQ(arguments.tunes.files,
              (std::vector<std::string>{tree.root + "/mods/b.mod", tree.root + "/mods/a.mod", tree.root + "/mods/b.mod"}));
    EXPECT_EQ(arguments.tunes.folder, "");
    EXPECT_FALSE(arguments.fullScreen);
    // Without options, scale stays 0, hi-fi off and separation 100.
    EXPECT_EQ(arguments.scale, 0);
    EXPECT_FALSE(arguments.hifi);
    EXPECT_EQ(arguments.separation, 100);
}

}  // namespace
