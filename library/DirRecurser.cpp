#include "library/DirRecurser.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cstring>

#include "library/NaturalOrder.h"

namespace {

// The kernel's own file systems: their files are no tunes, and reading some of
// them blocks or pokes hardware, so a link into them is not followed.
constexpr long kKernelFileSystems[] = {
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
    return std::find(std::begin(kKernelFileSystems), std::end(kKernelFileSystems), long(info.f_type)) !=
           std::end(kKernelFileSystems);
}

struct Entry {
    std::string name;   // as the folder lists it
    struct stat info;   // of what it names, links followed
};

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
    struct stat info;
    if (stat(dir.c_str(), &info) != 0 || !Enter(DirId(info.st_dev, info.st_ino))) return;
    ScanBelow(dir, 0);
}

bool DirRecurser::MayLookAtMore() {
    if (entriesSeen >= kMaxEntries || (rules.stop && rules.stop())) cutShort = true;
    return !cutShort;
}

bool DirRecurser::Enter(DirId id) { return entered.insert(id).second; }

void DirRecurser::ScanBelow(const std::string& dir, uint32_t depth) {
    if (IsKernelFileSystem(dir)) return;
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) return;
    // The whole folder is read before anything below it, so that it can be sorted
    // and so that one folder handle is open at a time.
    std::vector<Entry> entries;
    while (const dirent* found = readdir(handle)) {
        const char* name = found->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (rules.skipHidden && name[0] == '.') continue;
        if (!MayLookAtMore()) break;
        ++entriesSeen;
        Entry entry{name, {}};
        if (stat((dir + "/" + name).c_str(), &entry.info) == 0) entries.push_back(std::move(entry));
    }
    closedir(handle);
    if (rules.sorted) {
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return NaturalLess(a.name, b.name); });
    }
    for (const Entry& entry : entries) {
        if (rules.stop && rules.stop()) {
            cutShort = true;
            return;
        }
        const std::string path = dir + "/" + entry.name;
        if (S_ISREG(entry.info.st_mode)) {
            if (!rules.accept || rules.accept(path, entry.info.st_size)) paths.push_back(path);
        } else if (S_ISDIR(entry.info.st_mode)) {
            // Links are followed, so one folder may be met again and again; it is
            // entered the first time only, which also ends any loop of links.
            if (depth + 1 > kMaxDepth) {
                cutShort = true;
            } else if (Enter(DirId(entry.info.st_dev, entry.info.st_ino))) {
                ScanBelow(path, depth + 1);
            }
        }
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
