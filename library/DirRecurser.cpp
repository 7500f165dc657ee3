#include "library/DirRecurser.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "library/NaturalOrder.h"

namespace {

// The kernel's own file systems: their files are no tunes, and reading some of
// them blocks or pokes hardware, so a link into them is not followed.
constexpr uint32_t kKernelFileSystems[] = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0x6165676c,  // pstore
    0xcafe4a11,  // bpf
    0x62656570,  // configfs
};

bool IsKernelFileSystem(const std::string& dir) {
    struct statfs info;
    if (statfs(dir.c_str(), &info) != 0) return false;
    // f_type is a signed word of the machine's width, the magic numbers 32-bit.
    const uint32_t type = static_cast<uint32_t>(info.f_type);
    return std::find(std::begin(kKernelFileSystems), std::end(kKernelFileSystems), type) !=
           std::end(kKernelFileSystems);
}

struct Entry {
    std::string name;     // as the folder lists it
    bool listed;          // a regular file the rules take
    bool folder;          // a folder (links followed)
    dev_t device;         // the folder's identity: st_dev
    ino_t inode;          // and st_ino
};

// Decides which of a folder's files the rules take. `accept` may read each file,
// a few system calls apiece, so a folder of many files shares them out among a
// few threads, each taking the next file not yet taken; the answers go to
// entries of their own, so no two threads write the same one. The calling thread
// alone asks `stop`, between two of its files: since the files are taken one by
// one, when it has none left the others have one each at most.
void DecideFiles(const ScanRules& rules, int folder, std::vector<Entry>& entries) {
    constexpr size_t kSharedAbove = 256;  // entries worth starting threads for
    constexpr unsigned kMostThreads = 4;
    std::atomic<size_t> next{0};        // the first entry no thread has taken
    std::atomic<bool> stopped{false};   // a stop came: no more entries are taken
    auto decide = [&](bool asksStop) {
        while (!stopped.load(std::memory_order_relaxed)) {
            if (asksStop && rules.stop && rules.stop()) {
                stopped.store(true, std::memory_order_relaxed);
                return;
            }
            const size_t k = next.fetch_add(1, std::memory_order_relaxed);
            if (k >= entries.size()) return;
            Entry& entry = entries[k];
            entry.listed = !entry.folder && (!rules.accept || rules.accept(folder, entry.name.c_str()));
        }
    };
    const unsigned wanted = entries.size() > kSharedAbove && rules.accept
                                ? std::min(kMostThreads, std::max(1u, std::thread::hardware_concurrency()))
                                : 1;
    std::vector<std::thread> helpers;
    try {
        for (unsigned t = 1; t < wanted; ++t) helpers.emplace_back(decide, false);
    } catch (const std::system_error&) {
        // No thread to be had: the ones started and this one take all the files.
    }
    decide(true);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace

DirRecurser::DirRecurser(const std::string& dir, ScanRules rules) : cursor(0), rules(std::move(rules)) {
    Rescan(dir);
}

void DirRecurser::Rescan(const std::string& dir) {
    paths.clear();
    cursor = 0;
    ScanDir(dir);
}

void DirRecurser::ScanDir(const std::string& dir) {
    entered.clear();
    entriesSeen = 0;
    cutShort = false;
    started = std::chrono::steady_clock::now();
    struct stat info;
    if (stat(dir.c_str(), &info) != 0 || !Enter(DirId(info.st_dev, info.st_ino))) return;
    // Folders are read level by level, nearest first, so that a far branch (a link
    // to "/", a huge archive listed first) cannot spend the entry and time budget
    // before the folder's own tunes and its near sub-folders are looked at. The list
    // is then laid out depth first, each folder's files where the folder was met.
    std::vector<Folder> folders{{dir, 0, {}}};
    for (size_t next = 0; next < folders.size() && MayLookAtMore(); ++next) {
        ReadFolder(folders, next);
    }
    LayOut(folders, 0);
}

bool DirRecurser::MayLookAtMore() {
    constexpr uint32_t kClockEvery = 64;  // entries between two looks at the clock
    if (entriesSeen >= kMaxEntries || (rules.stop && rules.stop())) cutShort = true;
    if (entriesSeen % kClockEvery == 0 && std::chrono::steady_clock::now() - started > kMaxTime) cutShort = true;
    return !cutShort;
}

bool DirRecurser::Enter(DirId id) { return entered.insert(id).second; }

void DirRecurser::ReadFolder(std::vector<Folder>& folders, size_t index) {
    const std::string dir = folders[index].path;
    const uint32_t depth = folders[index].depth;
    if (IsKernelFileSystem(dir)) return;
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) {
        // A folder whose path is longer than the system takes (PATH_MAX) cannot be
        // opened, nor could its tunes be: the scan says it stopped short of them.
        if (errno == ENAMETOOLONG) cutShort = true;
        return;
    }
    // The whole folder is read before anything below it, so that it can be sorted
    // and so that one folder handle is open at a time. Its files are looked at
    // through the open handle, which spares the system the walk down their paths.
    const int folder = dirfd(handle);
    std::vector<Entry> entries;
    while (const dirent* found = readdir(handle)) {
        const char* name = found->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (rules.skipHidden && name[0] == '.') continue;
        if (!MayLookAtMore()) break;
        ++entriesSeen;
        // The folder's listing tells a plain file from a folder on most file
        // systems; a link, or an entry of unknown type, takes a look at what it
        // names. A folder's identity always does.
        Entry entry{name, false, found->d_type == DT_DIR, 0, 0};
        if (found->d_type != DT_REG) {
            struct stat info;
            if (fstatat(folder, name, &info, 0) != 0) continue;
            if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
            entry.folder = S_ISDIR(info.st_mode);
            entry.device = info.st_dev;
            entry.inode = info.st_ino;
        }
        entries.push_back(std::move(entry));
    }
    DecideFiles(rules, folder, entries);
    closedir(handle);
    // A stop while the files were looked at leaves them half decided: not worth sorting.
    if (rules.stop && rules.stop()) {
        cutShort = true;
        return;
    }
    if (rules.sorted) {
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return NaturalLess(a.name, b.name); });
    }
    for (const Entry& entry : entries) {
        const std::string path = dir + "/" + entry.name;
        if (entry.listed) {
            folders[index].items.push_back({path, kFile});
        } else if (entry.folder) {
            // Links are followed, so one folder may be met again and again; it is
            // entered the first time only, which also ends any loop of links.
            if (depth + 1 > kMaxDepth) {
                cutShort = true;
            } else if (Enter(DirId(entry.device, entry.inode))) {
                folders[index].items.push_back({"", folders.size()});
                folders.push_back({path, depth + 1, {}});
            }
        }
    }
}

void DirRecurser::LayOut(const std::vector<Folder>& folders, size_t index) {
    for (const Item& item : folders[index].items) {
        if (item.folder == kFile) paths.push_back(item.path);
        else LayOut(folders, item.folder);
    }
}

int DirRecurser::First(std::string& out) {
    cursor = 0;
    if (paths.empty()) {
        out.clear();
        return 0;
    }
    out = paths[0];
    return 1;
}

int DirRecurser::Next(std::string& out) {
    // The cursor stops one past the end, so calls after the last path keep failing.
    if (cursor < paths.size()) {
        cursor += 1;
    }
    if (cursor < paths.size()) {
        out = paths[cursor];
        return 1;
    }
    out.clear();
    return 0;
}
