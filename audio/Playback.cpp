#include "audio/Playback.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <new>
#include <string>

#include "audio/DefaultOutput.h"
#include "library/WholeFile.h"

namespace {

// The newest Playback alive, which the screen's calls act on; null when none is.
Playback* newest = nullptr;

Playback& Current() {
    if (newest == nullptr) {
        static Playback system([](std::string& why) { return OpenDefaultOutput(why); });
    }
    return *newest;
}

}  // namespace

Playback::Playback(OutputOpener openOutput) : openOutput(std::move(openOutput)), outer(newest) {
    newest = this;
}

Playback::~Playback() {
    Stop();
    newest = outer;
}

// The audio thread allocates nothing. The device's blocking write paces it at 50
// blocks a second. Where writes come back at once (a device that does not block,
// or one failing every write) the clock paces it instead: it keeps at most
// kLeadBlocks ahead of the time its blocks take to play and sleeps the rest, so
// the tune keeps time and the processor stays idle. A write that blocked shows the
// device pacing, and the reckoning starts over from it, so where a device blocks,
// its own pace (and its clock's drift) rules.
void* Playback::AudioThreadMain(void* self) {
    using Clock = std::chrono::steady_clock;
    constexpr Clock::duration kBlockTime = std::chrono::milliseconds(20);
    constexpr Clock::duration kBlocked = std::chrono::milliseconds(2);  // a write this long waited on the device
    constexpr int kLeadBlocks = 3;  // more than the ALSA buffer, so a blocking device fills its own

    Playback& playback = *static_cast<Playback*>(self);
    Player& player = *playback.player;
    AudioOutput& device = *playback.output;
    const uint8_t* block = player.hifi ? player.hifi->Output() : player.mixer.Output();
    Clock::time_point played = Clock::now();  // when all blocks written so far will have played
    while (!playback.stopAudio.load(std::memory_order_acquire)) {
        player.RenderBlock();
        const Clock::time_point before = Clock::now();
        device.Write(block);
        const Clock::time_point after = Clock::now();
        played += kBlockTime;
        // After a stall the time lost is not made up with a burst of blocks.
        if (after - before >= kBlocked || played < after) played = after;
        if (played - after > kLeadBlocks * kBlockTime) {
            std::this_thread::sleep_until(played - kLeadBlocks * kBlockTime);
        }
    }
    return nullptr;
}

void Playback::Release() {
    player.reset();
    module.reset();
    output.reset();  // closes the device
}

bool Playback::Fail(const std::string& why, bool device) {
    Release();
    failure = why;
    deviceFailed = device;
    return false;
}

bool Playback::Start(TuneFile* file, int volume) {
    Stop();  // one audio thread at most, whatever the caller forgot
    if (file == nullptr) return Fail("no file");

    std::string why;
    output = openOutput(why);
    if (!output) return Fail("no sound device (" + why + ")", true);
    const bool playsHiFi = hifi && output->ConfigureHiFi();
    if (!playsHiFi && !output->Configure()) return Fail("the sound device refuses 22050 Hz 16-bit stereo", true);

    module = std::make_unique<Module>(file->bytes.get(), file->count);
    if (module->Parse() != 0) return Fail(std::string("not a playable module: ") + module->RefusalReason());
    player = std::make_unique<Player>(module.get(), true);
    if (player->Init() != 0) return Fail("the mixer could not be set up");
    player->mixer.masterVolume.store(volume);
    player->mixer.separation.store(separation);
    if (playsHiFi) player->EnableHiFi();

    stopAudio.store(false, std::memory_order_release);
    const int error = pthread_create(&audioThread, nullptr, AudioThreadMain, this);
    if (error != 0) return Fail(std::string("no audio thread: ") + std::strerror(error));
    audioThreadRunning = true;
    failure.clear();
    deviceFailed = false;
    return true;
}

void Playback::Stop() {
    stopAudio.store(true, std::memory_order_release);
    if (audioThreadRunning) {
        pthread_join(audioThread, nullptr);
        audioThreadRunning = false;
    }
    Release();
}

void Playback::SetSound(bool hifiWanted, int separationWanted) {
    hifi = hifiWanted;
    separation = separationWanted;
}

void Playback::SetVolume(int volume) {
    if (player) player->mixer.masterVolume.store(volume);
}

LSoundPlayer* Playback::Mixer() { return player ? &player->mixer : nullptr; }

// Only regular files are read, so that a FIFO or device node among the tunes cannot
// hang the player.
std::unique_ptr<TuneFile> LoadTuneFile(const char* path, std::string* whyNot) {
    auto file = std::make_unique<TuneFile>();
    std::string why;
    const bool read = ReadWholeFile(
        path, Module::kLargestFile,
        [&file](size_t count) {
            file->count = static_cast<uint32_t>(count);
            file->bytes.reset(new (std::nothrow) uint8_t[count]);
            return file->bytes.get();
        },
        why);
    if (!read && whyNot != nullptr) *whyNot = why;
    return read ? std::move(file) : nullptr;
}

bool StartTune(TuneFile* file, int volume) { return Current().Start(file, volume); }
void StopTune() { Current().Stop(); }
void SetTuneVolume(int volume) { Current().SetVolume(volume); }
LSoundPlayer* CurrentSoundPlayer() { return Current().Mixer(); }
const std::string& TuneFailure() { return Current().Failure(); }
bool TuneDeviceFailed() { return Current().DeviceFailed(); }
