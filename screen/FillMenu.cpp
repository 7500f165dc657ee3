#include "screen/FillMenu.h"

#include "library/DirRecurser.h"
#include "screen/Menu8x8.h"

std::optional<std::string> DisplayName(const std::string& path) {
    std::string name = path;
    size_t separator = name.find('/');
    if (separator == std::string::npos) {
        separator = name.find('\\');
    }
    if (separator != std::string::npos) {
        name.erase(0, separator + 1);
    }
    if (!name.empty() && name[0] == '.') {
        return std::nullopt;
    }
    // The last "." is looked for in the whole name, folders included, so a file
    // without extension in a dotted folder loses the folder's end: x.y/b gives x.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

void FillMenu(Menu8x8& menu, const char* directory) {
    const std::string folder = directory == nullptr ? "" : directory;
    DirRecurser scan(folder);
    // DisplayName cuts one folder off the front: the scanned folder's own name, so
    // that a folder named by a longer path (the installed tunes) shows the names
    // below it, as "modules" does.
    const size_t slash = folder.rfind('/');
    const size_t folderName = slash == std::string::npos ? 0 : slash + 1;
    std::string path;
    for (int more = scan.First(path); more != 0; more = scan.Next(path)) {
        if (const std::optional<std::string> name = DisplayName(path.substr(folderName))) {
            menu.AddEntry(*name, path);
        }
    }
}
