#pragma once
#include <optional>
#include <string>

#include "screen/DemoSetup.h"

class Menu8x8;

// What filling the menu met, for the Demo to tell the user.
struct FillReport {
    bool cutShort = false;  // the folder scan stopped at its limits, or was stopped
};

// Adds the tunes `setup` names to `menu`: its files in their order, named by the
// file name without its last extension; or the regular files below its folder, in
// scan order, named by their path below the folder without the last extension of
// the file name. Below a folder, a name beginning with "." right under it (a
// hidden file, or a whole hidden folder) is left out; with `tunesOnly`, hidden
// names at every depth and files without a layout tag are, and each folder is
// listed in natural order. With `listening` (the desktop's player) the names are
// shown as ShownName has them.
FillReport FillMenu(Menu8x8& menu, const DemoSetup& setup);

// True when file `name` of the open folder `folder` (AT_FDCWD: the working
// folder) is a regular file that starts with a layout tag, whatever its size:
// choosing a tagged file too short to play says why it does not. Whatever the
// name leads to by the time it is opened (the scan looked at it a moment before),
// nothing can stall the check or become the player's terminal.
bool IsTaggedFile(int folder, const char* name);

// The display name of a path below the scanned folder: the path without the last
// extension of its last part; nothing when it is to be left out of the menu.
std::optional<std::string> DisplayName(const std::string& relativePath);

// The desktop's name of a path (below the scanned folder, or a file's name):
// - an Amiga-style name, a prefix of one to four characters before the only dot
//   of its last part and more characters than the prefix after it ("mod.intro",
//   "KVX.Theme Song"), shows what follows the prefix ("intro", "Theme Song");
//   any other name loses its last extension, as DisplayName's does ("intro.mod"
//   shows "intro");
// - underscores show as spaces;
// - letters outside ASCII show as their plain letters (PlainLetters).
std::string ShownName(const std::string& path);
