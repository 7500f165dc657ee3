#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Where a tool writes what it makes, so that nothing but that output is ever harmed
// and no half-written file is ever left in its place:
// - A regular file, also at the end of symbolic links, or a name not yet taken: the
//   bytes go to a new temporary file beside it, created exclusively under a unique
//   name, which is renamed over the output only once every byte is written and the
//   file closed. A failed run leaves the old file as it was; the new file keeps the
//   old one's permission bits, and a link stays a link to the new file.
// - Anything else (standard output "-", a device, a FIFO, a link to a descriptor
//   such as /proc/self/fd/1) is written straight through, never renamed or removed.
//   A descriptor of this process is written through a copy of it, at its offset, so
//   that `>> log` appends.
// Every write and the close are checked; on failure the temporary file, the one
// thing the tool made, is removed, also when an ending signal (SIGINT, SIGTERM...,
// library/EndingSignals.h) ends the tool while it is written. A write past the file
// size limit fails with EFBIG: from the first Open on, SIGXFSZ is ignored.
// The inputs a caller protects are never renamed over, whatever the output's name
// has come to lead to since the caller checked it (Overwrites).
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // an output not finished is closed, and its temporary file removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The one of `inputs` that writing `path` would overwrite: the same file (device
    // and inode) however either is named, through "./", symbolic or hard links; null
    // when it is none of them. "-" is what standard output is open on; a name that
    // does not exist yet is no input.
    static const std::string* Overwrites(const std::string& path, const std::vector<std::string>& inputs);

    // How a message names the output: "standard output" for "-", else the path with
    // control bytes shown as \xNN.
    static std::string Shown(const std::string& path);

    // Adds an input, as its open descriptor's fstat gives it (device and inode),
    // that Finish must not rename over.
    void Protect(const struct stat& input);

    // Starts writing `path`, "-" for standard output. False, with the system's reason
    // in `why`, when it cannot be written at all.
    bool Open(const std::string& path, std::string& why);
    // False once any write has failed; later writes are skipped.
    bool Write(const void* bytes, size_t count);
    // Moves where the next bytes go to `offset` bytes from the output's start, for a
    // format that completes its header at the end (FLAC). False where the output
    // cannot seek (a pipe, a terminal) or a write has failed; the output is then as
    // good as it was.
    bool Seek(int64_t offset);
    // Writes what is left, closes, and puts a temporary file in place of the output.
    // False, with the system's reason in `why`, if anything failed or the name now
    // leads to a protected input; the output is then as it was before (or, written
    // straight through, as far as it got).
    bool Finish(std::string& why);

private:
    bool OpenTemporary(const std::string& file, std::string& why);
    bool Flush();
    void Discard();
    void Unwatch();
    // Whether `name` itself (a link not followed) is one of the protected inputs.
    bool IsInput(const std::string& name) const;

    int fd = -1;                  // the open output; -1 when none
    off_t start = -1;             // fd's offset where the output began; -1 when it cannot seek
    std::string temporary;        // the temporary file written; "" when straight through
    std::string target;           // the regular file it is renamed over
    std::vector<uint8_t> buffer;  // bytes not yet written, fewer than kBufferBytes
    int error = 0;                // errno of the first failure; 0 when none
    bool watched = false;         // the temporary is removed by an ending signal
    std::vector<std::pair<dev_t, ino_t>> inputs;  // protected files: st_dev and st_ino
};
