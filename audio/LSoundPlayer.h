#pragma once
#include <atomic>
#include <cstdint>

class Module;

// One mixer voice. The replay routine sets its state through the LSoundPlayer's
// voice operations; `Step` reads it once per output frame.
struct SoundVoice {
    const uint8_t* sample = nullptr;  // note data, 128 = zero line; null: silent
    const uint8_t* window = nullptr;  // data laid over part of the sample, or null
    uint16_t windowStart = 0;         // first sample position the window covers
    uint16_t windowLength = 0;        // positions covered; 0: no window
    uint16_t length = 0;              // sample length, bytes
    uint16_t loopStart = 0;           // bytes
    uint16_t loopLength = 0;          // bytes; 2 or less: no loop
    int32_t volume = 0;               // 0..64, master volume applied
    uint8_t side = 1;                 // 1 left channel, 0 right
    uint16_t position = 0;            // byte position, wraps at 65536
    bool playing = false;
    uint32_t fraction = 0;            // phase accumulator, +8192 per frame
    uint32_t divisor = 0;             // 180633600 / frequency in Hz, at least 1
    uint32_t readable = 0;            // file bytes at `sample`; reads past them give 128
};

// Four-voice mixer: renders blocks of 441 stereo frames of signed 16-bit samples
// (20 ms at 22050 Hz) and keeps a 32-byte picture of each voice for the scope.
class LSoundPlayer {
public:
    static constexpr int kBlockFrames = 441;
    static constexpr int kBlockBytes = kBlockFrames * 4;
    static constexpr int kScopeVoices = 4;
    static constexpr int kScopeBytes = 32;

    explicit LSoundPlayer(const Module* module);
    virtual ~LSoundPlayer();

    bool Init(uint16_t voiceCount, bool stereo);

    // Voice operations: false, and no change, for a voice index out of range.
    bool StopVoice(int16_t voice);
    bool SetFrequency(int16_t voice, int hz);
    bool SetVolume(int16_t voice, int volume);
    bool SetWindow(int16_t voice, const uint8_t* data, uint16_t start, uint16_t length);
    bool SetSide(int16_t voice, int pan);
    bool StartNote(int16_t voice, uint8_t instrument, int hz, int volume);

    // Renders one block into `output`.
    bool MixBlock();

    // The last rendered block: 441 frames, left then right, signed 16-bit little-endian.
    const uint8_t* Output() const { return output; }

    // The 32-byte snapshot of voice 0..3 as the last output frame left it. Safe to call
    // from another thread while the mixer runs; never blocks the mixer.
    void ReadScope(int voice, uint8_t out[kScopeBytes]) const;

    // Voice `voice` for inspection, or null out of range.
    const SoundVoice* Voice(int16_t voice) const;

    std::atomic<int> masterVolume{50};  // 0..64, applied when a voice's volume is set

private:
    // scope representation, helpers and the rest are the mixer's own
    const Module* module;
    int16_t voiceCount = 0;
    int stereo = 0;
    SoundVoice* voices = nullptr;
    uint8_t* output = nullptr;
};
