// A program started with some of stdin, stdout and stderr closed gets /dev/null in
// their place, which fails to be read or written as the closed one did, and keeps
// the ones it was given.
#include "library/StandardStreams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

struct ClosedCase {
    const char* name;         // what the program was started with
    std::vector<int> closed;  // descriptors closed at the start
};

const ClosedCase kCases[] = {
    {"NoStdin", {0}},
    {"NoStdout", {1}},
    {"NoStderr", {2}},
    {"NoneOfThem", {0, 1, 2}},
    {"AllOfThem", {}},
};

void PrintTo(const ClosedCase& c, std::ostream* out) { *out << c.name; }

bool Same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// In the child of a death test: 0 when every descriptor 0..2 is what it should be.
int CheckedStart(const std::vector<int>& closed) {
    struct stat before[3];
    for (int fd = 0; fd < 3; ++fd) {
        if (fstat(fd, &before[fd]) != 0) return 10 + fd;
    }
    for (int fd : closed) close(fd);
    OpenMissingStandardStreams();
    struct stat null;
    if (stat("/dev/null", &null) != 0) return 20;
    for (int fd = 0; fd < 3; ++fd) {
        struct stat now;
        if (fstat(fd, &now) != 0) return 30 + fd;
        const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
        if (!Same(now, wasClosed ? null : before[fd])) return 40 + fd;
        if (!wasClosed) continue;
        char byte = 'x';
        const ssize_t used = fd == 0 ? read(fd, &byte, 1) : write(fd, &byte, 1);
        if (used != -1 || errno != EBADF) return 50 + fd;
    }
    return 0;
}

class StandardStreams : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(StandardStreams, ClosedOnesLeadToDevNullAndOpenOnesStay) {
    const ClosedCase& c = GetParam();
    EXPECT_EXIT(std::_Exit(CheckedStart(c.closed)), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Starts, StandardStreams, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
