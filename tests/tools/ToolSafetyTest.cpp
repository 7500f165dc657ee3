// The three tools never harm a file that is not their output. Each is given outputs
// that are its input under another name, devices, links to a descriptor and places
// where every write fails: the input keeps its bytes, every node keeps its type, no
// file of the user's is touched, no temporary file is left, and the status and the
// one line on stderr say what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/library/TempTree.h"

namespace {

namespace fs = std::filesystem;

const std::string kModule = std::string(QW_SOURCE_DIR) + "/modules/first-light.mod";
const std::string kTuneText = std::string(QW_SOURCE_DIR) + "/tests/tools/tunes/v3.tune";

// The node type of `path` itself, a link not followed; 0 when there is none.
mode_t TypeOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Every regular file below the tree, by name relative to its root, with its bytes.
std::map<std::string, std::string> Files(const TempTree& tree) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tree.root)) {
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        files[fs::relative(entry.path(), tree.root).string()] = TempTree::Read(entry.path().string());
    }
    return files;
}

// Runs `command` in the tree's root through the shell, stderr to "err"; the exit
// status, -1 when it did not exit.
int RunIn(const TempTree& tree, const std::string& command) {
    const int status = std::system(("cd '" + tree.root + "' && " + command + " 2> err").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Tool {
    const char* name;
    const char* binary;     // in the build's bin folder
    const char* input;      // the file it reads, in the run's tree
    const char* extension;  // what its output names end in
    const char* arguments;  // its command line, with OUT where the output goes
};

const Tool kTools[] = {
    {"render", "quadwave-render", "tune.mod", "", "--raw --blocks 3 tune.mod -o OUT"},
    {"tune", "quadwave-tune", "tune.tune", "", "build tune.tune -o OUT"},
    // The screen reads the tune files its menu lists, here the one in modules/.
    {"shot", "quadwave-shot", "modules/tune.png", ".png", "--frames 1 -o OUT"},
};

void PrintTo(const Tool& tool, std::ostream* out) { *out << tool.name; }

// Puts each tool's input in the tree.
void FillTree(const TempTree& tree) {
    fs::create_directory(tree.root + "/modules");
    fs::copy_file(kModule, tree.root + "/tune.mod");
    fs::copy_file(kModule, tree.root + "/modules/tune.png");
    fs::copy_file(kTuneText, tree.root + "/tune.tune");
}

struct OutputCase {
    const char* name;
    // Makes what the output names, in the tree, and gives the output as written.
    std::function<std::string(TempTree& tree, const Tool& tool)> make;
    const char* stdoutTo;  // where the tool's standard output goes
    int status;            // the tool's exit status
    mode_t type;           // what the output's name is afterwards
    const char* says;      // part of the one line on stderr; "" for none
    bool throughStdout;    // the output's bytes are what standard output received
};

std::string Link(TempTree& tree, const std::string& name, const std::string& target) {
    tree.Link(name, target);
    return name;
}

// Needs root: the cases that make one are skipped for anyone else.
std::string Device(const TempTree& tree, const std::string& name, unsigned minor) {
    EXPECT_EQ(mknod((tree.root + "/" + name).c_str(), S_IFCHR | 0666, makedev(1, minor)), 0) << name;
    return name;
}

constexpr unsigned kNullMinor = 3;  // /dev/null is character device 1:3
constexpr unsigned kFullMinor = 7;  // /dev/full is 1:7

const OutputCase kOutputCases[] = {
    {"the same path", [](TempTree&, const Tool& t) { return std::string(t.input); }, "captured", 2, S_IFREG,
     "is the ", false},
    {"a ./ path", [](TempTree&, const Tool& t) { return "./" + std::string(t.input); }, "captured", 2, S_IFREG,
     "is the ", false},
    {"a symlink to the input",
     [](TempTree& f, const Tool& t) { return Link(f, std::string("link") + t.extension, t.input); }, "captured",
     2, S_IFLNK, "is the ", false},
    {"a hard link to the input",
     [](TempTree& f, const Tool& t) {
         const std::string name = std::string("hard") + t.extension;
         EXPECT_EQ(link((f.root + "/" + t.input).c_str(), (f.root + "/" + name).c_str()), 0);
         return name;
     },
     "captured", 2, S_IFREG, "is the ", false},
    {"a symlink to fd 1, stdout to a file",
     [](TempTree& f, const Tool& t) { return Link(f, std::string("stdout") + t.extension, "/proc/self/fd/1"); },
     "captured", 0, S_IFLNK, "", true},
    {"a symlink to fd 1, stdout to /dev/full",
     [](TempTree& f, const Tool& t) { return Link(f, std::string("stdout") + t.extension, "/proc/self/fd/1"); },
     "/dev/full", 1, S_IFLNK, "cannot write: No space left on device", false},
    {"an existing OUT.tmp",
     [](TempTree& f, const Tool& t) {
         const std::string name = std::string("out") + t.extension;
         std::ofstream(f.root + "/" + name + ".tmp") << "a file of the user's\n";
         return name;
     },
     "captured", 0, S_IFREG, "", false},
    {"a full device",
     [](TempTree& f, const Tool& t) { return Link(f, std::string("devfull") + t.extension, "/dev/full"); },
     "captured", 1, S_IFLNK, "cannot write: No space left on device", false},
};

// Outputs that are device nodes of their own, which only root can make.
const OutputCase kDeviceCases[] = {
    {"a copy of the /dev/null node",
     [](TempTree& f, const Tool& t) { return Device(f, std::string("null") + t.extension, kNullMinor); },
     "captured", 0, S_IFCHR, "", false},
    {"a copy of the /dev/full node",
     [](TempTree& f, const Tool& t) { return Device(f, std::string("full") + t.extension, kFullMinor); },
     "captured", 1, S_IFCHR, "cannot write: No space left on device", false},
};

class ToolOutput : public testing::TestWithParam<Tool> {
protected:
    void SetUp() override {
        binary = std::string(QW_BIN_DIR) + "/" + GetParam().binary;
        if (!fs::exists(binary)) GTEST_SKIP() << binary << " is not built here";
#ifndef QW_RUNS_TOOLS
        GTEST_SKIP() << "the tools do not run on this machine";
#endif
    }

    // Runs the tool with the output `c` makes, in a tree of its own, and checks
    // what became of every file and node.
    void Check(const OutputCase& c) {
        const Tool& tool = GetParam();
        SCOPED_TRACE(c.name);
        TempTree tree;
        FillTree(tree);
        const std::string output = c.make(tree, tool);
        const std::string outputPath = tree.root + "/" + output;
        const mode_t typeBefore = TypeOf(outputPath);
        const auto before = Files(tree);

        std::string command = "'" + binary + "' " + tool.arguments + " > " + c.stdoutTo;
        command.replace(command.find("OUT"), 3, "'" + output + "'");
        EXPECT_EQ(RunIn(tree, command), c.status);

        const std::string err = TempTree::Read(tree.root + "/err");
        if (c.status == 0) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(err.rfind(std::string(tool.binary) + ": ", 0), 0u) << err;
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        }
        EXPECT_EQ(TypeOf(outputPath), c.type);
        if (typeBefore != 0) {
            EXPECT_EQ(TypeOf(outputPath), typeBefore) << "the output's node was replaced";
        }
        EXPECT_EQ(TypeOf("/dev/full"), mode_t(S_IFCHR));

        // Every file that was there keeps its bytes (the output itself aside), and
        // the only new ones are the output and what the shell made.
        auto after = Files(tree);
        if (c.status == 0 && c.type == S_IFREG) {
            EXPECT_FALSE(after[output].empty());
            after.erase(output);
        }
        if (c.throughStdout) {
            EXPECT_FALSE(after["captured"].empty()) << "nothing reached standard output";
        }
        after.erase("captured");
        after.erase("err");
        EXPECT_EQ(after, before);
    }

    std::string binary;  // the tool's path
};

TEST_P(ToolOutput, HarmsNothingButItsOutput) {
    for (const OutputCase& c : kOutputCases) Check(c);
}

TEST_P(ToolOutput, HarmsNothingWhenItsOutputIsADeviceNode) {
    if (geteuid() != 0) GTEST_SKIP() << "only root makes device nodes";
    for (const OutputCase& c : kDeviceCases) Check(c);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolOutput, testing::ValuesIn(kTools),
                         [](const testing::TestParamInfo<Tool>& info) { return std::string(info.param.name); });

#ifdef QW_RUNS_TOOLS
// dump writes to standard output only: a failure there, or a standard output that is
// the module itself, is an error, and the module keeps its bytes.
TEST(ToolOutput, DumpChecksItsStandardOutput) {
    const struct {
        const char* redirect;  // standard output of the run
        int status;
        const char* says;      // part of the line on stderr; "" for none
    } cases[] = {
        {"> captured", 0, ""},
        {"> /dev/full", 1, "quadwave-tune: standard output: cannot write: No space left on device"},
        {">&-", 1, "quadwave-tune: standard output: cannot write: Bad file descriptor"},
        {">> tune.mod", 1, "quadwave-tune: standard output: is tune.mod"},
    };
    const std::string tool = std::string(QW_BIN_DIR) + "/quadwave-tune";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirect);
        TempTree tree;
        FillTree(tree);
        EXPECT_EQ(RunIn(tree, "'" + tool + "' dump tune.mod " + c.redirect), c.status);
        const std::string err = TempTree::Read(tree.root + "/err");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(TempTree::Read(tree.root + "/tune.mod"), TempTree::Read(kModule));
        if (c.status == 0) {
            EXPECT_EQ(TempTree::Read(tree.root + "/captured").rfind("title ", 0), 0u);
        }
    }
    TempTree tree;
    EXPECT_EQ(RunIn(tree, "'" + tool + "' --help > /dev/full"), 1);
}

