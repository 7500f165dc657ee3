#pragma once
#include <atomic>
#include <cstdint>

class Module;

// One mixer voice. The replay routine sets its state through the LSoundPlayer's
// voice operations between blocks; MixBlock moves it on frame by frame.
struct SoundVoice {
    const uint8_t* sample = nullptr;  // note data, 128 = zero line; null: silent
    const uint8_t* window = nullptr;  // data laid over part of the sample, or null
    uint16_t windowStart = 0;         // first sample position the window covers, 0..65535
    uint16_t windowLength = 0;        // positions covered, 0..65535; 0: no window
    uint16_t length = 0;              // sample length in bytes, 0..65534
    uint16_t loopStart = 0;           // loop start in bytes, 0..65535
    uint16_t loopLength = 0;          // loop length in bytes, 0..65534; 2 or less: no loop
    int32_t volume = 0;               // effective volume 0..64, master volume applied
    uint8_t side = 1;                 // 1 left channel, 0 right
    uint16_t position = 0;            // byte position, wraps at 65536
    bool playing = false;             // the voice sounds
    uint32_t fraction = 0;            // phase, +8192 per frame; below `divisor` after it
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
    static constexpr int16_t kMaxVoices = 4;  // the Player's four; Init keeps no more

    explicit LSoundPlayer(const Module* module);

    // Fresh voices, `voiceCount` of them up to kMaxVoices, and a silent block. False,
    // and nothing changed, without a module.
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

    // The 32-byte snapshot of voice 0..3 as the last frame of the last mixed block left
    // it (a flat line of 128 for other voices). Safe to call from another thread while
    // the mixer runs; it never blocks the mixer.
    void ReadScope(int voice, uint8_t out[kScopeBytes]) const;

    // Voice `voice` for inspection, or null out of range.
    const SoundVoice* Voice(int16_t voice) const;

    // The byte the voice sounds at its position (window, end and file rules applied).
    static uint8_t HeldByte(const SoundVoice& v);

    std::atomic<int> masterVolume{50};  // 0..64, applied when a voice's volume is set
    // Share of a channel that comes from its own side's voices, in per cent, 0..100;
    // the rest comes from the other side (headphone listening). 100 is the console's
    // hard left and right.
    std::atomic<int> separation{100};

private:
    // The published snapshot of one voice. Rather than 32 bytes, the audio side
    // publishes what they are made of (a source and a volume) and ReadScope scales
    // them. File bytes never change after parsing, so the reader may take them
    // straight from the module; window bytes belong to the Player and change between
    // blocks, so they are copied here when they change. Every field is a relaxed
    // atomic: a reader may see a source of one refresh with a volume of the next (a
    // mixed picture), never a read outside the file or a data race.
    struct ScopeSlot {
        std::atomic<uint32_t> fileOffset{0};  // file byte of snapshot byte 0 (kind file)
        std::atomic<uint32_t> look{0};        // kind << 14 | volume mod 16384
        std::atomic<uint8_t> window[kScopeBytes];  // window copy, 128 past its length
        uint8_t windowCopy[kScopeBytes] = {};      // audio side's copy, to spot changes
        uint16_t windowCopyLength = 0;             // bytes of windowCopy in use, 0..32
    };

    bool InRange(int16_t voice) const { return voice >= 0 && voice < voiceCount; }
    // Moves the voice on by the whole positions its phase has reached in one frame.
    static void Advance(SoundVoice& v);
    // Adds the playing voice's 441 frames to the channel sums `into`, moving it on.
    void RenderVoice(SoundVoice& v, int32_t* into) const;
    // Frames 1..440 of RenderVoice, with or without a loop.
    template <bool kLoops>
    void RenderFrom(SoundVoice& v, int32_t* into) const;
    // Publishes the snapshot of voice 0..3 for the state it has now.
    void Publish(int16_t voice);
    // Refreshes the published window copy of voice 0..3 if the window changed.
    void PublishWindow(int16_t voice);

    const Module* module;             // the tune StartNote reads; not owned
    int16_t voiceCount = 0;           // voices in use, 0..kMaxVoices
    int stereo = 0;                   // 1: SetSide may put voices right; 0: all left
    SoundVoice voices[kMaxVoices];    // the first voiceCount are in use
    uint8_t output[kBlockBytes] = {}; // the last rendered block
    ScopeSlot scopes[kScopeVoices];   // snapshots of voices 0..3
    int32_t sums[2][kBlockFrames];    // left, right sums of the block, -128..127 per voice
};
