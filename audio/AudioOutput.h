#pragma once
#include <cstdint>

// A sound device that takes 20 ms blocks of 22050 Hz signed 16-bit little-endian
// stereo (441 frames, 1764 bytes), or, if it can and is asked to, the hi-fi
// mixer's 20 ms blocks at 48000 Hz (960 frames, 3840 bytes). Writes block until the
// device has taken the block, which is what paces the audio thread at 50 blocks
// per second.
class AudioOutput {
public:
    static constexpr int kRate = 22050;       // frames per second
    static constexpr int kFrameBytes = 4;     // left then right, 16 bits each
    static constexpr int kBlockFrames = 441;  // frames per block, 20 ms
    static constexpr int kBlockBytes = kBlockFrames * kFrameBytes;  // 1764

    virtual ~AudioOutput() = default;

    // Sets the device up for the block format. False when it refuses; it is then
    // closed. Called once, on the main thread, before the first Write.
    virtual bool Configure() = 0;
    // Sets the device up for hi-fi blocks instead, when it can take them. False, the
    // device still open for Configure, when it cannot: the console's OSS device
    // plays its own format only.
    virtual bool ConfigureHiFi() { return false; }
    // Hands over one block of the configured format, blocking until the device has
    // taken it.
    // Errors drop (part of) the block and are not reported: the tune plays on.
    virtual void Write(const uint8_t* block) = 0;
    // Releases the device; harmless when already closed.
    virtual void Close() = 0;
};