// build reads WAV files the text names; none of them may become the module.
TEST(ToolOutput, BuildRefusesToOverwriteAWavItReads) {
    TempTree tree;
    // 8-bit mono PCM, two samples.
    const std::string wav("RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\x02\0\0\0\x80\xff",
                          46);
    std::ofstream(tree.root + "/sound.wav", std::ios::binary) << wav;
    std::ofstream(tree.root + "/tune.tune") << "sample 1\n  wav sound.wav\nposition 1 | 1 | 1 | 1\ntrack 1\n  C-3 1\n";
    tree.Link("alias.mod", "sound.wav");
    const std::string tool = std::string(QW_BIN_DIR) + "/quadwave-tune";
    for (const char* output : {"sound.wav", "./sound.wav", "alias.mod"}) {
        EXPECT_EQ(RunIn(tree, "'" + tool + "' build tune.tune -o " + output), 2) << output;
        const std::string err = TempTree::Read(tree.root + "/err");
        EXPECT_NE(err.find("is the WAV file"), std::string::npos) << err;
        EXPECT_EQ(TempTree::Read(tree.root + "/sound.wav"), wav);
    }
    EXPECT_EQ(TypeOf(tree.root + "/alias.mod"), mode_t(S_IFLNK));
    EXPECT_EQ(RunIn(tree, "'" + tool + "' build tune.tune -o tune.mod"), 0) << TempTree::Read(tree.root + "/err");
}

