/*
 * Tests the tune command's build and dump subcommands. Most tests call TuneCommand::Run
 * in-process, collecting standard output through a print callback and standard error through a
 * stream; the last test runs the built binary through the shell. Build turns a tune text into a
 * module of layout kvxa, v2 or v3, and dump turns a module back into text that build accepts
 * again. The tests expect status 0 on success, 1 for bad input or unreadable files, and 2 for a
 * bad command line. Each error must be exactly one line, and a failed build must leave any earlier
 * output byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/tune/TuneCommand.h"

namespace {

const std::string kTunes = std::string(QW_SOURCE_DIR) + "/tests/tools/tunes";

struct Result {
    int status;        // exit status
    std::string out;   // standard output
    std::string err;   // standard error
};

// Run hands its printed text to the callback with a vector that is ignored here. Appending each
// text to `out` gathers all of standard output, and the callback always gives back an empty
// string.
Result RunTool(const std::vector<std::string>& args) {
    std::string out;
    std::ostringstream err;
    const auto print = [&out](const std::string& text, const std::vector<std::string>&) {
        out += text;
        return std::string();
    };
    int status = TuneCommand::Run(args, print, err);
    return {status, out, err.str()};
}

// The names are fixed, so every run reuses and overwrites the same paths; tests that check a file
// is absent remove it first.
std::string Temp(const std::string& name) { return testing::TempDir() + "/tune-command-" + name; }

// Only a file that opens for reading counts, so one that exists but cannot be read reports as
// absent.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Removes the old file first: overwriting by truncation makes ext4 flush it to disk.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::remove(path.c_str());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

// A module built by the command from one of the test tunes.
std::vector<uint8_t> BuiltModule(const std::string& tune, const std::string& layout) {
    // The name carries both tune and layout, so each pair gets its own file, e.g.
    // "v3.tune.v3.mod".
    std::string out = Temp(tune + "." + layout + ".mod");
    Result r = RunTool({"build", kTunes + "/" + tune, "-o", out, "--layout", layout});
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadBytes(out);
}

// True only when the sole newline is the last byte: "a\n" passes, while "", "a" and "a\nb\n" fail.
bool IsOneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

TEST(TuneCommand, MistakeInTheTextNamesFileAndLineAndWritesNothing) {
    std::string source = Temp("bad.tune"), out = Temp("bad.mod");
    std::ofstream(source) << "title \"x\"\nposition 1 | 1 | 1 | 1\ntrack 1\n  Q-3\n";
    // Removed first so a file left by an earlier run cannot satisfy or spoil the absence checks
    // below.
    std::remove(out.c_str());
    Result r = RunTool({"build", source, "-o", out});
    EXPECT_EQ(r.status, 1);
    // rfind at 0 is a starts-with test; the bad note Q-3 is on the text's fourth line, so the
    // message must begin with "SOURCE:4: ".
    EXPECT_EQ(r.err.rfind(source + ":4: ", 0), 0u) << r.err;
    EXPECT_TRUE(IsOneLine(r.err)) << r.err;
    EXPECT_FALSE(Exists(out));
    EXPECT_FALSE(Exists(out + ".tmp"));
}

TEST(TuneCommand, FailedBuildLeavesAnEarlierOutputAlone) {
    std::string out = Temp("layout.mod");
    WriteBytes(out, {1, 2, 3});
    Result r = RunTool({"build", kTunes + "/v3.tune", "-o", out, "--layout", "v2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("v3.tune:16: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(out), std::vector<uint8_t>({1, 2, 3}));
}

// Warnings go to stderr as FILE:LINE: warning: and the module is written; --strict
// makes the first of them the mistake that writes nothing.
TEST(TuneCommand, WarningsAreReportedAndStrictMakesThemMistakes) {
    const std::string source = Temp("warned.tune"), out = Temp("warned.mod");
    std::ofstream(source) << "position 1 | 1 | 1 | 1\nsample 1\n  volume 80\ntrack 1\n  C-3 1 vol 50\n";
    std::remove(out.c_str());
    Result r = RunTool({"build", source, "-o", out});
    EXPECT_EQ(r.status, 0) << r.err;
    // Both warnings appear in line order, and status 0 means the module was still written.
    EXPECT_EQ(r.err, source + ":3: warning: volume 80 plays as 64, the loudest a voice plays\n" + source +
                         ":5: warning: vol 50 sets volume 80, above 64 (vol 40), the loudest a voice plays\n");
    const std::vector<uint8_t> built = ReadBytes(out);
    EXPECT_FALSE(built.empty());

    // With --strict only the first warning is reported, without "warning:" and with the strict
    // suffix, and the three bytes stay.
    WriteBytes(out, {1, 2, 3});
    r = RunTool({"build", "--strict", source, "-o", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, source + ":3: volume 80 plays as 64, the loudest a voice plays (a mistake with --strict)\n");
    EXPECT_EQ(ReadBytes(out), std::vector<uint8_t>({1, 2, 3}));
    // dump does not take --strict, so this is a command-line error with status 2.
    EXPECT_EQ(RunTool({"dump", out, "--strict"}).status, 2);
}

TEST(TuneCommand, BadCommandLinesGetUsage) {
    // Every case is a usage error: no or unknown subcommand, a missing source or output, an empty
    // output or layout, an unknown layout, two sources, an unknown option, and dump given build's
    // options.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"play"}, {"build"}, {"build", "x.tune"}, {"build", "x.tune", "-o"},
        {"build", "x.tune", "-o", "y", "--layout", "v4"}, {"build", "x.tune", "-o", "y", "--layout", ""},
        {"build", "x.tune", "-o", ""}, {"build", "x.tune", "y.tune", "-o", "y"}, {"build", "x.tune", "-x"},
        {"dump"}, {"dump", "a", "b"}, {"dump", "a", "-o", "b"}, {"dump", "a", "--layout", "v2"},
        {"--frobnicate"},
    };
    for (const auto& args : cases) {
        Result r = RunTool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(IsOneLine(r.err)) << r.err;
        EXPECT_EQ(r.err.rfind("quadwave-tune: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("; usage: quadwave-tune build"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // A missing file is a read error rather than a usage error, so the status is 1, not 2.
    Result missing = RunTool({"dump", Temp("no-such-file")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

TEST(TuneCommand, HelpDescribesBothCommandsAndEveryOption) {
    // Help is asked for alone, as -h, after build and after dump's file; each prints the full
    // usage to standard output with status 0.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"build", "--help"}, {"dump", "x.mod", "-h"}}) {
        Result r = RunTool(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_EQ(r.out.rfind("usage: quadwave-tune build SOURCE -o OUT.mod", 0), 0u) << r.out;
        for (const char* option : {"\n  -o OUT.mod ", "\n  --layout kvxa|v2|v3 ", "\n  --strict ", "\n  -h, --help "}) {
            EXPECT_NE(r.out.find(option), std::string::npos) << option;
        }
    }
}

// Options may come before or after the files, spelt --name=value too.
TEST(TuneCommand, OptionsInAnyOrder) {
    const std::string out = Temp("any-order.mod");
    // Options come before the source, with --layout in its --name=value form; the result must
    // equal a build in the usual order.
    Result r = RunTool({"build", "--layout=v2", "-o", out, kTunes + "/v2.tune"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(out), BuiltModule("v2.tune", "v2"));
}

// Paths that name no readable file of sensible size: each gets one line and status 1,
// never an abort or a read without end.
TEST(TuneCommand, PathsThatAreNoFileGetOneLine) {
    const std::string dir = testing::TempDir();
    const std::string fifo = Temp("fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> cases = {
        {"dump", dir},
        {"dump", "/dev/zero"},
        {"dump", fifo},  // a FIFO without a writer: refused at once, never waited on
        {"build", dir, "-o", Temp("from-dir.mod")},
        {"build", fifo, "-o", Temp("from-fifo.mod")},
    };
    alarm(20);  // a tool that waits fails the test instead of hanging it
    for (const auto& args : cases) {
        Result r = RunTool(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_TRUE(IsOneLine(r.err)) << r.err;
        // Each message starts with the tool name and then the path exactly as given.
        EXPECT_EQ(r.err.rfind("quadwave-tune: " + args[1] + ": ", 0), 0u) << r.err;
    }
    alarm(0);
    std::remove(fifo.c_str());
}

// Every byte count below the full size of a module of each layout is refused with a
// one-line reason; the full file is dumped.
TEST(TuneCommand, DumpRefusesEveryTruncation) {
    for (const auto& [tune, layout] : {std::pair<const char*, const char*>{"kvxa.tune", "kvxa"},
                                       {"v2.tune", "v2"}, {"v3.tune", "v3"}}) {
        std::vector<uint8_t> full = BuiltModule(tune, layout);
        // Every module must exceed 512 bytes, so the cuts below include every length up to the
        // full header and beyond it.
        ASSERT_GT(full.size(), 512u);
        std::string path = Temp(std::string("cut.") + layout);
        // Lengths run from 0 (an empty file) to one byte short of the full module.
        for (size_t count = 0; count < full.size(); ++count) {
            WriteBytes(path, std::vector<uint8_t>(full.begin(), full.begin() + count));
            Result r = RunTool({"dump", path});
            // ASSERT ends the test at the first length that is accepted, instead of reporting
            // hundreds of failures.
            ASSERT_EQ(r.status, 1) << layout << " " << count;
            ASSERT_EQ(r.err.rfind("quadwave-tune: " + path + ": ", 0), 0u) << r.err;
            ASSERT_TRUE(IsOneLine(r.err)) << r.err;
            ASSERT_TRUE(r.out.empty());
        }
        WriteBytes(path, full);
        Result r = RunTool({"dump", path});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("layout ") + layout), std::string::npos);
    }
}

TEST(TuneCommand, DumpGivesSpecificReasons) {
    std::vector<uint8_t> v3 = BuiltModule("v3.tune", "v3");
    // Copies the v3 module and overwrites bytes starting at `offset`, so each case changes one
    // spot and expects its own reason.
    auto with = [&](size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> file = v3;
        std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
        return file;
    };
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {std::vector<uint8_t>(100, 0), "shorter than the 512 bytes"},
        {with(26, {'V', '.', '4'}), "unknown layout tag"},
        {with(30, {0, 0}), "song length 0"},
        {with(30, {0xff, 0xff}), "position table"},
        {with(512, {0xff, 0xff}), "tracks"},
        {with(29, {200}), "synth tables"},
        {with(32 + 2 * 32 + 24, {0x40, 0}), "sample data"},
    };
    std::string path = Temp("reason.mod");
    for (const auto& [bytes, reason] : cases) {
        WriteBytes(path, bytes);
        Result r = RunTool({"dump", path});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
    }
}

// Random byte changes in modules of all three layouts: every file is either dumped
// (and the dump is text the reader takes apart without crashing) or refused with a
// one-line reason. The sanitizer builds catch any read outside the buffers.
TEST(TuneCommand, MangledModulesAreDumpedOrRefusedNeverCrash) {
    // A fixed seed makes every run draw the same changes, so a failing round can be reproduced.
    std::mt19937 random(12345);
    std::string path = Temp("mangled.mod"), rebuilt = Temp("mangled.rebuilt.mod"), text = Temp("mangled.tune");
    int accepted = 0, refused = 0;
    for (const auto& [tune, layout] : {std::pair<const char*, const char*>{"kvxa.tune", "kvxa"},
                                       {"v2.tune", "v2"}, {"v3.tune", "v3"}}) {
        const std::vector<uint8_t> full = BuiltModule(tune, layout);
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = full;
            // Each round changes between 1 and 8 bytes.
            int changes = 1 + int(random() % 8);
            for (int i = 0; i < changes; ++i) {
                // Mostly the header, records and positions, where sizes come from.
                size_t at = random() % 4 != 0 ? random() % 544 : random() % bytes.size();
                bytes[at] = uint8_t(random());
            }
            // One file in four is also cut to a random length shorter than it was.
            if (random() % 4 == 0) bytes.resize(random() % bytes.size());
            WriteBytes(path, bytes);
            Result r = RunTool({"dump", path});
            if (r.status == 0) {
                ++accepted;
                std::remove(text.c_str());
                std::ofstream(text) << r.out;
                // An accepted dump is fed back to build, which may refuse it, but only with a
                // single line.
                Result build = RunTool({"build", text, "-o", rebuilt});
                EXPECT_TRUE(build.status == 0 || IsOneLine(build.err)) << build.err;
            } else {
                ++refused;
                EXPECT_EQ(r.status, 1);
                EXPECT_TRUE(IsOneLine(r.err)) << r.err;
            }
        }
    }
    // Both outcomes must occur, or the random changes tested only one path.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

#ifdef QW_RUNS_TOOLS
// The installed command itself: exit status, stderr line and a build/dump round trip.
TEST(TuneCommand, ToolBinaryBuildsDumpsAndRefuses) {
    const std::string tool = std::string(QW_BIN_DIR) + "/quadwave-tune";
    const std::string mod = Temp("bin.mod"), dump = Temp("bin.tune"), again = Temp("bin2.mod"), err = Temp("bin.err");
    // Round trip through the shell: build, dump and build again must give byte-identical modules.
    ASSERT_EQ(std::system((tool + " build " + kTunes + "/v2.tune -o " + mod).c_str()), 0);
    ASSERT_EQ(std::system((tool + " dump " + mod + " > " + dump).c_str()), 0);
    ASSERT_EQ(std::system((tool + " build " + dump + " -o " + again).c_str()), 0);
    EXPECT_EQ(ReadBytes(mod), ReadBytes(again));

    // Ten zero bytes fall short of the 512-byte header, so dump must refuse them with exactly this
    // first line.
    WriteBytes(mod, std::vector<uint8_t>(10, 0));
    int status = std::system((tool + " dump " + mod + " 2> " + err).c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "quadwave-tune: " + mod + ": shorter than the 512 bytes of header and instrument records");
}
#endif

}  // namespace
