// What OutputFile does to the file it replaces, beyond what the tools' own test
// (ToolSafetyTest) shows of every kind of output: the old file's bits are kept, a
// link keeps leading to the output, a descriptor is written at its offset, and a
// write that fails half-way leaves the old file and nothing else.
#include "tools/OutputFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/library/TempTree.h"

namespace {

// Writes `text` to `path` through an OutputFile; the reason on failure, else "".
std::string Put(const std::string& path, const std::string& text) {
    OutputFile out;
    std::string why;
    if (!out.Open(path, why)) return why;
    out.Write(text.data(), text.size());
    return out.Finish(why) ? "" : why;
}

mode_t Mode(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST(OutputFile, ReplacesAFileKeepingItsPermissionBits) {
    TempTree tree;
    const std::string path = tree.root + "/out";
    std::ofstream(path) << "old";
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(Put(path, "new"), "");
    EXPECT_EQ(TempTree::Read(path), "new");
    EXPECT_EQ(Mode(path) & 07777, mode_t(0640));

    const mode_t before = umask(022);
    EXPECT_EQ(Put(tree.root + "/fresh", "x"), "");
    umask(before);
    EXPECT_EQ(Mode(tree.root + "/fresh") & 07777, mode_t(0644));
}

// A link to a file, or to a name not taken yet, stays a link; what it leads to is
// the output.
TEST(OutputFile, WritesWhereLinksLead) {
    TempTree tree;
    tree.Dir("real");
    std::ofstream(tree.root + "/real/file") << "old";
    tree.Link("to-file", "real/file");
    tree.Link("to-link", "to-file");
    tree.Link("dangling", "real/new");
    EXPECT_EQ(Put(tree.root + "/to-link", "through two links"), "");
    EXPECT_EQ(Put(tree.root + "/dangling", "made"), "");
    EXPECT_TRUE(S_ISLNK(Mode(tree.root + "/to-link")));
    EXPECT_TRUE(S_ISLNK(Mode(tree.root + "/to-file")));
    EXPECT_TRUE(S_ISLNK(Mode(tree.root + "/dangling")));
    EXPECT_EQ(TempTree::Read(tree.root + "/real/file"), "through two links");
    EXPECT_EQ(TempTree::Read(tree.root + "/real/new"), "made");
}

// /proc/self/fd/N is this process's descriptor N itself: written at its offset, so
// that a file opened to append is appended to.
TEST(OutputFile, WritesOwnDescriptorsAtTheirOffset) {
    TempTree tree;
    const std::string log = tree.root + "/log";
    std::ofstream(log) << "earlier\n";
    const int fd = open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Put("/proc/self/fd/" + std::to_string(fd), "later\n"), "");
    EXPECT_EQ(Put("/dev/fd/" + std::to_string(fd), "last\n"), "");
    EXPECT_EQ(fcntl(fd, F_GETFD), 0) << "the descriptor stays open";
    close(fd);
    EXPECT_EQ(TempTree::Read(log), "earlier\nlater\nlast\n");
}

// A file size limit makes a write fail half-way, as a full disk would.
// A protected input is never renamed over, however the output's name comes to lead
// to it after the caller's check: a link re-pointed before Open, or a folder on the
// way swapped for another before Finish.
TEST(OutputFile, NeverReplacesAProtectedInput) {
    TempTree tree;
    tree.Dir("a");
    tree.Dir("b");
    std::ofstream(tree.root + "/input") << "input";
    std::ofstream(tree.root + "/b/out") << "input b";
    struct stat input, inputB;
    ASSERT_EQ(stat((tree.root + "/input").c_str(), &input), 0);
    ASSERT_EQ(stat((tree.root + "/b/out").c_str(), &inputB), 0);
    tree.Link("out", "input");
    tree.Link("dir", "a");

    OutputFile linked;
    std::string why;
    linked.Protect(input);
    ASSERT_TRUE(linked.Open(tree.root + "/out", why)) << why;
    linked.Write("new", 3);
    EXPECT_FALSE(linked.Finish(why));
    EXPECT_EQ(why, "it leads to an input now, which is left as it was");

    OutputFile swapped;
    swapped.Protect(inputB);
    ASSERT_TRUE(swapped.Open(tree.root + "/dir/out", why)) << why;
    swapped.Write("new", 3);
    std::filesystem::rename(tree.root + "/a", tree.root + "/gone");
    std::filesystem::rename(tree.root + "/b", tree.root + "/a");
    EXPECT_FALSE(swapped.Finish(why));

    EXPECT_EQ(TempTree::Read(tree.root + "/input"), "input");
    EXPECT_EQ(TempTree::Read(tree.root + "/a/out"), "input b");
    EXPECT_EQ(ReaddirOrder(tree.root + "/a"), std::vector<std::string>{"out"});
}

TEST(OutputFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempTree tree;
    const std::string path = tree.root + "/out";
    std::ofstream(path) << "old";
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string why = Put(path, std::string(200000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(why, "File too large");
    EXPECT_EQ(TempTree::Read(path), "old");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tree.root)) entries += entry.exists();
    EXPECT_EQ(entries, 1) << "a temporary file was left";
}

TEST(OutputFile, ReportsWhatCannotBeWritten) {
    TempTree tree;
    tree.Dir("folder");
    EXPECT_EQ(Put(tree.root + "/folder", "x"), "Is a directory");
    EXPECT_EQ(Put(tree.root + "/missing/out", "x"), "No such file or directory");
    tree.Link("loop", "loop");
    EXPECT_EQ(Put(tree.root + "/loop", "x"), "Too many levels of symbolic links");
}

}  // namespace
