#include "screen/Demo.h"

#include <ctime>

#include "gfx/Pixels.h"
#include "screen/FillMenu.h"

namespace {
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScrollerTop = 200;   // first line of the scroller band
constexpr int32_t kMenuTop = 80;        // line of the menu's upper border
constexpr int32_t kMenuHeight = 114;    // down to the lower border on line 194
constexpr int32_t kCopperTop = 0;       // band of the copper bars
constexpr int32_t kCopperBottom = 79;
constexpr int32_t kStarsTop = 81;       // band of the starfield, inside the menu's borders
constexpr int32_t kStarsBottom = 193;
constexpr int32_t kScopeTop = 200;      // the scope's level 0, over the scroller

constexpr int32_t kStartVolume = 48;
constexpr int32_t kMaxVolume = 64;
constexpr int32_t kVolumeStep = 4;

constexpr int32_t kFirstRepeatFrames = 40;  // the press moves at once, the first repeat 39 frames later
constexpr int32_t kRepeatFrames = 15;       // then one step every 15 frames

// The frame-time number: milliseconds × 5 is the frame's cost in per cent of the
// 20 ms a frame may take at 50 frames a second. Five digits at the right end of
// the lowest menu row.
constexpr Uint32 kLoadPercentPerMs = 5;
constexpr int kLoadX = 280;
constexpr int kLoadY = 184;
}  // namespace

// The framework's constructor has already ended the process when no video mode
// could be set, so no element is built and no tune started without a screen.
Demo::Demo(TunePlayback& playbackGiven, DemoSetup setupGiven, std::optional<unsigned int> seed)
    : random(seed ? *seed : static_cast<uint32_t>(time(nullptr))), playback(playbackGiven), setup(std::move(setupGiven)) {
    scroller = std::make_unique<Scroller>(kScreenWidth, kScrollerTop);
    text = std::make_unique<Text8x8>();
    menu = std::make_unique<Menu8x8>(kMenuTop, kMenuHeight, text.get());
    FillMenu();
    logo = std::make_unique<BouncingLogo>();
    copperBars = std::make_unique<CopperBars>(kCopperTop, kCopperBottom);
    stars = std::make_unique<Stars>(kStarsTop, kStarsBottom, [this] { return random.Next(); });
    waveScope = std::make_unique<ShowWaves>(kScopeTop);
    repeatDirection = 0;
    repeatCountdown = 0;
    showLoad = false;
    volume = kStartVolume;
    StartSelectedTune();
}

void Demo::FillMenu() {
    const FillReport report = ::FillMenu(*menu, setup);
    if (setup.stop && setup.stop()) return;
    if (report.cutShort) {
        Say(setup.folder + ": too many files or folders, or too slow a disk, to look at all of them; "
            "the menu lists the first found");
    }
    if (menu->names.empty()) Say("no tunes in " + setup.folder);
}

void Demo::Say(const std::string& line) const {
    if (setup.say) setup.say(line);
}

Demo::~Demo() { playback.Stop(); }

void Demo::Frame(SDL_Surface* surface) {
    const Uint32 t0 = SDL_GetTicks();
    playback.NextFrame();
    ClearScreen(surface, kBlack);
    scroller->Draw(surface);
    copperBars->Draw(surface);
    stars->Draw(surface);
    menu->Draw(surface);
    logo->Draw(surface);
    DrawScope(surface);

    StepVolume();
    PlaySelectedTune();
    MoveSelection();
    if (buttonL) {
        buttonL = false;
        menu->PageUp();
    }
    if (buttonR) {
        buttonR = false;
        menu->PageDown();
    }
    if (buttonSelect) {
        showLoad = !showLoad;
        buttonSelect = false;
    }

    const Uint32 t1 = SDL_GetTicks();
    if (showLoad) text->DrawNumber(surface, (t1 - t0) * kLoadPercentPerMs, kLoadX, kLoadY);
}

// The mixer keeps rewriting its pictures while it plays; copying them first keeps
// the surface lock short and each byte read once.
void Demo::DrawScope(SDL_Surface* surface) {
    static_assert(LSoundPlayer::kScopeVoices == ShowWaves::kVoices && LSoundPlayer::kScopeBytes == ShowWaves::kSamples,
                  "the scope draws the mixer's pictures as they are");
    TunePlayback::ScopePictures pictures;
    if (playback.ReadScope(pictures)) waveScope->Draw(surface, pictures);
}

// Up and down are both applied when pressed in one frame, so they cancel out.
void Demo::StepVolume() {
    if (volumeUp || buttonX) {
        volume += kVolumeStep;
        volumeUp = false;
        buttonX = false;
        if (volume > kMaxVolume) volume = kMaxVolume;
        playback.SetVolume(volume);
    }
    if (volumeDown || buttonY) {
        volume -= kVolumeStep;
        volumeDown = false;
        buttonY = false;
        if (volume < 0) volume = 0;
        playback.SetVolume(volume);
    }
}

// B stops the playing tune even when the new one cannot be read or started.
void Demo::PlaySelectedTune() {
    if (!buttonB) return;
    playback.Stop();
    StartSelectedTune();
    buttonB = false;
}

// A tune plays at the set volume from its first block, whatever the volume keys
// did while another tune played.
void Demo::StartSelectedTune() {
    const char* path = menu->SelectedPath();
    if (path == nullptr) return;  // an empty menu
    std::string why;
    std::unique_ptr<TuneFile> file = LoadTuneFile(path, &why);
    if (file == nullptr) {
        Say(std::string(path) + ": cannot read it: " + why);
        return;
    }
    if (playback.Start(std::move(file), volume)) return;
    // Without a device every tune fails alike: that is said once.
    if (playback.DeviceFailed()) {
        if (!deviceFailureSaid) Say(playback.Failure() + "; playing in silence");
        deviceFailureSaid = true;
    } else {
        Say(std::string(path) + ": " + playback.Failure());
    }
}

// Up and down are held levels. The direction of the first press sticks until
// neither is held, so up wins a tie and a second direction pressed meanwhile is
// ignored. The countdown runs in every frame; with no direction it only reloads.
void Demo::MoveSelection() {
    if (up && repeatDirection == 0) {
        menu->Previous();
        repeatCountdown = kFirstRepeatFrames;
        repeatDirection = -1;
    }
    if (down && repeatDirection == 0) {
        menu->Next();
        repeatCountdown = kFirstRepeatFrames;
        repeatDirection = 1;
    }
    if (!up && !down) repeatDirection = 0;
    repeatCountdown -= 1;
    if (repeatCountdown <= 0) {
        repeatCountdown = kRepeatFrames;
        if (repeatDirection > 0) {
            menu->Next();
        } else if (repeatDirection < 0) {
            menu->Previous();
        }
    }
}
