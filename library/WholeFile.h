#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where ReadWholeFile puts a file: called once the size is known, it gives room for
// exactly `count` bytes, or null when there is no memory for them.
using WholeFilePlace = std::function<uint8_t*(size_t count)>;

// Reads the regular file at `path` whole, if it holds at most `limit` bytes. Anything
// else (a folder, a FIFO, a device) is refused at once and never waited on. A file
// that grows or shrinks while it is read is refused too: half of an old and half of a
// new file is neither. False, with `why` saying in a few words what went wrong (the
// system's reason, "not a regular file", "larger than 16 MiB", ...); a null path is
// refused as well. `opened`, when given, receives the status of the file read (its
// descriptor's fstat), for a caller that must know that very file again later.
bool ReadWholeFile(const char* path, size_t limit, const WholeFilePlace& place, std::string& why,
                   struct stat* opened = nullptr);

// Opens the regular file at `path` for reading, if it holds at most `limit` bytes,
// with the checks of ReadWholeFile, for a caller that reads it bit by bit; the
// descriptor, or -1 with `why` set.
int OpenRegularFile(const char* path, size_t limit, std::string& why);

// Opens `name` in the open folder `folder` (AT_FDCWD: the working folder) for
// reading, if what it leads to when opened is a regular file, with `info` that
// file's status: a FIFO, a device or a terminal put in the place of a file
// checked before is refused, and neither waited on nor made the controlling
// terminal. The descriptor (blocking, closed on exec), or -1 with `why` set.
int OpenRegularFileAt(int folder, const char* name, struct stat& info, std::string& why);

// The same into `bytes`.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why,
                   struct stat* opened = nullptr);
