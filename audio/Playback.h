#pragma once
#include <pthread.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioOutput.h"
#include "audio/TunePlayback.h"

// Opens the device a tune is to play on: open but not yet configured, or null when
// there is none, with `why` saying what was tried.
using OutputOpener = std::function<std::unique_ptr<AudioOutput>(std::string& why)>;

// One tune at a time, played on its own audio thread into a sound device that
// `openOutput` gives for each started tune, at the pace the device takes the
// blocks; the tunes queued after it play into the same device. Every call comes
// from one thread (the screen's); the audio thread touches nothing but the
// sequence of tunes and the device.
class Playback : public TunePlayback {
public:
    explicit Playback(OutputOpener openOutput);
    ~Playback() override;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // How the next tunes sound: in hi-fi (the 48 kHz band-limited mixer) where the
    // device takes its blocks, exact blocks elsewhere; with `separation` per cent
    // (0..100) of each side from its own voices. Exact at 100 until set.
    void SetSound(bool hifi, int separation);

    // False, and silence, also when there is no device or it refuses the format.
    bool Start(std::unique_ptr<TuneFile> file, int volume) override;
    void Stop() override;
    bool Queue(std::unique_ptr<TuneFile> file) override;
    const std::string& Failure() const override { return failure; }
    bool DeviceFailed() const override { return deviceFailed; }

    // The playing tune's stream and file, for inspection while no queued tune may
    // start; null when none plays.
    const TuneStream* Stream() const;
    const TuneFile* File() const;

private:
    static void* AudioThreadMain(void* self);
    // Back to idle: the tunes (stream, file), then the device.
    void Release();
    // Release, with `why` kept for Failure(); false.
    bool Fail(const std::string& why, bool device = false);

    OutputOpener openOutput;
    // Written only while no audio thread runs (before creating it, after joining it),
    // so the audio thread reads them unlocked.
    std::unique_ptr<AudioOutput> output;  // the playing tune's configured device
    std::atomic<bool> stopAudio{false};   // tells the audio thread to finish
    bool hifi = false;                    // play hi-fi blocks where the device takes them
    bool playsHiFi = false;               // the open device takes hi-fi blocks
    int separation = 100;                 // per cent of each side from its own voices, 0..100
    pthread_t audioThread{};              // valid while audioThreadRunning
    bool audioThreadRunning = false;      // started and not yet joined
    std::string failure;                  // why the last Start failed, or ""
    bool deviceFailed = false;            // it failed on the sound device
};
