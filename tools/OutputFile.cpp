#include "tools/OutputFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "library/EndingSignals.h"
#include "library/Printable.h"

namespace {

constexpr size_t kBufferBytes = size_t(64) << 10;
// Links followed in the last part of a name before giving up, as the kernel does.
constexpr int kMaxLinks = 40;
// The output's name kept in its temporary's, so that ".NAME.XXXXXX" stays within the
// 255 bytes a name may have.
constexpr size_t kMaxTemporaryStem = 200;

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Base(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// N when `link` is one of this process's own descriptors in /proc (/proc/self/fd/N,
// also reached from /dev/fd/N or /dev/stdout), -1 for anything else.
int OwnDescriptor(const std::string& link) {
    char folder[PATH_MAX];
    if (realpath(Folder(link).c_str(), folder) == nullptr) return -1;
    if (std::string(folder) != "/proc/" + std::to_string(getpid()) + "/fd") return -1;
    const std::string number = Base(link);
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(number.c_str());
}

// Where writing `path` lands, once the links of its last part are followed.
struct Destination {
    std::string file;     // a regular file, or a name not yet taken, to rename over; "" otherwise
    int descriptor = -1;  // this process's descriptor the name leads to; -1 when none
};

bool Resolve(const std::string& path, Destination& destination, std::string& why) {
    std::string at = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info;
        if (lstat(at.c_str(), &info) != 0) {
            if (errno != ENOENT) break;
            destination.file = at;  // a new file, also where a link leads to nothing yet
            return true;
        }
        if (S_ISREG(info.st_mode)) {
            destination.file = at;
            return true;
        }
        if (!S_ISLNK(info.st_mode)) return true;  // a device, a FIFO, a folder: straight through
        // A link in /proc leads to what a process has open, not to a name: renaming
        // over the file it shows would swap the file under that process.
        struct statfs system;
        if (statfs(Folder(at).c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC) {
            destination.descriptor = OwnDescriptor(at);
            return true;
        }
        char next[PATH_MAX];
        const ssize_t length = readlink(at.c_str(), next, sizeof next);
        if (length < 0) break;
        if (size_t(length) == sizeof next) {
            errno = ENAMETOOLONG;
            break;
        }
        at = next[0] == '/' ? std::string(next, size_t(length)) : Folder(at) + "/" + std::string(next, size_t(length));
        errno = ELOOP;  // the reason should the links not end
    }
    why = std::strerror(errno);
    return false;
}

// A signal that ends the tool while a temporary file is written removes the file
// first. Its name is kept where a handler may read it; the tools write one output
// at a time, and a second temporary meanwhile would go unwatched.
constexpr size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
char watchedTemporary[PATH_MAX];                        // "" when none is watched
struct sigaction dispositionBefore[kEndingSignalCount];  // restored when it is done
bool handled[kEndingSignalCount];                        // whether ours replaced it

void RemoveTemporaryAndEnd(int signal) {
    unlink(watchedTemporary);
    for (size_t i = 0; i < kEndingSignalCount; ++i) {
        if (kEndingSignals[i] == signal) sigaction(signal, &dispositionBefore[i], nullptr);
    }
    raise(signal);
}

bool WatchSignals(const std::string& temporary) {
    if (watchedTemporary[0] != '\0' || temporary.size() >= sizeof watchedTemporary) return false;
    std::memcpy(watchedTemporary, temporary.c_str(), temporary.size() + 1);
    struct sigaction action = {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kEndingSignalCount; ++i) {
        sigaction(kEndingSignals[i], nullptr, &dispositionBefore[i]);
        // A signal the caller ignores (nohup) stays ignored.
        handled[i] = dispositionBefore[i].sa_handler != SIG_IGN;
        if (handled[i]) sigaction(kEndingSignals[i], &action, nullptr);
    }
    return true;
}

void UnwatchSignals() {
    for (size_t i = 0; i < kEndingSignalCount; ++i) {
        if (handled[i]) sigaction(kEndingSignals[i], &dispositionBefore[i], nullptr);
        handled[i] = false;
    }
    watchedTemporary[0] = '\0';
}

// A write past the file size limit (ulimit -f) fails with EFBIG and is reported as
// any failed write is, instead of SIGXFSZ ending the tool on the spot with its
// temporary file left behind. A caller's own handler is left in place.
void IgnoreFileSizeSignal() {
    struct sigaction before;
    if (sigaction(SIGXFSZ, nullptr, &before) == 0 && before.sa_handler == SIG_DFL) signal(SIGXFSZ, SIG_IGN);
}

// Permission bits of a new file: as open() would give them under the umask.
mode_t NewFileMode() {
    const mode_t umaskBits = umask(0);
    umask(umaskBits);
    return 0666 & ~umaskBits;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

const std::string* OutputFile::Overwrites(const std::string& path, const std::vector<std::string>& inputs) {
    struct stat output;
    if ((path == "-" ? fstat(STDOUT_FILENO, &output) : stat(path.c_str(), &output)) != 0) return nullptr;
    for (const std::string& input : inputs) {
        struct stat info;
        if (stat(input.c_str(), &info) == 0 && info.st_dev == output.st_dev && info.st_ino == output.st_ino) {
            return &input;
        }
    }
    return nullptr;
}

std::string OutputFile::Shown(const std::string& path) { return path == "-" ? "standard output" : Printable(path); }

void OutputFile::Protect(const struct stat& input) { inputs.emplace_back(input.st_dev, input.st_ino); }

bool OutputFile::Open(const std::string& path, std::string& why) {
    Discard();
    error = 0;
    IgnoreFileSizeSignal();
    Destination destination;
    if (path == "-") {
        destination.descriptor = STDOUT_FILENO;
    } else if (!Resolve(path, destination, why)) {
        return false;
    }
    if (!destination.file.empty()) return OpenTemporary(destination.file, why);
    fd = destination.descriptor >= 0 ? fcntl(destination.descriptor, F_DUPFD_CLOEXEC, 0)
                                     : open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        // Appended to (>> log), every write goes to the end, wherever it seeks.
        start = (fcntl(fd, F_GETFL) & O_APPEND) != 0 ? -1 : lseek(fd, 0, SEEK_CUR);
        return true;
    }
    why = std::strerror(errno);
    return false;
}

bool OutputFile::OpenTemporary(const std::string& file, std::string& why) {
    struct stat old;
    const bool exists = stat(file.c_str(), &old) == 0;
    // A file the user may not write stays as it is, although its folder would let a
    // new one take its name.
    if (exists && faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        why = std::strerror(errno);
        return false;
    }
    std::string pattern = Folder(file) + "/." + Base(file).substr(0, kMaxTemporaryStem) + ".XXXXXX";
    // An ending signal waits while the file is made and watched, so that none can
    // end the tool between the two.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int signal : kEndingSignals) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before);
    fd = mkostemp(&pattern[0], O_CLOEXEC);
    const int made = errno;
    if (fd >= 0) {
        temporary = pattern;
        target = file;
        start = 0;
        watched = WatchSignals(temporary);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) {
        why = std::strerror(made);
        return false;
    }
    if (fchmod(fd, exists ? old.st_mode & 0777 : NewFileMode()) != 0) {
        why = std::strerror(errno);
        Discard();
        return false;
    }
    // Run by root over a user's file, the file stays the user's. Where the owner
    // cannot be kept, the new file is the runner's, as a copy would be.
    if (exists && (old.st_uid != geteuid() || old.st_gid != getegid())) {
        const int kept = fchown(fd, old.st_uid, old.st_gid);
        (void)kept;
    }
    return true;
}

bool OutputFile::Write(const void* bytes, size_t count) {
    if (error != 0) return false;
    if (fd < 0) {
        error = EBADF;
        return false;
    }
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    buffer.insert(buffer.end(), from, from + count);
    return buffer.size() < kBufferBytes || Flush();
}

bool OutputFile::Seek(int64_t offset) {
    if (fd < 0 || start < 0 || offset < 0 || !Flush()) return false;
    return lseek(fd, start + off_t(offset), SEEK_SET) >= 0;
}

bool OutputFile::Flush() {
    size_t done = 0;
    while (error == 0 && done < buffer.size()) {
        const ssize_t n = write(fd, buffer.data() + done, buffer.size() - done);
        if (n > 0) done += size_t(n);
        else if (n == 0) error = EIO;
        else if (errno != EINTR) error = errno;
    }
    buffer.clear();
    return error == 0;
}

bool OutputFile::Finish(std::string& why) {
    if (fd < 0 && error == 0) error = EBADF;
    if (fd >= 0) {
        Flush();
        if (close(fd) != 0 && error == 0) error = errno;
        fd = -1;
    }
    // The name renamed over is looked at once more, itself and not where a link
    // leads (rename replaces a link, never its target): a link re-pointed while the
    // tool worked, or a folder on the way swapped, may now make it an input.
    const bool intoInput = error == 0 && !temporary.empty() && IsInput(target);
    if (error == 0 && !intoInput && !temporary.empty() && rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error == 0 && !intoInput) {
        temporary.clear();
        Unwatch();
        return true;
    }
    Discard();
    why = intoInput ? "it leads to an input now, which is left as it was" : std::strerror(error);
    return false;
}

bool OutputFile::IsInput(const std::string& name) const {
    struct stat info;
    if (lstat(name.c_str(), &info) != 0) return false;
    for (const auto& input : inputs) {
        if (input.first == info.st_dev && input.second == info.st_ino) return true;
    }
    return false;
}

void OutputFile::Discard() {
    if (fd >= 0) close(fd);
    fd = -1;
    start = -1;
    if (!temporary.empty()) unlink(temporary.c_str());
    temporary.clear();
    buffer.clear();
    Unwatch();
}

void OutputFile::Unwatch() {
    if (watched) UnwatchSignals();
    watched = false;
}
