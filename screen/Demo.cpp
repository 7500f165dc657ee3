#include "screen/Demo.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "gfx/Pixels.h"
#include "library/Printable.h"
#include "module/FieldText.h"
#include "module/FileLayout.h"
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

constexpr int32_t kMaxVolume = 64;
constexpr int32_t kVolumeStep = 4;

constexpr int kSeekSeconds = 5;  // one step of Left or Right
constexpr const char* kTitleEnd = " - Quadwave";  // after the tune's name in the window title

// UTF-8 `text` in Latin-1, which SDL 1.2 takes for window titles (as the titles of
// the tunes themselves are written); characters beyond it as "?".
std::string Latin1(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t lead = uint8_t(text[i]);
        if (lead < 0x80) {
            out += char(lead);
        } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < text.size()) {
            out += char((lead & 0x03) << 6 | (uint8_t(text[++i]) & 0x3F));
        } else if (lead >= 0xC0) {
            out += '?';
            while (i + 1 < text.size() && (uint8_t(text[i + 1]) & 0xC0) == 0x80) ++i;
        }
    }
    return out;
}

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
    : playOrder(setupGiven.order),
      random(seed ? *seed : static_cast<uint32_t>(time(nullptr))),
      playback(playbackGiven),
      setup(std::move(setupGiven)) {
    // Shuffled rounds draw from the C library's rand(), apart from the stars' own
    // sequence, so that shuffling leaves the sky as it is.
    srand(seed ? *seed : static_cast<unsigned int>(time(nullptr)));
    scroller = std::make_unique<Scroller>(kScreenWidth, kScrollerTop);
    text = std::make_unique<Text8x8>();
    menu = std::make_unique<Menu8x8>(kMenuTop, kMenuHeight, text.get());
    if (setup.listening) status = std::make_unique<StatusLine>(text.get());
    // On a desktop every move through the menu goes round at its ends.
    menu->pagesWrap = setup.listening;
    menu->cutsNames = setup.listening;
    for (const std::string& note : setup.notes) Say(note);
    FillMenu();
    const auto first = std::find(menu->paths.begin(), menu->paths.end(), setup.firstTune);
    if (!setup.firstTune.empty() && first != menu->paths.end()) menu->selected = int32_t(first - menu->paths.begin());
    logo = std::make_unique<BouncingLogo>();
    copperBars = std::make_unique<CopperBars>(kCopperTop, kCopperBottom);
    stars = std::make_unique<Stars>(kStarsTop, kStarsBottom, [this] { return random.Next(); });
    waveScope = std::make_unique<ShowWaves>(kScopeTop);
    showLoad = false;
    volume = std::clamp(setup.volume, 0, kMaxVolume);
    // Tunes that hand over to others play once; the console's play for ever.
    playback.SetRepeats(setup.order == TuneOrder::Loop ? TuneStream::kForever : 0);
    StartSelectedTune();
}

void Demo::FillMenu() {
    const FillReport report = ::FillMenu(*menu, setup);
    if (setup.stop && setup.stop()) return;
    if (report.cutShort) {
        Say(Printable(setup.folder) + ": too many files or folders, or too slow a disk, to look at all of them; "
            "the menu lists the first found");
    }
    if (menu->names.empty()) {
        Say("no tunes in " + Printable(setup.foldersLooked.empty() ? setup.folder : setup.foldersLooked));
    }
}

void Demo::Say(const std::string& line) {
    if (setup.say) setup.say(line);
    if (status) status->Say(line);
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
    if (status) {
        const StatusInfo info{playback.Elapsed(), playback.Length(), volume, playback.HiFi(), playback.Paused()};
        status->Draw(surface, info, showLoad);
    }

    StepVolume();
    PlaySelectedTune();
    MoveSelection();
    if (setup.listening) {
        Listen();
        Point();
    }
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
        if (status) status->Show();
    }
    if (volumeDown || buttonY) {
        volume -= kVolumeStep;
        volumeDown = false;
        buttonY = false;
        if (volume < 0) volume = 0;
        playback.SetVolume(volume);
        if (status) status->Show();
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
        Say(Printable(path) + ": cannot read it: " + why);
        return;
    }
    const std::string title = TitleOf(*file, menu->selected);
    if (playback.Start(std::move(file), volume)) {
        queuedStartsSeen = 0;
        NowPlaying(menu->selected, title);
        QueueNext();
        return;
    }
    // Without a device every tune fails alike: that is said once. The tune counts
    // as playing, in silence.
    NowPlaying(playback.DeviceFailed() ? menu->selected : -1, title);
    if (playback.DeviceFailed()) {
        if (!deviceFailureSaid) Say(playback.Failure() + "; playing in silence");
        deviceFailureSaid = true;
    } else {
        Say(Printable(path) + ": " + playback.Failure());
    }
}

void Demo::MoveSelection() {
    const int32_t step = menuRepeat.Step(up, down);
    if (step > 0) menu->Next();
    if (step < 0) menu->Previous();
}

void Demo::Listen() {
    if (buttonA) {
        buttonA = false;
        playback.SetPaused(!playback.Paused());
        status->Show();
    }
    if (const int32_t step = seekRepeat.Step(left, right)) {
        playback.SeekBy(step * kSeekSeconds);
        status->Show();
    }
    if (playback.QueuedStarts() != queuedStartsSeen) {
        queuedStartsSeen = playback.QueuedStarts();
        NowPlaying(queuedEntry, queuedTitle);
        QueueNext();
    }
}

void Demo::Point() {
    for (; wheelSteps > 0; --wheelSteps) menu->Next();
    for (; wheelSteps < 0; ++wheelSteps) menu->Previous();
    if (clickedLine < 0) return;
    if (doubleClicked) {
        playback.Stop();
        StartSelectedTune();
    } else if (const int32_t entry = menu->EntryAt(clickedLine); entry >= 0) {
        menu->selected = entry;
    }
    clickedLine = -1;
    doubleClicked = false;
}

// A tune that does not play is said each time it would have been queued, and the
// next is tried; where none plays, nothing is queued and the playing tune ends
// in silence.
void Demo::QueueNext() {
    queuedEntry = -1;
    const int32_t count = int32_t(menu->paths.size());
    int32_t entry = playingEntry;
    for (int32_t tried = 0; tried < count; ++tried) {
        entry = playOrder.After(entry, count);
        if (entry < 0) return;
        const std::string& path = menu->paths[size_t(entry)];
        std::string why;
        std::unique_ptr<TuneFile> file = LoadTuneFile(path.c_str(), &why);
        if (file == nullptr) {
            Say(Printable(path) + ": cannot read it: " + why);
            continue;
        }
        const std::string title = TitleOf(*file, entry);
        if (playback.Queue(std::move(file))) {
            queuedEntry = entry;
            queuedTitle = title;
            return;
        }
        Say(Printable(path) + ": " + playback.Failure());
    }
}

void Demo::NowPlaying(int32_t entry, const std::string& title) {
    playingEntry = entry;
    if (!setup.listening) return;
    menu->playing = entry;
    status->Show();
    const std::string caption = entry < 0 ? std::string("Quadwave") : Latin1(title + kTitleEnd);
    SDL_WM_SetCaption(caption.c_str(), caption.c_str());
}

std::string Demo::TitleOf(const TuneFile& file, int32_t entry) const {
    std::string title = FieldText(file.bytes.get(), std::min<size_t>(file.count, file_layout::kTitleBytes));
    if (title.find_first_not_of(' ') != std::string::npos) return title;
    return Printable(menu->names.at(size_t(entry)));
}
