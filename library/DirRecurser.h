#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// Collects the path of every regular file below a directory, depth first in the
// order the file system lists each directory, following symbolic links. A
// subdirectory's files are listed at the place where the subdirectory was met.
class DirRecurser {
public:
    explicit DirRecurser(const std::string& dir);

    // Forgets the list and scans `dir` afresh.
    void Rescan(const std::string& dir);
    // Appends the regular files below `dir`; a directory that cannot be opened
    // adds nothing.
    void ScanDir(const std::string& dir);

    // 1 and the first path in `out`, or 0 and "" when the list is empty.
    int First(std::string& out);
    // 1 and the path after the one handed out last, or 0 and "" past the end.
    int Next(std::string& out);

    std::vector<std::string> paths;  // found paths, "dir/name", in scan order
    uint32_t cursor;                 // index of the path handed out last, 0..paths.size()

private:
    // Identity of a directory on disk, to notice a link back to an ancestor.
    struct DirId {
        dev_t device;  // st_dev of the directory
        ino_t inode;   // st_ino of the directory
    };

    // Scans `dir`, whose identity is `self`, unless it is one of `ancestors`,
    // the directories that the scan is inside of.
    void ScanBelow(const std::string& dir, DirId self, std::vector<DirId>& ancestors);
};
