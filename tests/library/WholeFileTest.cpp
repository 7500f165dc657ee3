#include "library/WholeFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/library/TempTree.h"

// The reader's own cases: what it reads, and what it refuses with which reason. Short
// reads and files that change while read are covered through LoadTuneFile, which
// hooks read() (tests/audio/LoadTuneFileTest.cpp).
namespace {

constexpr size_t kLimit = size_t(1) << 20;  // 1 MiB

class WholeFileTest : public ::testing::Test {
protected:
    // A file of `size` bytes, each its offset's low byte.
    std::string Sized(const std::string& name, size_t size) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i);
        const std::string path = tree.root + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
        return path;
    }

    TempTree tree;
};

TEST_F(WholeFileTest, ReadsRegularFilesUpToTheLimitExactly) {
    for (size_t size : {size_t(0), size_t(1), size_t(70000), kLimit}) {
        std::vector<uint8_t> bytes = {9, 9, 9};  // replaced, not appended to
        std::string why;
        ASSERT_TRUE(ReadWholeFile(Sized("f" + std::to_string(size), size), kLimit, bytes, why)) << size << why;
        ASSERT_EQ(bytes.size(), size);
        for (size_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], uint8_t(i)) << i;
    }
}

TEST_F(WholeFileTest, RefusesWhatIsNoRegularFileAtOnceSayingWhy) {
    tree.Fifo("fifo");
    tree.Link("dangling", tree.root + "/nowhere");
    tree.Link("to-fifo", tree.root + "/fifo");
    const std::string large = Sized("large", kLimit + 1);
    struct Case {
        std::string path;    // what is read
        size_t limit;        // bytes allowed
        const char* reason;  // what `why` says
    } cases[] = {
        {tree.root + "/missing", kLimit, "No such file or directory"},
        {tree.root + "/dangling", kLimit, "No such file or directory"},
        {tree.root, kLimit, "not a regular file"},
        {tree.root + "/fifo", kLimit, "not a regular file"},  // a blocking open would wait for a writer
        {tree.root + "/to-fifo", kLimit, "not a regular file"},
        {"/dev/zero", kLimit, "not a regular file"},  // would never end
        {"/dev/null", kLimit, "not a regular file"},
        {large, kLimit, "larger than 1 MiB"},
        {large, 1000, "larger than 1000 bytes"},
        {tree.root + "/large" + std::string(1, '\0') + "more", kLimit, "a NUL byte in the name"},
    };
    alarm(20);  // a reader that blocks fails the test instead of hanging it
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string why;
        EXPECT_FALSE(ReadWholeFile(c.path, c.limit, bytes, why)) << c.path;
        EXPECT_EQ(why, c.reason) << c.path;
    }
    alarm(0);
}

TEST_F(WholeFileTest, UnreadableFileGivesTheSystemsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const std::string path = Sized("locked", 10);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    std::vector<uint8_t> bytes;
    std::string why;
    EXPECT_FALSE(ReadWholeFile(path, kLimit, bytes, why));
    EXPECT_EQ(why, "Permission denied");
}

TEST_F(WholeFileTest, PlaceIsAskedForTheSizeAndNullMeansNoMemory) {
    const std::string path = Sized("f", 100);
    std::vector<size_t> asked;
    std::string why;
    EXPECT_FALSE(ReadWholeFile(
        path.c_str(), kLimit,
        [&asked](size_t count) -> uint8_t* {
            asked.push_back(count);
            return nullptr;
        },
        why));
    EXPECT_EQ(asked, std::vector<size_t>{100});
    EXPECT_EQ(why, "out of memory");
    EXPECT_FALSE(ReadWholeFile(nullptr, kLimit, [](size_t) -> uint8_t* { return nullptr; }, why));
    EXPECT_EQ(why, "no file name");
}

}  // namespace
