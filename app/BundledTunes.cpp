#include "app/BundledTunes.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

// QW_TUNES_FROM_BIN comes from the install layout in cmake/Install.cmake.
const char* const kBundledTunesFromBin = QW_TUNES_FROM_BIN;

namespace {

constexpr const char* kWorkingTunes = "modules";

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The kernel's name for the running program, with every link resolved; "" when
// /proc is not there or the name does not fit.
std::string RunningExecutable() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path)) return "";
    return std::string(path, static_cast<size_t>(length));
}

// `relative` taken from the folder `base`, each leading "../" dropping the last
// folder of `base`, so that messages name /usr/share/..., not /usr/bin/../share/...
std::string Join(std::string base, std::string relative) {
    while (relative.compare(0, 3, "../") == 0 && !base.empty()) {
        const size_t lastFolder = base.rfind('/');
        if (lastFolder == std::string::npos) break;
        base.erase(lastFolder);
        relative.erase(0, 3);
    }
    return base + "/" + relative;
}

// The installed tunes' folder for the program at `executable`; "" when unknown.
std::string BundledTunes(const std::string& executable) {
    const size_t slash = executable.rfind('/');
    return slash == std::string::npos ? "" : Join(executable.substr(0, slash), kBundledTunesFromBin);
}

}  // namespace

std::string DefaultTuneFolder() { return DefaultTuneFolder(RunningExecutable()); }

std::string DefaultTuneFolder(const std::string& executable) {
    if (IsFolder(kWorkingTunes)) return kWorkingTunes;
    const std::string bundled = BundledTunes(executable);
    if (!bundled.empty() && IsFolder(bundled)) return bundled;
    return kWorkingTunes;
}

std::string MissingTuneFolders() { return MissingTuneFolders(RunningExecutable()); }

std::string MissingTuneFolders(const std::string& executable) {
    const std::string bundled = BundledTunes(executable);
    if (IsFolder(kWorkingTunes) || (!bundled.empty() && IsFolder(bundled))) return "";
    return bundled.empty() ? kWorkingTunes : std::string(kWorkingTunes) + " or " + bundled;
}
