#include "library/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void OpenMissingStandardStreams() {
    constexpr int kLastStandard = 2;  // stderr
    for (int fd = 0; fd <= kLastStandard; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lower ones are open by now, so open takes this very number. Left open
        // across exec, as a standard stream is.
        const int opened = open("/dev/null", O_RDWR);
        if (opened > fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}
