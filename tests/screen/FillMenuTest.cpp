#include "screen/FillMenu.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <vector>

#include "library/DirRecurser.h"
#include "screen/Menu8x8.h"
#include "tests/library/TempTree.h"
#include "tests/support/TestTune.h"

namespace {

struct NameCase {
    const char* path;  // path as the scan gives it
    const char* name;  // name shown in the menu; null: left out of the menu
};

TEST(DisplayNameTest, CutsTheLastExtensionOfTheFileName) {
    const NameCase cases[] = {
        {"a.mod", "a"},
        {"archive.tar.gz", "archive.tar"},
        {"tune", "tune"},
        {"sub/b.mod", "sub/b"},
        {"sub/deeper/c.v2", "sub/deeper/c"},
        {"x.y/b", "x.y/b"},  // a dot in a folder's name is no extension
        {"x.y/b.mod", "x.y/b"},
        {".hidden.mod", nullptr},
        {".cache/c.mod", nullptr},
        {"sub/.c.mod", "sub/.c"},
        {"trailing.", "trailing"},
        {"b\\c.mod", "b\\c"},
        {".mod", nullptr},
        {"", nullptr},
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
    FillMenu(menu, DemoSetup());
    EXPECT_EQ(Sorted(EntriesOf(menu)), (Entries{
                                           {"a", "modules/a.mod"},
                                           {"archive.tar", "modules/archive.tar.gz"},
                                           {"sub/.c", "modules/sub/.c.mod"},
                                           {"sub/b", "modules/sub/b.mod"},
                                           {"tune", "modules/tune"},
                                           {"x", "modules/x.bak"},
                                           {"x", "modules/x.mod"},
                                           {"x.y/b", "modules/x.y/b"},
                                       }));
    EXPECT_EQ(menu.selected, 0);
}

TEST_F(FillMenuTest, KeepsTheScanOrder) {
    for (const char* file : {"modules/one.mod", "modules/two.mod", "modules/three.mod", "modules/sub/four.mod",
                             "modules/sub/five.mod", "modules/six.mod"}) {
        tree.File(file);
    }
    WorkingDirectory inside(tree.root);
    FillMenu(menu, DemoSetup());
    DirRecurser scan("modules");
    EXPECT_EQ(menu.paths, scan.paths);
}

TEST_F(FillMenuTest, EmptyOrMissingModulesGiveAnEmptyMenu) {
    WorkingDirectory inside(tree.root);
    FillMenu(menu, DemoSetup());
    EXPECT_TRUE(menu.names.empty());
    tree.Dir("modules");
    FillMenu(menu, DemoSetup());
    EXPECT_TRUE(menu.names.empty());
    EXPECT_TRUE(menu.paths.empty());
    EXPECT_EQ(menu.SelectedPath(), nullptr);
}

// What a desktop lists: tagged tunes only, hidden names skipped at every depth, each
// folder in natural order, names below the folder given (here a full path).
TEST_F(FillMenuTest, TunesOnlyListsTaggedFilesInNaturalOrder) {
    for (const char* file : {"mods/10-b.mod", "mods/2-a.mod", "mods/album.v2/intro.mod", "mods/Z-last.mod",
                             "mods/.git/hooks/x.mod", "mods/sub/.hidden.mod"}) {
        tree.File(file, TaggedFile());
    }
    tree.File("mods/0-notes.txt");
    tree.File("mods/song.wav");
    tree.File("mods/KVXA.mod", TaggedFile("KVXA"));
    tree.File("mods/v2.mod", TaggedFile("V.2"));
    tree.File("mods/wrong.mod", TaggedFile("V.4"));
    std::ofstream(tree.root + "/mods/short.mod") << std::string(40, ' ').replace(26, 3, "V.3");
    DemoSetup setup;
    setup.folder = tree.root + "/mods";
    setup.tunesOnly = true;
    const FillReport report = FillMenu(menu, setup);
    EXPECT_FALSE(report.cutShort);
    // A file that carries a tag is listed even when too short to play: choosing
    // it says why it does not.
    EXPECT_EQ(menu.names, (std::vector<std::string>{"2-a", "10-b", "album.v2/intro", "KVXA", "short", "v2", "Z-last"}));
    EXPECT_EQ(menu.paths.front(), setup.folder + "/2-a.mod");
}

// Files given by name come in their order, named by the file name alone.
TEST_F(FillMenuTest, FilesComeInTheGivenOrder) {
    DemoSetup setup;
    setup.files = {"/music/b/zeta.mod", "alpha", "../x.y/odd.v2"};
    setup.tunesOnly = true;
    FillMenu(menu, setup);
    EXPECT_EQ(EntriesOf(menu), (Entries{{"zeta", "/music/b/zeta.mod"}, {"alpha", "alpha"}, {"odd", "../x.y/odd.v2"}}));
}

}  // namespace

namespace {

TEST(ShownName, AmigaPrefixesUnderscoresAndPlainLetters) {
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"mod.intro", "intro"},
        {"chip/KVX.Theme_Song", "chip/Theme Song"},
        {"intro.mod", "intro"},
        {"song.mod", "song"},             // a name as long as its "prefix" is the name
        {"mod.x", "mod"},                 // so is a prefix longer than what follows
        {"tunes.v2/mod.intro", "tunes.v2/intro"},
        {"mod.intro.v3", "mod.intro"},    // two dots: an extension
        {".hidden", ""},
        {"my_favourite_tune.mod", "my favourite tune"},
        {"\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xC3\x87" "af\xC3\xA9.mod", "Unicode Cafe"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownName(c.path), c.shown) << c.path;
}

}  // namespace
