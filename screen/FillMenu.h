#pragma once
#include <optional>
#include <string>

class Menu8x8;

// Adds every regular file below `directory` to `menu`, in scan order, named by its
// path below the directory without its last extension; files whose name there
// begins with "." (hidden files, and all of hidden folders directly below) are
// left out.
void FillMenu(Menu8x8& menu, const char* directory);

// The display name of a scanned path: the part after the first "/" (or, if there
// is none, the first backslash) without its last extension; nothing when the path
// is to be left out of the menu.
std::optional<std::string> DisplayName(const std::string& path);
