#pragma once
#include <cstdint>
#include <memory>

class LSoundPlayer;

// A hi-fi mixer at one of the rates it renders (HiFiMixerAt has the design): what
// the core and the replay hold, choosing the rate at open.
class HiFiMixer {
public:
    virtual ~HiFiMixer() = default;
    HiFiMixer(const HiFiMixer&) = delete;
    HiFiMixer& operator=(const HiFiMixer&) = delete;

    // The mixer for `rate` frames a second, 48000 or 44100; null for any other rate.
    // Throws std::bad_alloc without memory.
    static std::unique_ptr<HiFiMixer> ForRate(int rate);
    // Frames of a 20 ms block at `rate`: 960 or 882; 0 where no hi-fi mixer renders it.
    static int BlockFramesAt(int rate);

    // Back to the state of a new mixer: silence, no step in transition, nothing heard.
    virtual void Reset() = 0;
    // Renders the next block from `voices` as they stand before their MixBlock.
    virtual void MixBlock(const LSoundPlayer& voices) = 0;
    // The last rendered block: BlockFrames() frames, left then right, signed 16-bit
    // little-endian.
    virtual const uint8_t* Output() const = 0;
    // Frames of a block at the mixer's rate.
    virtual int BlockFrames() const = 0;

protected:
    HiFiMixer() = default;
};
