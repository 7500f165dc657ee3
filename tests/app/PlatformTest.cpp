// What this build is (QW_CONSOLE or a desktop) and what that makes of the frame,
// the screen's setup and the menu: the console keeps the handheld's ways, a
// desktop has its own.
#include "app/Platform.h"

#include <gtest/gtest.h>


#include "app/SDLFramework.h"
#include "app/PlatformSetup.h"
#include "screen/FillMenu.h"
#include "screen/Menu8x8.h"
#include "tests/app/VideoModeLeak.h"
#include "tests/library/TempTree.h"
#include "tests/support/TestTune.h"

namespace {

constexpr bool kConsole = QW_CONSOLE_BUILD;

TEST(PlatformTest, TheBuildChoosesItsRules) {
    EXPECT_EQ(kPlatform.pacedFrames, !kConsole);
    EXPECT_EQ(kPlatform.desktopInput, !kConsole);
    EXPECT_EQ(kPlatform.readsArguments, !kConsole);
    EXPECT_EQ(kPlatform.installedTunes, !kConsole);
    EXPECT_EQ(kPlatform.speaks, !kConsole);
    EXPECT_EQ(kPlatform.windowSeen, !kConsole);
    EXPECT_EQ(kPlatform.tunesOnly, !kConsole);
    EXPECT_EQ(kPlatform.handsOver, kConsole);
}

TEST(PlatformTest, TheFrameStartsWithThem) {
    SDLFramework frame;
    EXPECT_EQ(frame.pacedFrames, kPlatform.pacedFrames);
    EXPECT_EQ(frame.desktopInput, kPlatform.desktopInput);
}

// The console lists every file of "modules" in scan order and tells nobody; a
// desktop lists its tagged tunes in natural order and has a voice.
TEST(PlatformTest, TheScreensSetupFollowsThem) {
    TempTree tree;
    for (const char* name : {"10-b.mod", "2-a.mod"}) tree.File(std::string("modules/") + name, TaggedFile());
    tree.File("modules/0-notes.txt");
    WorkingDirectory inside(tree.root);
    const DemoSetup setup = PlatformSetup(TuneArguments(), "quadwave");
    EXPECT_EQ(bool(setup.say), !kConsole);
    Menu8x8 menu(80, 114, nullptr);
    FillMenu(menu, setup);
    if (kConsole) {
        std::vector<std::string> scanOrder;
        for (const std::string& name : ReaddirOrder("modules")) scanOrder.push_back("modules/" + name);
        EXPECT_EQ(menu.paths, scanOrder);
    } else {
        EXPECT_EQ(menu.names, (std::vector<std::string>{"2-a", "10-b"}));
    }
}

}  // namespace
