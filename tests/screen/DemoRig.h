#pragma once
// A Demo built over a temporary "modules" folder, with tunes played into a fake
// sound device, and driven frame by frame the way the frame loop drives it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Gp2xButtons.h"
#include "audio/LSoundPlayer.h"
#include "audio/Playback.h"
#include "screen/Demo.h"
#include "screen/Menu8x8.h"
#include "tests/app/VideoModeLeak.h"
#include "tests/audio/FakeOutput.h"
#include "tests/library/TempTree.h"
#include "tests/support/TestTune.h"

using Bytes = std::vector<uint8_t>;

using ButtonEvent = ScriptedButton;

// A press in one frame and the release in the next: one press that the screen sees.
inline std::vector<ButtonEvent> Tap(int32_t frame, uint8_t button) {
    return {{frame, button, true}, {frame + 1, button, false}};
}

// A playable tune whose title makes its bytes differ from every other `n`.
inline Bytes NumberedTune(int n) {
    Bytes tune = MakeTestTune();
    tune[0] = static_cast<uint8_t>('A' + n);
    return tune;
}

// A file that loads but holds no module: the playback refuses it.
inline Bytes BrokenTune() { return Bytes{'n', 'o', 't', ' ', 'a', ' ', 't', 'u', 'n', 'e'}; }

class DemoRig : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // A device that takes a block every 20 ms, as a sound card does, so the
        // audio threads of the tests do not spin.
        FakeOutput::Reset({false, false, std::chrono::milliseconds(20)});
    }
    void TearDown() override {
        demo.reset();
        here.reset();
    }

    using Files = std::vector<std::pair<std::string, Bytes>>;

    // Writes `files` below modules/ of a fresh folder (none at all: no "modules"
    // folder), makes it the working directory and builds the Demo there, playing
    // through `through`.
    void Build(const Files& files) { Build(files, playback); }
    void Build(const Files& files, TunePlayback& through) {
        if (!files.empty()) tree.Dir("modules");
        for (const auto& [name, bytes] : files) {
            std::ofstream(tree.root + "/modules/" + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        here = std::make_unique<WorkingDirectory>(tree.root);
        demo = std::make_unique<Demo>(through, setup);
        SDL_Event stale;
        while (SDL_PollEvent(&stale)) {
        }
    }

    // `count` broken files: entries to move through without any tune playing.
    void BuildEntries(int count) {
        Files files;
        for (int i = 0; i < count; ++i) files.push_back({"entry" + std::to_string(i), BrokenTune()});
        Build(files);
    }

    // Runs `frames` passes of the frame loop with the events of `script`; returns
    // the selected entry after each frame.
    std::vector<int32_t> Run(int32_t frames, const std::vector<ButtonEvent>& script = {}) {
        std::vector<int32_t> selections;
        EXPECT_EQ(demo->RunScript(frames, script, [&] { selections.push_back(demo->menu->selected); }), 0);
        return selections;
    }

    // The file behind menu entry `index`, as it is on disk.
    Bytes EntryBytes(int32_t index) const {
        std::ifstream in(demo->menu->paths.at(index), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // The bytes of the tune playing, or none.
    Bytes HeldBytes() const {
        const TuneFile* file = playback.File();
        if (file == nullptr) return {};
        return Bytes(file->bytes.get(), file->bytes.get() + file->count);
    }

    bool Playing() { return playback.Stream() != nullptr; }

    // The first 26 bytes, the tune's title, which tells the test tunes apart.
    static Bytes Title(const Bytes& tune) {
        return Bytes(tune.begin(), tune.begin() + std::min<size_t>(26, tune.size()));
    }

    int MasterVolume() { return playback.Volume(); }

    TempTree tree;
    std::unique_ptr<WorkingDirectory> here;  // the tree while the Demo lives
    Playback playback{FakeOutput::Open};     // what the Demo plays its tunes on; outlives it
    DemoSetup setup;                         // what Build gives the Demo: the console's by default
    std::vector<std::string> said;           // what the Demo said, once `Listen` is called
    std::unique_ptr<Demo> demo;

    // Has the Demo built next tell `said` what it would tell the user.
    void Listen() {
        setup.say = [this](const std::string& line) { said.push_back(line); };
    }
};
