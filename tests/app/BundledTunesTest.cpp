#include "app/BundledTunes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "tests/library/TempTree.h"

namespace {

// The folder a path leads to, links and "../" resolved; "" when there is none.
std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

struct FolderCase {
    const char* name;
    bool workingModules;  // ./modules is a folder
    bool modulesFile;     // ./modules is a plain file
    bool installed;       // the bundled tunes lie beside prefix/bin
    const char* executable;  // below the tree's root; null: not known
    bool wantBundled;     // the answer is the installed folder, else "modules"
};

// The installed program is prefix/bin/quadwave; the player runs in work/.
const FolderCase kCases[] = {
    {"working folder first", true, false, true, "prefix/bin/quadwave", false},
    {"installed tunes without ./modules", false, false, true, "prefix/bin/quadwave", true},
    {"a file named modules is no folder", false, true, true, "prefix/bin/quadwave", true},
    {"nothing installed", false, false, false, "prefix/bin/quadwave", false},
    {"a program elsewhere", false, false, true, "elsewhere/bin/quadwave", false},
    {"unknown program", false, false, true, nullptr, false},
};

TEST(DefaultTuneFolderTest, PrefersTheWorkingFolderThenTheInstalledTunes) {
    for (const FolderCase& test : kCases) {
        SCOPED_TRACE(test.name);
        TempTree tree;
        tree.Dir("work");
        tree.Dir("prefix/bin");
        if (test.workingModules) tree.Dir("work/modules");
        if (test.modulesFile) tree.File("work/modules");
        const std::string bundled = tree.root + "/prefix/bin/" + kBundledTunesFromBin;
        if (test.installed) tree.Dir(bundled.substr(tree.root.size() + 1));
        WorkingDirectory inside(tree.root + "/work");

        const std::string folder = DefaultTuneFolder(test.executable ? tree.root + "/" + test.executable : "");
        if (test.wantBundled) {
            EXPECT_EQ(Resolved(folder), Resolved(bundled));
            EXPECT_EQ(folder.find(".."), std::string::npos) << folder;
        } else {
            EXPECT_EQ(folder, "modules");
        }
    }
}

}  // namespace