// Ended by a signal while it writes, a tool removes its temporary file and leaves
// the output as it was.
TEST(ToolOutput, AnEndingSignalRemovesTheTemporary) {
    TempTree tree;
    FillTree(tree);
    std::ofstream(tree.root + "/out.raw") << "an earlier render\n";
    const std::string tool = std::string(QW_BIN_DIR) + "/quadwave-render";
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(tree.root.c_str()) != 0) _exit(126);
            std::signal(signal, SIG_DFL);  // not ignored, as it may be in a background job
            execl(tool.c_str(), tool.c_str(), "--raw", "--blocks", "2000000", "-o", "out.raw", "tune.mod",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once the temporary file is there, the tool is writing it.
        bool writing = false;
        for (int wait = 0; wait < 2000 && !writing; ++wait) {
            for (const auto& entry : fs::directory_iterator(tree.root)) {
                writing = writing || entry.path().filename().string().rfind(".out.raw.", 0) == 0;
            }
            if (!writing) usleep(5000);
        }
        EXPECT_TRUE(writing) << "no temporary file appeared";
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tree.root)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, std::vector<std::string>({"modules", "out.raw", "tune.mod", "tune.tune"})) << signal;
        EXPECT_EQ(TempTree::Read(tree.root + "/out.raw"), "an earlier render\n");
    }
}

// Names and values from the command line reach the messages with their control
// bytes shown as \xNN, never raw.
TEST(ToolMessages, ShowControlBytesEscaped) {
    const std::string esc = "\x1b[31m";
    const std::string cases[] = {
        "quadwave-render --blocks 1 '" + esc + ".mod'",
        "quadwave-render --volume '" + esc + "' tune.mod",
        "quadwave-render --raw --blocks 1 -o '" + esc + "/x.raw' tune.mod",
        "quadwave-tune build '" + esc + ".tune' -o x.mod",
        "quadwave-tune build tune.tune -o '" + esc + "/x.mod'",
        "quadwave-tune dump '" + esc + "'",
        "quadwave-shot --frames 1 -o '" + esc + "/x.png'",
        "quadwave-shot --seed '" + esc + "' -o x.png",
        "quadwave-shot -o x.png '" + esc + ".mod'",
        "quadwave-play '" + esc + ".mod'",
        "quadwave-play --start '" + esc + "' tune.mod",
    };
    for (const std::string& command : cases) {
        const std::string binary = std::string(QW_BIN_DIR) + "/" + command.substr(0, command.find(' '));
        if (!fs::exists(binary)) continue;
        TempTree tree;
        FillTree(tree);
        EXPECT_NE(RunIn(tree, "'" + std::string(QW_BIN_DIR) + "'/" + command + " > captured"), 0) << command;
        const std::string err = TempTree::Read(tree.root + "/err");
        EXPECT_NE(err.find("\\x1b[31m"), std::string::npos) << err;
        for (size_t i = 0; i + 1 < err.size(); ++i) {
            ASSERT_GE(uint8_t(err[i]), 0x20) << "a control byte at " << i << " of: " << err;
        }
    }
}
#endif

}  // namespace
