#include "library/DirRecurser.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "tests/library/TempTree.h"

namespace {

// Every path, from First and then Next until it returns 0.
std::vector<std::string> Walk(DirRecurser& scan) {
    std::vector<std::string> paths;
    std::string path = "unchanged";
    for (int more = scan.First(path); more != 0; more = scan.Next(path)) {
        paths.push_back(path);
    }
    EXPECT_EQ(path, "") << "the walk ends on an empty string";
    return paths;
}

std::vector<std::string> Sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

class DirRecurserTest : public ::testing::Test {
protected:
    TempTree tree;
};

TEST_F(DirRecurserTest, EmptyOrMissingDirectoryGivesAnEmptyList) {
    tree.Dir("modules");
    for (const std::string& dir : {tree.root + "/modules", tree.root + "/missing", std::string()}) {
        SCOPED_TRACE(dir);
        DirRecurser scan(dir);
        std::string path = "unchanged";
        EXPECT_EQ(scan.First(path), 0);
        EXPECT_EQ(path, "");
        for (int i = 0; i < 3; ++i) {
            path = "unchanged";
            EXPECT_EQ(scan.Next(path), 0);
            EXPECT_EQ(path, "");
        }
    }
}

TEST_F(DirRecurserTest, AFileInsteadOfADirectoryGivesAnEmptyList) {
    tree.File("modules");
    DirRecurser scan(tree.root + "/modules");
    EXPECT_TRUE(Walk(scan).empty());
}

TEST_F(DirRecurserTest, FindsEveryRegularFileAtAnyDepth) {
    tree.File("modules/a.mod");
    tree.File("modules/tune");
    tree.File("modules/.hidden");
    tree.File("modules/sub/deeper/x.mod");
    tree.Dir("modules/empty");
    WorkingDirectory inside(tree.root);
    DirRecurser scan("modules");
    EXPECT_EQ(Sorted(Walk(scan)), (std::vector<std::string>{"modules/.hidden", "modules/a.mod",
                                                            "modules/sub/deeper/x.mod", "modules/tune"}));
}

// The expected order is built from readdir's own order of each folder, with the
// contents of the subfolders put where they were met.
TEST_F(DirRecurserTest, SubdirectoryContentsComeWhereTheSubdirectoryWasMet) {
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        tree.File(std::string("modules/") + name + ".mod");
    }
    for (const char* name : {"x", "y", "z"}) {
        tree.File(std::string("modules/sub/") + name + ".mod");
        tree.File(std::string("modules/other/") + name);
    }
    std::vector<std::string> expected;
    for (const std::string& name : ReaddirOrder(tree.root + "/modules")) {
        if (name == "sub" || name == "other") {
            for (const std::string& inner : ReaddirOrder(tree.root + "/modules/" + name)) {
                expected.push_back("modules/" + name + "/" + inner);
            }
        } else {
            expected.push_back("modules/" + name);
        }
    }
    WorkingDirectory inside(tree.root);
    DirRecurser scan("modules");
    EXPECT_EQ(Walk(scan), expected);
    EXPECT_EQ(scan.paths, expected);
}

TEST_F(DirRecurserTest, FirstStartsOverAndNextStaysAtTheEnd) {
    tree.File("modules/one");
    tree.File("modules/two");
    DirRecurser scan(tree.root + "/modules");
    const std::vector<std::string> paths = Walk(scan);
    ASSERT_EQ(paths.size(), 2u);
    std::string path;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scan.Next(path), 0);
        EXPECT_EQ(path, "");
    }
    EXPECT_EQ(scan.First(path), 1);
    EXPECT_EQ(path, paths[0]);
    EXPECT_EQ(scan.Next(path), 1);
    EXPECT_EQ(path, paths[1]);
}

TEST_F(DirRecurserTest, RescanForgetsTheOldList) {
    tree.File("first/a");
    tree.File("second/b");
    tree.File("second/c");
    DirRecurser scan(tree.root + "/first");
    std::string path;
    scan.First(path);
    scan.Next(path);
    scan.Rescan(tree.root + "/second");
    EXPECT_EQ(scan.cursor, 0u);
    EXPECT_EQ(Sorted(Walk(scan)), (std::vector<std::string>{tree.root + "/second/b", tree.root + "/second/c"}));
}

