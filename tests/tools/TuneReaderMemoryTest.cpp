// quadwave-tune reads a tune text line by line from its file: texts as long as the
// 64 MiB it takes cost it a few MiB beyond what a one-line text costs (reading the
// whole text first, it once held 40 times the text), a long line a small multiple
// of itself, and a mistake on line 1 is reported as such however much text follows.
// The peak is the tool's resident memory as the kernel counted it for the child.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/InputLimit.h"

namespace {

constexpr size_t kMiB = size_t(1) << 20;
constexpr size_t kLongLine = 16 * kMiB;
// What a text may cost beyond a one-line text: the reader's chunk, a line, its
// words, and the allocator's slack.
constexpr long kAllowanceKiB = 16 * 1024;

struct Outcome {
    int status;        // exit status, -1 when it did not exit
    long peakKiB;      // the child's peak resident memory
    std::string err;   // its standard error
};

// Runs quadwave-tune with `args`, stdout to /dev/null and stderr to `errPath`.
Outcome RunTool(const std::vector<std::string>& args, const std::string& errPath) {
    const std::string tool = std::string(QW_BIN_DIR) + "/quadwave-tune";
    std::vector<char*> argv = {const_cast<char*>(tool.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int out = open("/dev/null", O_WRONLY);
        if (err < 0 || out < 0 || dup2(err, 2) < 0 || dup2(out, 1) < 0) _exit(126);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    EXPECT_EQ(wait4(pid, &status, 0, &usage), pid);
    std::ifstream in(errPath);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss,
            std::string(std::istreambuf_iterator<char>(in), {})};
}

// How many times WriteText repeats `filler`: as often as fits in the tool's limit
// beside the rest.
size_t FillerCount(const std::string& head, size_t longLine, const std::string& filler, const std::string& tail) {
    return (kMaxInputBytes - head.size() - longLine - tail.size()) / filler.size();
}

// The number of the line on which WriteText's `tail` begins.
size_t TailLine(const std::string& head, size_t longLine, const std::string& filler, const std::string& tail) {
    const auto lines = [](const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); };
    return lines(head) + (longLine > 0 ? 1 : 0) + FillerCount(head, longLine, filler, tail) * lines(filler) + 1;
}

// A text of `head`, then a comment line of `longLine` bytes, then `filler` repeated
// up to the tool's limit less the room for `tail`, then `tail`; written in pieces,
// so that the test itself stays small (a child's peak counts its parent's memory
// at the fork).
void WriteText(const std::string& path, const std::string& head, size_t longLine, const std::string& filler,
               const std::string& tail) {
    std::ofstream out(path, std::ios::binary);
    out << head;
    const std::string run(4096, 'x');
    if (longLine > 0) {
        out << "# ";
        for (size_t i = 0; i < (longLine - 3) / run.size(); ++i) out << run;
        out << std::string((longLine - 3) % run.size(), 'x') << "\n";
    }
    const size_t count = FillerCount(head, longLine, filler, tail);
    std::string piece;
    for (size_t i = 0; i < 4096; ++i) piece += filler;
    for (size_t i = 0; i < count / 4096; ++i) out << piece;
    for (size_t i = 0; i < count % 4096; ++i) out << filler;
    out << tail;
}

struct MemoryCase {
    const char* name;
    std::string head;                 // the text, as WriteText makes it
    size_t longLine;
    std::string filler, tail;
    int status;                       // the tool's exit status
    std::string says;                 // what stderr begins with after the file's name
    long allowanceKiB;                // peak beyond a one-line text's
};

TEST(TuneReaderMemory, LongTextsCostTheirLongestLineNotTheirLength) {
#ifndef QW_RUNS_TOOLS
    GTEST_SKIP() << "the tools do not run on this machine";
#endif
    const std::string dir = testing::TempDir();
    const std::string text = dir + "/memory.tune", module = dir + "/memory.mod", err = dir + "/memory.err";
    std::ofstream(text) << "frobnicate\n";
    const Outcome small = RunTool({"build", text, "-o", module}, err);
    ASSERT_EQ(small.status, 1) << small.err;

    // The long line's text ends in a mistake, reported on the line WriteText puts it.
    const std::string comment = "# a comment line\n", mistake = "frobnicate\n";
    const std::string mistakeLine = std::to_string(TailLine("", kLongLine, comment, mistake));
    const MemoryCase cases[] = {
        // Tens of millions of lines, the first a mistake.
        {"a mistake on line 1", "frobnicate\n", 0, "x\n", "", 1, ":1: unknown line \"frobnicate\"", kAllowanceKiB},
        // Read to the end twice: the name is known only from the last line on.
        {"a name used before its declaration", "position t | t | t | t\n", 0, "# a comment line\n",
         "track t\n  C-3\n", 0, "", kAllowanceKiB},
        {"a long line", "", kLongLine, comment, mistake, 1, ":" + mistakeLine + ": unknown line \"frobnicate\"",
         kAllowanceKiB + long(4 * kLongLine / 1024)},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(text, c.head, c.longLine, c.filler, c.tail);
        const Outcome big = RunTool({"build", text, "-o", module}, err);
        std::remove(text.c_str());
        EXPECT_EQ(big.status, c.status) << big.err;
        if (c.status == 0) {
            EXPECT_EQ(big.err, "");
        } else {
            EXPECT_EQ(big.err.rfind(text + c.says, 0), 0u) << big.err;
        }
        EXPECT_LE(big.peakKiB, small.peakKiB + c.allowanceKiB) << "a one-line text takes " << small.peakKiB << " KiB";
    }
}

}  // namespace
