/*
 * Feeds the reader the tune text line by line, either from a view of memory or from a file read in
 * 64 KiB chunks, and Rewind starts over for the second pass. NextLine joins a line that spans
 * chunks, Fill refills the chunk, and bytesRead holds each pass to the file's size limit.
 */
#include "tools/tune/TuneText.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "library/WholeFile.h"
#include "tools/tune/TuneError.h"

namespace {

constexpr size_t kChunkBytes = size_t(64) << 10;

}  // namespace

TuneText::TuneText(std::string_view text) : at(text), text(text) {}

TuneText::~TuneText() {
    if (fd >= 0) close(fd);
}

bool TuneText::Open(const std::string& path, size_t fileLimit, std::string& why) {
    // The system would read the name only up to the NUL: another file than the one meant.
    if (path.find('\0') != std::string::npos) {
        why = "a NUL byte in the name";
        return false;
    }
    // The old file stays open until the new one has opened, so a failed Open leaves the previous
    // text readable.
    const int opened = OpenRegularFile(path.c_str(), fileLimit, why);
    if (opened < 0) return false;
    if (fd >= 0) close(fd);
    fd = opened;
    limit = fileLimit;
    chunk.resize(kChunkBytes);
    Rewind();
    return true;
}

bool TuneText::OpenedFile(struct stat& info) const { return fd >= 0 && fstat(fd, &info) == 0; }

bool TuneText::NextLine(std::string& line) {
    line.clear();
    bool any = false;  // bytes of a line without its '\n' yet
    for (;;) {
        // `any` keeps a last line without '\n' from being lost when the file ends.
        if (at.empty() && !Fill()) return any;
        const size_t end = at.find('\n');
        line.append(at.substr(0, end));
        if (end != std::string_view::npos) {
            at.remove_prefix(end + 1);
            return true;
        }
        at = {};
        any = true;
    }
}

void TuneText::Rewind() {
    if (fd < 0) {
        at = text;
        return;
    }
    if (lseek(fd, 0, SEEK_SET) != 0) throw TuneError(0, std::string("cannot read: ") + std::strerror(errno));
    // Counting starts over so the second pass is held to the same limit as the first.
    bytesRead = 0;
    at = {};
}

bool TuneText::Fill() {
    if (fd < 0) return false;
    ssize_t count;
    do {
        count = read(fd, chunk.data(), chunk.size());
    } while (count < 0 && errno == EINTR);
    if (count < 0) throw TuneError(0, std::string("cannot read: ") + std::strerror(errno));
    bytesRead += size_t(count);
    // The file was checked against the limit when it was opened, so more bytes now mean it has
    // grown since.
    if (bytesRead > limit) throw TuneError(0, "cannot read: changed while being read");
    at = std::string_view(chunk.data(), size_t(count));
    return count > 0;
}
