#include "library/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

constexpr size_t kMiB = size_t(1) << 20;

std::string SystemReason() { return std::strerror(errno); }

std::string TooLarge(size_t limit) {
    return limit % kMiB == 0 ? "larger than " + std::to_string(limit / kMiB) + " MiB"
                             : "larger than " + std::to_string(limit) + " bytes";
}

// Why the file met at `info` is not read, or "" when it may be.
std::string Refusal(const struct stat& info, size_t limit) {
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (uintmax_t(info.st_size) > limit) return TooLarge(limit);
    return "";
}

// Reads exactly `count` bytes, reading on after short and interrupted reads, and
// then makes sure the file ends there.
bool ReadExactly(int fd, uint8_t* bytes, size_t count, std::string& why) {
    size_t got = 0;
    while (got < count) {
        const ssize_t n = read(fd, bytes + got, count - got);
        if (n > 0) {
            got += size_t(n);
        } else if (n == 0) {
            why = "changed while being read";
            return false;
        } else if (errno != EINTR) {
            why = SystemReason();
            return false;
        }
    }
    uint8_t beyond;
    ssize_t n;
    do {
        n = read(fd, &beyond, 1);
    } while (n == -1 && errno == EINTR);
    if (n == -1) why = SystemReason();
    if (n > 0) why = "changed while being read";
    return n == 0;
}

// OpenRegularFile, leaving the open file's status in `info`.
int OpenChecked(const char* path, size_t limit, struct stat& info, std::string& why) {
    if (path == nullptr) {
        why = "no file name";
        return -1;
    }
    // Looked at before it is opened: opening a device can do something of its own
    // (a sound card starts, a tape rewinds), and a FIFO may never give an end.
    if (stat(path, &info) == -1) {
        why = SystemReason();
        return -1;
    }
    why = Refusal(info, limit);
    if (!why.empty()) return -1;
    const int fd = OpenRegularFileAt(AT_FDCWD, path, info, why);
    if (fd == -1) return -1;
    why = Refusal(info, limit);
    if (why.empty()) return fd;
    close(fd);
    return -1;
}

}  // namespace

int OpenRegularFileAt(int folder, const char* name, struct stat& info, std::string& why) {
    // Without blocking on a FIFO that has no writer, and without making a terminal
    // the process's own; then what was opened is looked at, not what the name led
    // to when it was checked, since a link may have been put in its place since.
    const int fd = openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd == -1) {
        why = SystemReason();
        return -1;
    }
    const int flags = fstat(fd, &info) == -1 ? -1 : fcntl(fd, F_GETFL);
    if (flags == -1) {
        why = SystemReason();
    } else if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
    } else if (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        // A regular file after all: its reads may wait for the disk as any do.
        why = SystemReason();
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

int OpenRegularFile(const char* path, size_t limit, std::string& why) {
    struct stat info;
    return OpenChecked(path, limit, info, why);
}

bool ReadWholeFile(const char* path, size_t limit, const WholeFilePlace& place, std::string& why,
                   struct stat* opened) {
    struct stat info;
    const int fd = OpenChecked(path, limit, info, why);
    if (fd == -1) return false;
    if (opened != nullptr) *opened = info;
    bool read = false;
    const size_t count = size_t(info.st_size);
    uint8_t* bytes = place(count);
    if (bytes == nullptr && count > 0) {
        why = "out of memory";
    } else {
        read = ReadExactly(fd, bytes, count, why);
    }
    close(fd);
    return read;
}

bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why,
                   struct stat* opened) {
    // The system would read the name only up to the NUL: another file than the one meant.
    if (path.find('\0') != std::string::npos) {
        why = "a NUL byte in the name";
        return false;
    }
    return ReadWholeFile(
        path.c_str(), limit,
        [&bytes](size_t count) -> uint8_t* {
            try {
                bytes.resize(count);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            return bytes.data();
        },
        why, opened);
}
