// The control rules as scripts of joystick events against the resulting selection,
// volume and frame-time display. The entries are files that hold no tune, so
// nothing plays and only the Demo's own fields change.
#include <ostream>

#include "tests/screen/DemoRig.h"

namespace {

struct ControlCase {
    const char* name;                 // what the script shows
    int32_t entries;                  // menu entries
    int32_t startSelected;            // selection before the script
    int32_t startVolume;              // stored volume before the script
    std::vector<ButtonEvent> script;  // events by frame
    int32_t frames;                   // frames run
    int32_t selected;                 // expected selection after the frames
    int32_t volume;                   // expected stored volume
    bool showLoad;                    // expected frame-time display
};

std::ostream& operator<<(std::ostream& out, const ControlCase& c) { return out << c.name; }

std::vector<ButtonEvent> Join(std::vector<ButtonEvent> a, const std::vector<ButtonEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `count` taps of `button`, one every other frame from frame 1.
std::vector<ButtonEvent> Taps(int count, uint8_t button) {
    std::vector<ButtonEvent> script;
    for (int i = 0; i < count; ++i) script = Join(script, Tap(1 + 2 * i, button));
    return script;
}

const ControlCase kControlCases[] = {
    // The stick: a held level that moves at the press, wrapping at both ends.
    {"down held for 30 frames moves once", 5, 0, 48, {{1, kStickDown, true}}, 30, 1, 48, false},
    {"a tap of down moves once", 5, 0, 48, Tap(1, kStickDown), 60, 1, 48, false},
    {"two taps of down move twice", 5, 0, 48, Taps(2, kStickDown), 10, 2, 48, false},
    {"down on the last entry wraps to the first", 5, 4, 48, Tap(1, kStickDown), 3, 0, 48, false},
    {"up on the first entry wraps to the last", 5, 0, 48, Tap(1, kStickUp), 3, 4, 48, false},
    {"a diagonal moves like its vertical", 5, 0, 48, Tap(1, kStickDownRight), 3, 1, 48, false},
    {"left and right do not move", 5, 2, 48, Join(Tap(1, kStickLeft), Tap(3, kStickRight)), 5, 2, 48, false},
    {"up and down pressed in one frame: up wins", 5, 2, 48,
     {{1, kStickUp, true}, {1, kStickDown, true}, {2, kStickUp, false}, {2, kStickDown, false}}, 3, 1, 48, false},
    {"up and down held together repeat upwards", 20, 10, 48, {{1, kStickDown, true}, {1, kStickUp, true}}, 55, 7,
     48, false},
    {"down held, then up as well: still down", 20, 0, 48, {{1, kStickDown, true}, {2, kStickUp, true}}, 55, 3, 48,
     false},
    {"up held, down added, up let go: still up", 20, 10, 48,
     {{1, kStickUp, true}, {2, kStickDown, true}, {5, kStickUp, false}}, 55, 7, 48, false},
    {"released and pressed between two frames: no new move", 5, 0, 48,
     {{1, kStickDown, true}, {3, kStickDown, false}, {3, kStickDown, true}}, 5, 1, 48, false},
    {"no entries: the stick changes nothing visible", 0, 0, 48, Join(Tap(1, kStickDown), Tap(3, kStickUp)), 5, -1,
     48, false},

    // Paging: once per press, stopping at the ends.
    {"R pages down by 8", 20, 3, 48, Tap(1, kButtonR), 3, 11, 48, false},
    {"R held pages once", 20, 3, 48, {{1, kButtonR, true}}, 30, 11, 48, false},
    {"R near the end stops at the last", 20, 15, 48, Tap(1, kButtonR), 3, 19, 48, false},
    {"R on the last stays", 20, 19, 48, Tap(1, kButtonR), 3, 19, 48, false},
    {"L pages up by 8", 20, 19, 48, Tap(1, kButtonL), 3, 11, 48, false},
    {"L near the start stops at the first", 20, 5, 48, Tap(1, kButtonL), 3, 0, 48, false},
    {"L on the first stays", 20, 0, 48, Taps(2, kButtonL), 5, 0, 48, false},
    {"L and R in one frame: up then down", 20, 2, 48, {{1, kButtonL, true}, {1, kButtonR, true}}, 2, 8, 48, false},

    // Volume: steps of 4, once per press, clamped to 0..64.
    {"X raises by 4", 3, 0, 48, Tap(1, kButtonX), 3, 0, 52, false},
    {"volume up raises by 4", 3, 0, 48, Tap(1, kVolumeUp), 3, 0, 52, false},
    {"X held raises once", 3, 0, 48, {{1, kButtonX, true}}, 30, 0, 52, false},
    {"X and volume up in one frame: one step", 3, 0, 48, {{1, kButtonX, true}, {1, kVolumeUp, true}}, 3, 0, 52,
     false},
    {"Y lowers by 4", 3, 0, 48, Tap(1, kButtonY), 3, 0, 44, false},
    {"volume down lowers by 4", 3, 0, 48, Tap(1, kVolumeDown), 3, 0, 44, false},
    {"Y and volume down in one frame: one step", 3, 0, 48, {{1, kButtonY, true}, {1, kVolumeDown, true}}, 3, 0, 44,
     false},
    {"up and down keys in one frame cancel out", 3, 0, 48, {{1, kVolumeUp, true}, {1, kButtonY, true}}, 3, 0, 48,
     false},
    {"four X reach 64", 3, 0, 48, Taps(4, kButtonX), 10, 0, 64, false},
    {"X at 64 stays 64", 3, 0, 64, Taps(2, kButtonX), 5, 0, 64, false},
    {"X at 62 clamps to 64", 3, 0, 62, Tap(1, kButtonX), 3, 0, 64, false},
    {"Y at 0 stays 0", 3, 0, 0, Taps(2, kButtonY), 5, 0, 0, false},
    {"Y at 2 clamps to 0", 3, 0, 2, Tap(1, kButtonY), 3, 0, 0, false},
    {"twelve Y from 48 reach 0, a thirteenth stays", 3, 0, 48, Taps(13, kButtonY), 27, 0, 0, false},
    {"volume keys work with no entries", 0, 0, 48, Tap(1, kButtonX), 3, 0, 52, false},

    // Select toggles the frame-time number, once per press.
    {"Select shows the number", 3, 0, 48, Tap(1, kSelect), 3, 0, 48, true},
    {"Select held shows it once", 3, 0, 48, {{1, kSelect, true}}, 30, 0, 48, true},
    {"Select twice hides it again", 3, 0, 48, Taps(2, kSelect), 5, 0, 48, false},

    // Buttons the screen leaves alone.
    {"A does nothing", 3, 1, 48, Tap(1, kButtonA), 3, 1, 48, false},
    {"button 18 and above do nothing", 3, 1, 48, {{1, 18, true}, {1, 200, true}}, 3, 1, 48, false},
};

class DemoControlsTest : public DemoRig, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(DemoControlsTest, ScriptGivesSelectionVolumeAndDisplay) {
    const ControlCase& c = GetParam();
    BuildEntries(c.entries);
    demo->menu->selected = c.startSelected;
    demo->volume = c.startVolume;
    Run(c.frames, c.script);
    EXPECT_EQ(demo->menu->selected, c.selected);
    EXPECT_EQ(demo->volume, c.volume);
    EXPECT_EQ(demo->showLoad, c.showLoad);
}

INSTANTIATE_TEST_SUITE_P(Scripts, DemoControlsTest, ::testing::ValuesIn(kControlCases));

// The frames (from 1) in which the selection moved.
std::vector<int32_t> MoveFrames(const std::vector<int32_t>& selections, int32_t start) {
    std::vector<int32_t> frames;
    for (size_t i = 0; i < selections.size(); ++i) {
        if (selections[i] != (i == 0 ? start : selections[i - 1])) frames.push_back(int32_t(i) + 1);
    }
    return frames;
}

struct RepeatCase {
    const char* name;                 // what the script shows
    std::vector<ButtonEvent> script;  // events by frame
    int32_t frames;                   // frames run
    std::vector<int32_t> moves;       // frames in which the selection moves
};

std::ostream& operator<<(std::ostream& out, const RepeatCase& c) { return out << c.name; }

// A press moves at once, the first repeat comes 39 frames later, then one every 15
// frames while held. The countdown also runs while nothing is held, so idle frames
// before the press change nothing.
const RepeatCase kRepeatCases[] = {
    {"down held from frame 1", {{1, kStickDown, true}}, 100, {1, 40, 55, 70, 85, 100}},
    {"down held from frame 7", {{7, kStickDown, true}}, 80, {7, 46, 61, 76}},
    {"up held from frame 1", {{1, kStickUp, true}}, 60, {1, 40, 55}},
    {"let go before the first repeat", {{1, kStickDown, true}, {39, kStickDown, false}}, 80, {1}},
    {"let go after two repeats", {{1, kStickDown, true}, {56, kStickDown, false}}, 100, {1, 40, 55}},
    {"pressed again after letting go starts afresh",
     {{1, kStickDown, true}, {45, kStickDown, false}, {50, kStickDown, true}},
     100,
     {1, 40, 50, 89}},
};

class DemoRepeatTest : public DemoRig, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(DemoRepeatTest, MovesAtThePressThenAfter39ThenEvery15Frames) {
    const RepeatCase& c = GetParam();
    BuildEntries(30);
    demo->menu->selected = 15;
    EXPECT_EQ(MoveFrames(Run(c.frames, c.script), 15), c.moves);
}

INSTANTIATE_TEST_SUITE_P(Scripts, DemoRepeatTest, ::testing::ValuesIn(kRepeatCases));

}  // namespace
