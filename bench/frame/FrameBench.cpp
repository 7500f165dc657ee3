// quadwave-bench-frame: one Frame of the Demo, as the frame loop runs it, with SDL's
// dummy video driver, the worst-case tune playing into a device that discards its
// blocks at the pace of a sound card, the frame-time number shown and a menu of
// long names filling all 14 rows; and FillMenu over "modules" trees of 10,000 files.
//   quadwave-bench-frame [benchmark options]
//
// Frame's budget is 1,000,000 instructions, the menu's 100 ms. For instructions per
// Frame, run BM_FrameAndFlip under callgrind and divide the inclusive cost of
// Demo::Frame (SDL_Flip, SDL's own, stays apart) by its calls.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioOutput.h"
#include "audio/Playback.h"
#include "screen/Demo.h"
#include "screen/FillMenu.h"
#include "screen/Menu8x8.h"
#include "tests/support/TestTune.h"
#include "tests/support/WorstCaseTune.h"

namespace {

constexpr int kMenuEntries = 100;     // tunes in the frame benchmark's menu
constexpr int kManyFiles = 10000;     // files in the menu benchmark's trees
constexpr int kFilesPerFolder = 100;  // in the nested tree

// A sound device that takes a block every 20 ms, as a sound card does, and drops it.
class DiscardingOutput : public AudioOutput {
public:
    static std::unique_ptr<AudioOutput> Open(std::string&) { return std::make_unique<DiscardingOutput>(); }
    bool Configure() override { return true; }
    void Write(const uint8_t*) override { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
    void Close() override {}
};

// A fresh folder under /tmp, removed with everything in it at exit.
class BenchFolder {
public:
    BenchFolder() {
        char pattern[] = "/tmp/qw-bench-frame-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::perror("quadwave-bench-frame: mkdtemp");
            std::exit(1);
        }
        root = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void Write(const std::string& path, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
        std::ofstream(root + "/" + path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::string root;  // absolute path
};

// Names of more than 40 characters: every row of the menu drawn across the width.
std::string LongName(int i) {
    return "a tune with a name much longer than a row " + std::to_string(10000 + i) + ".mod";
}

// `listening`: the desktop's, with the status line kept on and the playing mark on
// the selected row, the worst case of what they add to a frame.
void BM_Frame(benchmark::State& state, bool flip, bool listening) {
    BenchFolder folder;
    const std::vector<uint8_t> tune = WorstCaseTune();
    for (int i = 0; i < kMenuEntries; ++i) folder.Write("modules/" + LongName(i), tune);
    if (chdir(folder.root.c_str()) != 0) {
        state.SkipWithError("cannot enter the bench folder");
        return;
    }
    Playback discarding(DiscardingOutput::Open);
    DemoSetup setup;
    setup.listening = listening;
    auto demo = std::make_unique<Demo>(discarding, setup, 1);
    demo->menu->selected = kMenuEntries / 2;
    if (listening) demo->menu->playing = demo->menu->selected;
    demo->showLoad = true;
    for (auto _ : state) {
        demo->PollButtons();
        demo->Frame(demo->screen);
        if (flip) SDL_Flip(demo->screen);
    }
    demo.reset();
    if (chdir("/") != 0) state.SkipWithError("cannot leave the bench folder");
}
BENCHMARK_CAPTURE(BM_Frame, Frame, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, FrameAndFlip, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, FrameAndFlipListening, true, true)->Unit(benchmark::kMicrosecond);

// FillMenu of a tree of 10,000 files, all in "modules" or 100 to a folder: as the
// console lists them (empty files, every one an entry, in scan order), and as a
// desktop does (each file read for its layout tag, each folder sorted).
void BM_FillMenu(benchmark::State& state, bool nested, bool desktop) {
    BenchFolder folder;
    const std::vector<uint8_t> tagged = desktop ? TaggedFile() : std::vector<uint8_t>();
    for (int i = 0; i < kManyFiles; ++i) {
        const std::string folderName = nested ? "folder " + std::to_string(i / kFilesPerFolder) + "/" : "";
        folder.Write("modules/" + folderName + LongName(i), tagged);
    }
    DemoSetup setup;
    setup.folder = folder.root + "/modules";
    setup.tunesOnly = desktop;
    for (auto _ : state) {
        Menu8x8 menu(80, 114, nullptr);
        FillMenu(menu, setup);
        if (menu.names.size() != kManyFiles) state.SkipWithError("files missing from the menu");
    }
}
BENCHMARK_CAPTURE(BM_FillMenu, Flat, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillMenu, Nested, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillMenu, DesktopFlat, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillMenu, DesktopNested, true, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