TEST_F(DirRecurserTest, LinksAreFollowedAndOtherKindsSkipped) {
    tree.File("store/song.mod");
    tree.File("store/more/deep.mod");
    tree.Link("modules/linked.mod", "../store/song.mod");
    tree.Link("modules/shelf", "../store");
    tree.Link("modules/dangling.mod", "../nowhere.mod");
    tree.Fifo("modules/pipe");
    WorkingDirectory inside(tree.root);
    DirRecurser scan("modules");
    EXPECT_EQ(Sorted(Walk(scan)), (std::vector<std::string>{"modules/linked.mod", "modules/shelf/more/deep.mod",
                                                            "modules/shelf/song.mod"}));
}

TEST_F(DirRecurserTest, LinkCyclesEnd) {
    tree.File("modules/a.mod");
    tree.File("modules/sub/b.mod");
    tree.Link("modules/sub/up", "..");                 // to the start directory
    tree.Link("modules/sub/inner/loop", "../../sub");  // to a parent of the link
    tree.Link("modules/here", ".");                    // to the directory it lies in
    WorkingDirectory inside(tree.root);
    DirRecurser scan("modules");
    EXPECT_EQ(Sorted(Walk(scan)), (std::vector<std::string>{"modules/a.mod", "modules/sub/b.mod"}));
}

// A folder is entered once per scan, whichever way comes first.
TEST_F(DirRecurserTest, ASecondWayIntoAFolderIsNotTaken) {
    tree.File("modules/sub/b.mod");
    tree.Link("modules/alias", "sub");
    WorkingDirectory inside(tree.root);
    DirRecurser scan("modules");
    const std::vector<std::string> paths = Walk(scan);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0] == "modules/alias/b.mod" || paths[0] == "modules/sub/b.mod") << paths[0];
    EXPECT_FALSE(scan.cutShort);
}

// Folders that each hold two links to the next: without the rule above, 2^20
// ways down; with it, each of the 20 folders once.
TEST_F(DirRecurserTest, BranchingLinksTwentyDeepEndAtOnce) {
    for (int level = 0; level < 20; ++level) {
        const std::string here = "modules/l" + std::to_string(level);
        tree.File(here + "/t.mod");
        tree.Link(here + "/a", "../l" + std::to_string(level + 1));
        tree.Link(here + "/b", "../l" + std::to_string(level + 1));
    }
    tree.Dir("modules/l20");
    WorkingDirectory inside(tree.root);
    DirRecurser scan("modules");
    EXPECT_EQ(Walk(scan).size(), 20u);
}

// A link to the root of the file system: the scan stays within its entry limit
// and skips the kernel's own file systems (whether it is cut short depends on the
// machine's tree).
TEST_F(DirRecurserTest, ALinkToTheRootEndsWithinItsLimits) {
    tree.File("modules/a.mod");
    tree.Link("modules/root", "/");
    WorkingDirectory inside(tree.root);
    DirRecurser scan("modules");
    EXPECT_LE(scan.paths.size(), DirRecurser::kMaxEntries);
    for (const std::string& path : scan.paths) {
        ASSERT_NE(path.rfind("modules/root/proc/", 0), 0u) << path;
        ASSERT_NE(path.rfind("modules/root/sys/", 0), 0u) << path;
    }
}

TEST_F(DirRecurserTest, DepthAndEntryLimitsCutTheScanShort) {
    std::string deep = "modules";  // kMaxDepth + 1 folders below "modules"
    for (uint32_t level = 0; level <= DirRecurser::kMaxDepth; ++level) deep += "/d";
    tree.File(deep + "/too-deep.mod");
    tree.File("modules/d/shallow.mod");
    WorkingDirectory inside(tree.root);
    DirRecurser scan("modules");
    EXPECT_EQ(Walk(scan), std::vector<std::string>{"modules/d/shallow.mod"});
    EXPECT_TRUE(scan.cutShort);

    DirRecurser below("modules/d");  // the limits count from the folder scanned
    EXPECT_EQ(below.paths.size(), 2u);
    EXPECT_FALSE(below.cutShort);
}

