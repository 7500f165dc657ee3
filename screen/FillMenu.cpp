/*
 * Builds the tune menu either from the setup's explicit file list or from a DirRecurser scan of
 * its folder, turning each path into a display name. The plain name loses its last extension; with
 * `listening`, ShownName also strips an Amiga-style prefix, turns underscores into spaces and
 * applies PlainLetters. With `tunesOnly` the scan is sorted, skips hidden names and keeps only
 * files IsTaggedFile accepts.
 */
#include "screen/FillMenu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "library/DirRecurser.h"
#include "library/PlainLetters.h"
#include "library/WholeFile.h"
#include "module/Module.h"
#include "screen/Menu8x8.h"

namespace {

std::string WithoutExtension(std::string path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // The dot counts only when it lies after the last slash: "a.b/c" stays whole, while "a/c.mod"
    // becomes "a/c".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path;
}

constexpr size_t kLongestPrefix = 4;  // "mod", "KVX", "V3", "SNG"...

// The last part of `path` without its Amiga-style prefix, if it has one; else
// without its last extension.
std::string WithoutPrefixOrExtension(const std::string& path) {
    const size_t start = path.rfind('/') + 1;  // 0 without a slash
    const size_t dot = path.find('.', start);
    // For example, "mod.intro" has start 0 and dot 3, so the prefix is 3 characters with 5 after
    // it and the result is "intro". In "intro.mod" the dot is at 5, past kLongestPrefix, so it
    // falls back to "intro".
    const bool amiga = dot != std::string::npos && dot > start && dot - start <= kLongestPrefix &&
                       path.find('.', dot + 1) == std::string::npos && path.size() - dot - 1 > dot - start;
    return amiga ? path.substr(0, start) + path.substr(dot + 1) : WithoutExtension(path);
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
    // A file shorter than kTagEnd passes only the bytes it has, so HasLayoutTag judges a partial
    // header. An empty file or a failed read gives false.
    return got > 0 && Module::HasLayoutTag(header, uint32_t(got));
}

std::string ShownName(const std::string& path) {
    std::string name = WithoutPrefixOrExtension(path);
    std::replace(name.begin(), name.end(), '_', ' ');
    return PlainLetters(name);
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
            const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
            // Entries are named from the file's last part alone. The report is returned with
            // cutShort left false.
            menu.AddEntry(setup.listening ? ShownName(file) : WithoutExtension(file), path);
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
        // DisplayName's check also decides which entries ShownName names in listening mode.
        if (const std::optional<std::string> name = DisplayName(path.substr(below))) {
            menu.AddEntry(setup.listening ? ShownName(path.substr(below)) : *name, path);
        }
    }
    report.cutShort = scan.cutShort;
    return report;
}
