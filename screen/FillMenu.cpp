#include "screen/FillMenu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "library/DirRecurser.h"
#include "library/WholeFile.h"
#include "module/Module.h"
#include "screen/Menu8x8.h"

namespace {

std::string WithoutExtension(std::string path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path;
}

}  // namespace

bool IsTaggedFile(int folder, const char* name) {
    struct stat info;
    std::string why;
    const int fd = OpenRegularFileAt(folder, name, info, why);
    if (fd == -1) return false;
    uint8_t header[Module::kTagEnd];
    const ssize_t got = pread(fd, header, sizeof header, 0);
    close(fd);
    return got > 0 && Module::HasLayoutTag(header, uint32_t(got));
}

std::optional<std::string> DisplayName(const std::string& relativePath) {
    if (relativePath.empty() || relativePath[0] == '.') return std::nullopt;
    return WithoutExtension(relativePath);
}

FillReport FillMenu(Menu8x8& menu, const DemoSetup& setup) {
    FillReport report;
    if (!setup.files.empty()) {
        for (const std::string& path : setup.files) {
            const size_t slash = path.rfind('/');
            menu.AddEntry(WithoutExtension(slash == std::string::npos ? path : path.substr(slash + 1)), path);
        }
        return report;
    }
    ScanRules rules;
    rules.stop = setup.stop;
    if (setup.tunesOnly) {
        rules.sorted = true;
        rules.skipHidden = true;
        rules.accept = IsTaggedFile;
    }
    DirRecurser scan(setup.folder, rules);
    const size_t below = setup.folder.size() + 1;  // the folder and the "/" after it
    std::string path;
    for (int more = scan.First(path); more != 0; more = scan.Next(path)) {
        if (const std::optional<std::string> name = DisplayName(path.substr(below))) {
            menu.AddEntry(*name, path);
        }
    }
    report.cutShort = scan.cutShort;
    return report;
}
