// Tune files that are not what the scan saw when B is pressed, and things in
// "modules" that are no files at all: the player never blocks or crashes, plays
// what can be played, and plays again once a real tune is back.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "tests/screen/DemoRig.h"

namespace {

using namespace std::chrono_literals;

// What becomes of "modules/tune.mod" between the scan and the press of B.
struct Replacement {
    const char* name;                    // test name suffix
    void (*apply)(const std::string&);   // changes the file at the path
    bool plays;                          // B then plays a tune
    bool loads;                          // B then reads the file (a tune or not)
};

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The test tune without its last 40 bytes: shorter than its sample data says.
Bytes CutShortTune() {
    Bytes tune = MakeTestTune();
    tune.resize(tune.size() - 40);
    return tune;
}

void Link(const std::string& path, const char* target) {
    std::filesystem::remove(path);
    ASSERT_EQ(symlink(target, path.c_str()), 0) << target;
}

const Replacement kReplacements[] = {
    {"Removed", [](const std::string& p) { std::filesystem::remove(p); }, false, false},
    {"ReplacedByAnotherTune", [](const std::string& p) { WriteFile(p, NumberedTune(7)); }, true, true},
    {"ReplacedByNoTune", [](const std::string& p) { WriteFile(p, BrokenTune()); }, false, true},
    {"Emptied", [](const std::string& p) { WriteFile(p, {}); }, false, true},
    {"CutShort", [](const std::string& p) { WriteFile(p, CutShortTune()); }, false, true},
    {"ReplacedByADirectory",
     [](const std::string& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
     },
     false, false},
    // Nobody writes to it: a plain open for reading would wait for ever.
    {"ReplacedByAFifo",
     [](const std::string& p) {
         std::filesystem::remove(p);
         ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
     },
     false, false},
    // Endless: a read of "the whole file" would never end.
    {"ReplacedByALinkToDevZero", [](const std::string& p) { Link(p, "/dev/zero"); }, false, false},
    {"ReplacedByALinkToDevNull", [](const std::string& p) { Link(p, "/dev/null"); }, false, false},
    {"ReplacedByADanglingLink", [](const std::string& p) { Link(p, "nowhere.mod"); }, false, false},
};

void PrintTo(const Replacement& r, std::ostream* out) { *out << r.name; }

class TuneFileFaults : public DemoRig, public ::testing::WithParamInterface<Replacement> {};

TEST_P(TuneFileFaults, BPlaysWhatCanBePlayedAndThePlayerCarriesOn) {
    const Replacement& r = GetParam();
    Listen();
    Build({{"tune.mod", MakeTestTune()}});
    ASSERT_TRUE(Playing());
    const std::string path = tree.root + "/modules/tune.mod";
    r.apply(path);

    const auto start = std::chrono::steady_clock::now();
    Run(1, {{1, kButtonB, true}});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "B blocked the player";
    EXPECT_EQ(Playing(), r.plays);
    if (r.plays) {
        EXPECT_EQ(Title(HeldBytes()), Title(NumberedTune(7)));
        EXPECT_TRUE(said.empty()) << said.front();
    } else {
        // What the Demo tells shows whether the file was read and refused as no
        // tune, or could not be read at all.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_THAT(said[0], ::testing::HasSubstr(r.loads ? ": not a playable module" : ": cannot read it"));
    }
    EXPECT_EQ(FakeOutput::openDevices, r.plays ? 1 : 0);

    // Frames go on, and a real tune back at the path plays.
    Run(5);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    WriteFile(path, NumberedTune(3));
    Run(1, {{1, kButtonB, true}});
    ASSERT_TRUE(Playing());
    EXPECT_EQ(Title(HeldBytes()), Title(NumberedTune(3)));
    EXPECT_EQ(FakeOutput::mostOpenDevices, 1);
}

INSTANTIATE_TEST_SUITE_P(Changes, TuneFileFaults, ::testing::ValuesIn(kReplacements),
                         [](const auto& info) { return std::string(info.param.name); });

using ModulesFolderFaults = DemoRig;

// A FIFO, links to endless and empty devices and a folder with a module's name lie
// among the tunes from the start: the scan passes the first three by, takes the
// folder for what it is, and every entry of the menu plays.
TEST_F(ModulesFolderFaults, NoFilesAmongTheTunesNeitherBlockNorShow) {
    tree.Fifo("modules/fifo.mod");
    tree.Link("modules/zero.mod", "/dev/zero");
    tree.Link("modules/null.mod", "/dev/null");
    tree.Dir("modules/folder.mod");
    WriteFile(tree.root + "/modules/folder.mod/inner.mod", NumberedTune(2));
    const auto start = std::chrono::steady_clock::now();
    Build({{"tune.mod", NumberedTune(1)}});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the scan or the first tune blocked";

    const std::set<std::string> paths(demo->menu->paths.begin(), demo->menu->paths.end());
    EXPECT_EQ(paths, (std::set<std::string>{"modules/tune.mod", "modules/folder.mod/inner.mod"}));
    for (size_t entry = 0; entry < demo->menu->paths.size(); ++entry) {
        std::vector<ButtonEvent> script = entry == 0 ? std::vector<ButtonEvent>{} : Tap(1, kStickDown);
        script.push_back({3, kButtonB, true});
        Run(3, script);
        ASSERT_TRUE(Playing()) << demo->menu->SelectedPath();
        EXPECT_EQ(Title(HeldBytes()), Title(EntryBytes(demo->menu->selected)));
    }
}

}  // namespace
