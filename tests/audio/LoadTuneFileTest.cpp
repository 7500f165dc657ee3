#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "audio/TuneFile.h"
#include "tests/audio/TempDir.h"
#include "tests/support/TestTune.h"

// read() as the loader sees it: the tests below put a hook between the loader and
// the real read() for one file, to give short reads or to change the file while it
// is being read. Every other descriptor reads as usual.
namespace {

using RealRead = ssize_t (*)(int, void*, size_t);
using ReadHook = ssize_t (*)(int fd, void* buffer, size_t count, RealRead real);

ReadHook readHook = nullptr;  // set by a test for the file below
struct stat hookedFile;        // the file whose reads go through readHook

bool IsHookedFile(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && info.st_dev == hookedFile.st_dev &&
           info.st_ino == hookedFile.st_ino;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    static RealRead real = reinterpret_cast<RealRead>(dlsym(RTLD_NEXT, "read"));
    if (readHook && IsHookedFile(fd)) return readHook(fd, buffer, count, real);
    return real(fd, buffer, count);
}

namespace {

const off_t kLargestTune = 16 * 1024 * 1024;

class LoadTuneFileTest : public ::testing::Test {
protected:
    void TearDown() override { readHook = nullptr; }

    // Routes the reads of `path` through `hook`.
    void HookReads(const std::string& path, ReadHook hook) {
        ASSERT_EQ(stat(path.c_str(), &hookedFile), 0);
        readHook = hook;
    }

    TempDir dir;
};

std::string Sized(const TempDir& dir, const char* name, off_t size) {
    std::string path = dir.Write(name, {});
    EXPECT_EQ(truncate(path.c_str(), size), 0);
    return path;
}

TEST_F(LoadTuneFileTest, ReadsTheWholeFile) {
    std::vector<uint8_t> tune = MakeTestTune();
    std::unique_ptr<TuneFile> file = LoadTuneFile(dir.Write("tune.mod", tune).c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(file->bytes.get(), file->bytes.get() + file->count), tune);
}

TEST_F(LoadTuneFileTest, EmptyFileGivesAnEmptyTuneFile) {
    std::unique_ptr<TuneFile> file = LoadTuneFile(dir.Write("empty.mod", {}).c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->count, 0u);
}

TEST_F(LoadTuneFileTest, LargestAllowedFileLoads) {
    std::unique_ptr<TuneFile> file = LoadTuneFile(Sized(dir, "largest.mod", kLargestTune).c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->count, uint32_t(kLargestTune));
}

TEST_F(LoadTuneFileTest, WhatIsNoReadableTuneFileGivesNone) {
    std::string fifo = dir.File("fifo.mod");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string tooLarge = Sized(dir, "large.mod", kLargestTune + 1);
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"no path", nullptr},
        {"missing file", "/nonexistent/tune.mod"},
        {"directory", dir.path.c_str()},
        {"FIFO without a writer", fifo.c_str()},  // would block a blocking open
        {"device node", "/dev/zero"},             // would never end
        {"file over 16 MiB", tooLarge.c_str()},
    };
    int descriptors = CountEntries("/proc/self/fd");
    alarm(20);  // a loader that blocks fails the test instead of hanging it
    for (const Case& c : cases) EXPECT_EQ(LoadTuneFile(c.path), nullptr) << c.name;
    alarm(0);
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
}

TEST_F(LoadTuneFileTest, UnreadableFileGivesNone) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    std::string path = dir.Write("locked.mod", MakeTestTune());
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    EXPECT_EQ(LoadTuneFile(path.c_str()), nullptr);
}

TEST_F(LoadTuneFileTest, ReadsOnAfterShortAndInterruptedReads) {
    std::vector<uint8_t> tune = MakeTestTune();
    std::string path = dir.Write("tune.mod", tune);
    HookReads(path, [](int fd, void* buffer, size_t count, RealRead real) -> ssize_t {
        static bool interrupted = false;
        if (!interrupted) {
            interrupted = true;
            errno = EINTR;
            return -1;
        }
        return real(fd, buffer, count < 100 ? count : 100);
    });
    std::unique_ptr<TuneFile> file = LoadTuneFile(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(file->bytes.get(), file->bytes.get() + file->count), tune);
}

// Where the hooks below change the file; set before they run.
std::string changingPath;

TEST_F(LoadTuneFileTest, FileThatGrowsWhileReadGivesNone) {
    changingPath = dir.Write("growing.mod", MakeTestTune());
    HookReads(changingPath, [](int fd, void* buffer, size_t count, RealRead real) -> ssize_t {
        readHook = nullptr;  // once
        int writer = open(changingPath.c_str(), O_WRONLY | O_APPEND);
        EXPECT_EQ(write(writer, "more", 4), 4);
        close(writer);
        return real(fd, buffer, count);
    });
    EXPECT_EQ(LoadTuneFile(changingPath.c_str()), nullptr);
}

TEST_F(LoadTuneFileTest, FileThatShrinksWhileReadGivesNone) {
    changingPath = dir.Write("shrinking.mod", MakeTestTune());
    HookReads(changingPath, [](int fd, void* buffer, size_t count, RealRead real) -> ssize_t {
        readHook = nullptr;  // once
        EXPECT_EQ(truncate(changingPath.c_str(), 100), 0);
        return real(fd, buffer, count);
    });
    EXPECT_EQ(LoadTuneFile(changingPath.c_str()), nullptr);
}

}  // namespace
