#include "library/DirRecurser.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

DirRecurser::DirRecurser(const std::string& dir) : cursor(0) {
    Rescan(dir);
}

void DirRecurser::Rescan(const std::string& dir) {
    paths.clear();
    cursor = 0;
    ScanDir(dir);
}

void DirRecurser::ScanDir(const std::string& dir) {
    struct stat info;
    if (stat(dir.c_str(), &info) != 0) {
        return;
    }
    std::vector<DirId> ancestors;
    ScanBelow(dir, DirId{info.st_dev, info.st_ino}, ancestors);
}

void DirRecurser::ScanBelow(const std::string& dir, DirId self, std::vector<DirId>& ancestors) {
    // Links are followed, so a link to an ancestor would make the walk endless:
    // a directory already on the current path is not entered a second time.
    for (const DirId& id : ancestors) {
        if (id.device == self.device && id.inode == self.inode) {
            return;
        }
    }
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) {
        return;
    }
    ancestors.push_back(self);
    while (const dirent* entry = readdir(handle)) {
        const std::string path = dir + "/" + entry->d_name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISREG(info.st_mode)) {
            paths.push_back(path);
        } else if (S_ISDIR(info.st_mode) && std::strcmp(entry->d_name, ".") != 0 &&
                   std::strcmp(entry->d_name, "..") != 0) {
            ScanBelow(path, DirId{info.st_dev, info.st_ino}, ancestors);
        }
    }
    ancestors.pop_back();
    closedir(handle);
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
