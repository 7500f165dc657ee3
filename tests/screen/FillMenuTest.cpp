#include "screen/FillMenu.h"

#include <algorithm>
#include <utility>

#include "library/DirRecurser.h"
#include "screen/Menu8x8.h"
#include "tests/library/TempTree.h"

namespace {

struct NameCase {
    const char* path;  // path as the scan gives it
    const char* name;  // name shown in the menu; null: left out of the menu
};

TEST(DisplayNameTest, CutsTheFolderAndTheLastExtension) {
    const NameCase cases[] = {
        {"modules/a.mod", "a"},
        {"modules/archive.tar.gz", "archive.tar"},
        {"modules/tune", "tune"},
        {"modules/sub/b.mod", "sub/b"},
        {"modules/sub/deeper/c.v2", "sub/deeper/c"},
        {"modules/x.y/b", "x"},
        {"modules/.hidden.mod", nullptr},
        {"modules/.cache/c.mod", nullptr},
        {"modules/sub/.c.mod", "sub/.c"},
        {"modules/trailing.", "trailing"},
        {"modules\\win.mod", "win"},
        {"a/b\\c.mod", "b\\c"},
        {"plain.mod", "plain"},
        {"plain", "plain"},
        {".mod", nullptr},
    };
    for (const NameCase& test : cases) {
        SCOPED_TRACE(test.path);
        const std::optional<std::string> name = DisplayName(test.path);
        if (test.name == nullptr) {
            EXPECT_FALSE(name.has_value()) << *name;
        } else {
            ASSERT_TRUE(name.has_value());
            EXPECT_EQ(*name, test.name);
        }
    }
}

using Entries = std::vector<std::pair<std::string, std::string>>;  // (name, path)

Entries EntriesOf(const Menu8x8& menu) {
    Entries entries;
    for (size_t i = 0; i < menu.names.size(); ++i) {
        entries.emplace_back(menu.names[i], menu.paths[i]);
    }
    return entries;
}

Entries Sorted(Entries entries) {
    std::sort(entries.begin(), entries.end());
    return entries;
}

class FillMenuTest : public ::testing::Test {
protected:
    TempTree tree;
    Menu8x8 menu{80, 114, nullptr};
};

TEST_F(FillMenuTest, NamesEveryFileBelowModulesAndLeavesHiddenOnesOut) {
    for (const char* file : {"modules/a.mod", "modules/archive.tar.gz", "modules/tune", "modules/sub/b.mod",
                             "modules/x.y/b", "modules/.hidden.mod", "modules/.cache/c.mod",
                             "modules/.cache/deep/d.mod", "modules/sub/.c.mod", "modules/x.mod", "modules/x.bak"}) {
        tree.File(file);
    }
    WorkingDirectory inside(tree.root);
    FillMenu(menu, "modules");
    EXPECT_EQ(Sorted(EntriesOf(menu)), (Entries{
                                           {"a", "modules/a.mod"},
                                           {"archive.tar", "modules/archive.tar.gz"},
                                           {"sub/.c", "modules/sub/.c.mod"},
                                           {"sub/b", "modules/sub/b.mod"},
                                           {"tune", "modules/tune"},
                                           {"x", "modules/x.bak"},
                                           {"x", "modules/x.mod"},
                                           {"x", "modules/x.y/b"},
                                       }));
    EXPECT_EQ(menu.selected, 0);
}

TEST_F(FillMenuTest, NamesFilesBelowAFolderGivenByALongerPath) {
    for (const char* file : {"share/quad.wave/tunes/a.mod", "share/quad.wave/tunes/sub/b.mod",
                             "share/quad.wave/tunes/.hidden.mod"}) {
        tree.File(file);
    }
    const std::string folder = tree.root + "/share/quad.wave/tunes";
    FillMenu(menu, folder.c_str());
    EXPECT_EQ(Sorted(EntriesOf(menu)), (Entries{{"a", folder + "/a.mod"}, {"sub/b", folder + "/sub/b.mod"}}));
}

TEST_F(FillMenuTest, KeepsTheScanOrder) {
    for (const char* file : {"modules/one.mod", "modules/two.mod", "modules/three.mod", "modules/sub/four.mod",
                             "modules/sub/five.mod", "modules/six.mod"}) {
        tree.File(file);
    }
    WorkingDirectory inside(tree.root);
    FillMenu(menu, "modules");
    DirRecurser scan("modules");
    EXPECT_EQ(menu.paths, scan.paths);
}

TEST_F(FillMenuTest, EmptyOrMissingModulesGiveAnEmptyMenu) {
    WorkingDirectory inside(tree.root);
    FillMenu(menu, "modules");
    EXPECT_TRUE(menu.names.empty());
    tree.Dir("modules");
    FillMenu(menu, "modules");
    EXPECT_TRUE(menu.names.empty());
    EXPECT_TRUE(menu.paths.empty());
    EXPECT_EQ(menu.SelectedPath(), nullptr);
}

}  // namespace
