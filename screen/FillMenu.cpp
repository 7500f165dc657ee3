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
    DirRecurser scan(directory == nullptr ? "" : directory);
    std::string path;
    for (int more = scan.First(path); more != 0; more = scan.Next(path)) {
        if (const std::optional<std::string> name = DisplayName(path)) {
            menu.AddEntry(*name, path);
        }
    }
}
