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
    TuneSequence& tunes = playback.sequence;
    AudioOutput& device = *playback.output;
    Clock::time_point played = Clock::now();  // when all blocks written so far will have played
    while (!playback.stopAudio.load(std::memory_order_acquire)) {
        const uint8_t* block = tunes.NextBlock();
        if (block == nullptr) {
            // Paused, or nothing left to play: nothing is written, and the device
            // runs dry. The reckoning starts over with the next block.
            std::this_thread::sleep_for(kBlockTime);
            played = Clock::now();
            continue;
        }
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
    sequence.Play(nullptr);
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
    playsHiFi = hifi && output->ConfigureHiFi();
    if (!playsHiFi && !output->Configure()) return Fail("the sound device refuses 22050 Hz 16-bit stereo", true);

    std::unique_ptr<PlayingTune> tune =
        PlayingTune::Start(std::move(file), volume, separation, playsHiFi, repeats, why);
    if (!tune) return Fail(why);
    SetVolume(volume);
    sequence.Play(std::move(tune));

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

// The queued tune is rendered as the playing one is, into the same device.
bool Playback::Queue(std::unique_ptr<TuneFile> file) {
    if (!audioThreadRunning) {
        failure = "nothing plays";
        return false;
    }
    if (file == nullptr) {
        failure = "no file";
        return false;
    }
    std::string why;
    std::unique_ptr<PlayingTune> tune =
        PlayingTune::Start(std::move(file), TuneStream::kDefaultVolume, separation, playsHiFi, repeats, why);
    if (!tune) {
        failure = why;
        return false;
    }
    sequence.Queue(std::move(tune));
    failure.clear();
    return true;
}

const TuneStream* Playback::Stream() const {
    const PlayingTune* tune = sequence.Playing();
    return tune ? &tune->Stream() : nullptr;
}

const TuneFile* Playback::File() const {
    const PlayingTune* tune = sequence.Playing();
    return tune ? &tune->File() : nullptr;
}
