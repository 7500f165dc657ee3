/*
 * Sorts the command line's names into one folder or a list of tune files, checking that each
 * exists, then turns that choice into the screen's setup for this platform. ReadTuneArguments
 * fills the TuneArguments that PlatformSetup later reads.
 */
#include "app/TuneArguments.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/BundledTunes.h"
#include "app/Platform.h"
#include "app/StopSignals.h"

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
        // A folder is taken only as the sole name. With a file given before it, that file is
        // already in `tunes.files` when this returns Bad.
        if (names.size() > 1) {
            message = name + " is a folder: give one folder, or tune files";
            return TuneArgumentsResult::Bad;
        }
        // The trimming loop below stops at one character, so a lone "/" stays "/".
        tunes.folder = name;
        while (tunes.folder.size() > 1 && tunes.folder.back() == '/') tunes.folder.pop_back();
    }
    return TuneArgumentsResult::Good;
}

DemoSetup PlatformSetup(const TuneArguments& tunes, const char* program) {
    DemoSetup setup;
    if (!tunes.folder.empty()) {
        setup.folder = tunes.folder;
    } else if (kPlatform.installedTunes) {
        setup.folder = DefaultTuneFolder();
        setup.foldersLooked = MissingTuneFolders();
    }
    setup.files = tunes.files;
    setup.tunesOnly = kPlatform.tunesOnly;
    setup.stop = [] { return StopSignal() != 0; };
    if (kPlatform.speaks) {
        const std::string prefix = std::string(program) + ": ";
        // The prefix is copied into the lambda, so `say` does not depend on `program` once this
        // returns.
        setup.say = [prefix](const std::string& line) { std::fprintf(stderr, "%s%s\n", prefix.c_str(), line.c_str()); };
    }
    return setup;
}
