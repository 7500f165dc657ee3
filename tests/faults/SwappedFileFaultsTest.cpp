// What a tune's name leads to by the time the player opens it: the scan saw a
// regular file, but a link put in its place since may lead to a FIFO, a device, a
// terminal or a folder. The player's two openers, the menu's tag check and the
// tune reader's, are handed such names here as they would meet them: they take
// a regular file only, never wait, and never make a terminal the player's own.
// Each case runs in a child in a session of its own, which has no terminal yet.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "library/WholeFile.h"
#include "module/Module.h"
#include "screen/FillMenu.h"
#include "tests/library/TempTree.h"
#include "tests/support/TestTune.h"

namespace {

enum class Thing { Tune, FifoWithATune, Terminal, EndlessDevice, Folder };
enum class Opener { TagCheck, TuneReader };

struct SwapCase {
    const char* name;  // test name suffix
    Thing thing;       // what the name leads to when it is opened
    Opener opener;     // who opens it
};

const SwapCase kCases[] = {
    {"TagCheckOfATune", Thing::Tune, Opener::TagCheck},
    {"TagCheckOfAFifo", Thing::FifoWithATune, Opener::TagCheck},
    {"TagCheckOfATerminal", Thing::Terminal, Opener::TagCheck},
    {"TagCheckOfDevZero", Thing::EndlessDevice, Opener::TagCheck},
    {"TagCheckOfAFolder", Thing::Folder, Opener::TagCheck},
    {"ReaderOfATune", Thing::Tune, Opener::TuneReader},
    {"ReaderOfAFifo", Thing::FifoWithATune, Opener::TuneReader},
    {"ReaderOfATerminal", Thing::Terminal, Opener::TuneReader},
    {"ReaderOfDevZero", Thing::EndlessDevice, Opener::TuneReader},
    {"ReaderOfAFolder", Thing::Folder, Opener::TuneReader},
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

// Why the child failed, as its exit status.
enum ChildFailure { kNoSession = 10, kWrongAnswer, kLeftNonBlocking, kTookTheTerminal };

// In the child: opens `path` as `opener` does; 0 when it takes a regular file
// only, gives the reader a blocking descriptor, and leaves the session without a
// terminal.
int OpenInANewSession(Opener opener, const std::string& path, bool regular) {
    if (setsid() == -1) return kNoSession;
    bool taken = false;
    if (opener == Opener::TagCheck) {
        taken = IsTaggedFile(AT_FDCWD, path.c_str());
    } else {
        std::string why;
        const int fd = OpenRegularFile(path.c_str(), Module::kLargestFile, why);
        taken = fd != -1;
        if (taken && (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0) return kLeftNonBlocking;
    }
    if (taken != regular) return kWrongAnswer;
    if (open("/dev/tty", O_RDONLY | O_NOCTTY) != -1) return kTookTheTerminal;
    return 0;
}

class SwappedFileFaults : public ::testing::TestWithParam<SwapCase> {
protected:
    ~SwappedFileFaults() override {
        if (held != -1) close(held);
    }

    // The path of `thing`; `held` keeps a FIFO's writer or a terminal's master open.
    std::string Make(Thing thing) {
        const std::vector<uint8_t> tune = MakeTestTune();
        switch (thing) {
        case Thing::Tune: tree.File("tune.mod", tune); return tree.root + "/tune.mod";
        case Thing::FifoWithATune:
            tree.Fifo("tune.mod");
            held = open((tree.root + "/tune.mod").c_str(), O_RDWR | O_NONBLOCK);
            EXPECT_EQ(write(held, tune.data(), Module::kTagEnd), ssize_t(Module::kTagEnd));
            return tree.root + "/tune.mod";
        case Thing::Terminal: {
            held = posix_openpt(O_RDWR | O_NOCTTY);
            EXPECT_NE(held, -1);
            EXPECT_EQ(grantpt(held), 0);
            EXPECT_EQ(unlockpt(held), 0);
            const char* name = ptsname(held);
            return name != nullptr ? name : "";
        }
        case Thing::EndlessDevice: tree.Link("tune.mod", "/dev/zero"); return tree.root + "/tune.mod";
        case Thing::Folder: tree.Dir("tune.mod"); return tree.root + "/tune.mod";
        }
        return "";
    }

    TempTree tree;
    int held = -1;
};

TEST_P(SwappedFileFaults, OnlyARegularFileIsTakenAndNothingElseIsKept) {
    const SwapCase& c = GetParam();
    const std::string path = Make(c.thing);
    ASSERT_FALSE(path.empty());
    EXPECT_EXIT(std::_Exit(OpenInANewSession(c.opener, path, c.thing == Thing::Tune)), ::testing::ExitedWithCode(0),
                "");
}

INSTANTIATE_TEST_SUITE_P(Names, SwappedFileFaults, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
