/*
 * Lists the tunes in a folder tree through DirRecurser: names come sorted, hidden names are
 * skipped, and a stop signal ends the scan. A file is accepted only when the library's probe of
 * its first kTuneHeadBytes recognises it as a tune.
 */
#include "tools/play/TuneFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "library/DirRecurser.h"
#include "library/StopSignals.h"
#include "library/TuneArguments.h"
#include "quadwave/quadwave.h"

namespace {

// Opened without blocking, so that nothing in the folder can stall the scan.
bool IsTagged(int folder, const char* name) {
    const int fd = openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd == -1) return false;
    uint8_t head[kTuneHeadBytes];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    close(fd);
    // An empty or unreadable file is rejected; a file shorter than the head is probed on the bytes
    // it has.
    return got > 0 && qw_probe(head, size_t(got)) == 1;
}

}  // namespace

std::vector<std::string> TuneFolder(const std::string& folder, bool& cutShort) {
    ScanRules rules;
    rules.sorted = true;
    rules.skipHidden = true;
    rules.accept = IsTagged;
    rules.stop = [] { return StopSignal() != 0; };
    DirRecurser scan(folder, rules);
    cutShort = scan.cutShort;
    return scan.paths;
}
