#include "audio/Playback.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

Playback::Playback(OutputOpener openOutput) : openOutput(std::move(openOutput)) {}

Playback::~Playback() { Stop(); }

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
    PlayingTune& tune = *playback.tune;
    AudioOutput& device = *playback.output;
    const uint8_t* block = tune.Block();
    Clock::time_point played = Clock::now();  // when all blocks written so far will have played
    while (!playback.stopAudio.load(std::memory_order_acquire)) {
        tune.RenderBlock();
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
    tune.reset();
    output.reset();  // closes the device
}

bool Playback::Fail(const std::string& why, bool device) {
    Release();
    failure = why;
    deviceFailed = device;
    return false;
}

bool Playback::Start(std::unique_ptr<TuneFile> file, int volume) {
    Stop();  // one audio thread at most, whatever the caller forgot
    if (file == nullptr) return Fail("no file");

    std::string why;
    output = openOutput(why);
    if (!output) return Fail("no sound device (" + why + ")", true);
    const bool playsHiFi = hifi && output->ConfigureHiFi();
    if (!playsHiFi && !output->Configure()) return Fail("the sound device refuses 22050 Hz 16-bit stereo", true);

    tune = PlayingTune::Start(std::move(file), volume, separation, playsHiFi, why);
    if (!tune) return Fail(why);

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
    if (tune) tune->SetVolume(volume);
}

bool Playback::ReadScope(ScopePictures pictures) const {
    if (!tune) return false;
    tune->ReadScope(pictures);
    return true;
}

const TuneStream* Playback::Stream() const { return tune ? &tune->Stream() : nullptr; }

const TuneFile* Playback::File() const { return tune ? &tune->File() : nullptr; }
