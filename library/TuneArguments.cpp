#include "library/TuneArguments.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

TuneArgumentsResult ReadTuneArguments(const std::vector<std::string>& names, TuneArguments& tunes,
                                      std::string& message) {
    for (const std::string& name : names) {
        struct stat info;
        if (stat(name.c_str(), &info) != 0) {
            message = name + ": " + std::strerror(errno);
            return TuneArgumentsResult::Missing;
        }
        if (!S_ISDIR(info.st_mode)) {
            tunes.files.push_back(name);
            continue;
        }
        if (names.size() > 1) {
            message = name + " is a folder: give one folder, or tune files";
            return TuneArgumentsResult::Bad;
        }
        tunes.folder = name;
        while (tunes.folder.size() > 1 && tunes.folder.back() == '/') tunes.folder.pop_back();
    }
    return TuneArgumentsResult::Good;
}