TEST_F(DirRecurserTest, AStopEndsTheScanAndCutsItShort) {
    for (int i = 0; i < 10; ++i) tree.File("modules/t" + std::to_string(i) + ".mod");
    WorkingDirectory inside(tree.root);
    int asked = 0;
    ScanRules rules;
    rules.stop = [&asked] { return ++asked > 3; };
    DirRecurser scan("modules", rules);
    EXPECT_LT(scan.paths.size(), 10u);
    EXPECT_TRUE(scan.cutShort);
}

// A stop that comes while a big folder's files are being looked at ends the
// looking there, rather than after every file of the folder. Each look takes a
// while, as reading a file from a disk does; how many more are looked at after
// the stop depends on how the threads are scheduled, but never nearly all.
TEST_F(DirRecurserTest, AStopDuringTheLookAtABigFolderEndsItThere) {
    constexpr int kFiles = 2000;
    constexpr int kAskedBeforeTheStop = 10;
    for (int i = 0; i < kFiles; ++i) tree.File("modules/" + std::to_string(i) + ".mod");
    WorkingDirectory inside(tree.root);
    std::atomic<int> asked{0};
    ScanRules rules;
    rules.accept = [&asked](int, const char*) {
        ++asked;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    rules.stop = [&asked] { return asked >= kAskedBeforeTheStop; };
    DirRecurser scan("modules", rules);
    EXPECT_LT(asked, kFiles / 4);
    EXPECT_TRUE(scan.paths.empty());
    EXPECT_TRUE(scan.cutShort);
}

// A folder of many files has them decided on several threads: every file is
// asked about once, and the answers land on the right files.
TEST_F(DirRecurserTest, ManyFilesAreEachDecidedOnce) {
    constexpr int kFiles = 2000;
    for (int i = 0; i < kFiles; ++i) tree.File("modules/" + std::to_string(i) + (i % 3 == 0 ? ".mod" : ".txt"));
    WorkingDirectory inside(tree.root);
    std::atomic<int> asked{0};
    ScanRules rules;
    rules.sorted = true;
    rules.accept = [&asked](int, const char* name) {
        ++asked;
        return std::strstr(name, ".mod") != nullptr;
    };
    DirRecurser scan("modules", rules);
    EXPECT_EQ(asked, kFiles);
    ASSERT_EQ(scan.paths.size(), size_t(kFiles + 2) / 3);
    for (size_t k = 0; k < scan.paths.size(); ++k) {
        ASSERT_EQ(scan.paths[k], "modules/" + std::to_string(3 * k) + ".mod");
    }
}

// Sorted, hidden names skipped at every depth, and only what `accept` takes:
// a folder's files sit where the folder sorts.
TEST_F(DirRecurserTest, RulesSortFilterAndSkipHiddenNames) {
    for (const char* file : {"modules/10-b.mod", "modules/2-a.mod", "modules/0-notes.txt", "modules/.git/hooks/x.mod",
                             "modules/B-folder/1.mod", "modules/B-folder/.hidden.mod", "modules/a-first.mod",
                             "modules/c-last.mod"}) {
        tree.File(file);
    }
    WorkingDirectory inside(tree.root);
    ScanRules rules;
    rules.sorted = true;
    rules.skipHidden = true;
    rules.accept = [](int, const char* name) {
        const std::string file = name;
        return file.size() > 4 && file.compare(file.size() - 4, 4, ".mod") == 0;
    };
    DirRecurser scan("modules", rules);
    EXPECT_EQ(Walk(scan), (std::vector<std::string>{"modules/2-a.mod", "modules/10-b.mod", "modules/a-first.mod",
                                                    "modules/B-folder/1.mod", "modules/c-last.mod"}));
}

}  // namespace
