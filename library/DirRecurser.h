#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

// How a scan chooses and orders what it lists. The default lists every regular
// file in the order the file system gives.
struct ScanRules {
    bool sorted = false;      // each folder's entries in natural order (NaturalOrder.h)
    bool skipHidden = false;  // names beginning with "." left out, at every depth
    // A regular file `name` in the open folder `folder` (for openat) is listed when
    // this is empty or says yes.
    std::function<bool(int folder, const char* name)> accept;
    // Asked between entries, those whose files `accept` reads included, on the
    // thread that scans; true ends the scan where it is.
    std::function<bool()> stop;
};

// Collects the path of every regular file below a directory, following symbolic
// links. A subdirectory's files are listed at the place where the subdirectory was
// met (the list is depth first), but folders are read nearest first, so that the
// limits below never starve the folder asked for of its own tunes for the sake of
// a far branch. However the links run, the scan ends: each folder is
// entered once, and at most kMaxEntries entries and kMaxDepth levels are looked
// at, for kMaxTime at most (what an `accept` that reads files costs depends on the
// disk: a link to "/" on a cold disk would otherwise keep the screen dark for
// many seconds). A folder whose path is longer than PATH_MAX cannot be entered;
// meeting one cuts the scan short too.
class DirRecurser {
public:
    static constexpr uint32_t kMaxEntries = 50000;  // far beyond any collection of tunes
    static constexpr uint32_t kMaxDepth = 32;       // folders below the scanned one
    static constexpr std::chrono::milliseconds kMaxTime{1500};  // a start-up the user waits for

    explicit DirRecurser(const std::string& dir, ScanRules rules = ScanRules());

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
    bool cutShort = false;           // the last scan met one of its limits, or was stopped

private:
    // Identity of a directory on disk: st_dev and st_ino.
    using DirId = std::pair<dev_t, ino_t>;

    static constexpr size_t kFile = SIZE_MAX;  // an Item that is a file, not a folder

    // What a folder holds that the list takes, in its order: a file, or a folder
    // below it.
    struct Item {
        std::string path;  // the file's path; "" for a folder
        size_t folder;     // the folder's index in the scan's folders; kFile for a file
    };
    // A folder entered, in the order the scan reads them: nearest first.
    struct Folder {
        std::string path;         // "dir/name/..."
        uint32_t depth;           // levels below the scanned folder, 0..kMaxDepth
        std::vector<Item> items;  // filled once it is read
    };

    // Reads folders[index], adds its files to its items and its sub-folders to
    // both its items and the end of `folders`.
    void ReadFolder(std::vector<Folder>& folders, size_t index);
    // Appends to `paths` the files of folders[index] and of the folders below it,
    // depth first.
    void LayOut(const std::vector<Folder>& folders, size_t index);
    // False, and the scan cut short, once the entry budget is spent or a stop came.
    bool MayLookAtMore();
    // Marks `id` entered; false when this scan has entered it before.
    bool Enter(DirId id);

    ScanRules rules;
    std::set<DirId> entered;     // folders this scan has entered
    uint32_t entriesSeen = 0;    // entries this scan has looked at, 0..kMaxEntries
    std::chrono::steady_clock::time_point started;  // when this scan began
};
