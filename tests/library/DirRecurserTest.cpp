#include "library/DirRecurser.h"

#include <algorithm>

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

// Only directories on the current path are skipped: a second way into a
// directory elsewhere is scanned again.
TEST_F(DirRecurserTest, ASecondLinkToASiblingIsScannedAgain) {
    tree.File("modules/sub/b.mod");
    tree.Link("modules/alias", "sub");
    WorkingDirectory inside(tree.root);
    DirRecurser scan("modules");
    EXPECT_EQ(Sorted(Walk(scan)), (std::vector<std::string>{"modules/alias/b.mod", "modules/sub/b.mod"}));
}

}  // namespace
