#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioOutput.h"
#include "module/Module.h"
#include "module/Player.h"

// The bytes of a tune file read whole into memory. The playing Module reads and
// rewrites them in place, so they must outlive the tune that plays them.
struct TuneFile {
    std::unique_ptr<uint8_t[]> bytes;  // file contents
    uint32_t count = 0;                // byte count
};

// Opens the device a tune is to play on: open but not yet configured, or null when
// there is none, with `why` saying what was tried.
using OutputOpener = std::function<std::unique_ptr<AudioOutput>(std::string& why)>;

// One tune at a time, played on its own audio thread into a sound device that
// `openOutput` gives for each tune. Every call comes from one thread (the main
// thread); the audio thread touches nothing but the tune's Player and device.
class Playback {
public:
    explicit Playback(OutputOpener openOutput);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // How the next tunes sound: in hi-fi (the 48 kHz band-limited mixer) where the
    // device takes its blocks, exact blocks elsewhere; with `separation` per cent
    // (0..100) of each side from its own voices. Exact at 100 until set.
    void SetSound(bool hifi, int separation);

    // Stops what plays, then plays `file` at master volume `volume` from its first
    // block on. False, and silence, when there is no device, the device refuses
    // the format or the file is no playable tune; Failure() then says which.
    bool Start(TuneFile* file, int volume);
    // Why the last Start failed, in a few words; "" after one that played.
    const std::string& Failure() const { return failure; }
    // The last Start failed for want of a sound device that takes the blocks.
    bool DeviceFailed() const { return deviceFailed; }
    // Harmless when nothing plays.
    void Stop();
    // Master volume of the playing tune; nothing when none plays.
    void SetVolume(int volume);
    // The playing tune's mixer, for its scope pictures; null when none plays.
    LSoundPlayer* Mixer();

private:
    static void* AudioThreadMain(void* self);
    // Back to idle: player, module, device, in that order.
    void Release();
    // Release, with `why` kept for Failure(); false.
    bool Fail(const std::string& why, bool device = false);

    OutputOpener openOutput;
    Playback* outer;                      // what the screen's calls acted on before this one
    // Written only while no audio thread runs (before creating it, after joining it),
    // so the audio thread reads them unlocked.
    std::unique_ptr<AudioOutput> output;  // the playing tune's configured device
    std::unique_ptr<Module> module;       // the playing tune's module, over the file's bytes
    std::unique_ptr<Player> player;       // its replay routine with the mixer
    std::atomic<bool> stopAudio{false};   // tells the audio thread to finish
    bool hifi = false;                    // play hi-fi blocks where the device takes them
    int separation = 100;                 // per cent of each side from its own voices, 0..100
    pthread_t audioThread{};              // valid while audioThreadRunning
    bool audioThreadRunning = false;      // started and not yet joined
    std::string failure;                  // why the last Start failed, or ""
    bool deviceFailed = false;            // it failed on the sound device
};

// The screen's calls. They act on the newest Playback still alive or, when there
// is none, on one over the system's sound device (see DefaultOutput.h), made on
// first use; so a test that makes a Playback over a device of its own has the
// screen play into it.
// Null on any failure, with the reason in `why` when given.
std::unique_ptr<TuneFile> LoadTuneFile(const char* path, std::string* why = nullptr);
bool StartTune(TuneFile* file, int volume);  // true when the tune plays
void StopTune();                             // harmless when nothing plays
void SetTuneVolume(int volume);              // master volume of the playing tune
LSoundPlayer* CurrentSoundPlayer();          // the playing tune's mixer, or null
const std::string& TuneFailure();            // why the last StartTune failed, or ""
bool TuneDeviceFailed();                     // it failed on the sound device
