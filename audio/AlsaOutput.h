#pragma once
#include <string>

#include "audio/AudioOutput.h"

typedef struct _snd_pcm snd_pcm_t;

// An ALSA PCM in place of the OSS device, for desktops that have none: same rate,
// format and blocking 441-frame writes, so the tune sounds without any setup. It
// also takes the hi-fi blocks: 48000 Hz, written 960 frames at a time.
class AlsaOutput : public AudioOutput {
public:
    static constexpr const char* kDefaultPcm = "default";

    explicit AlsaOutput(const char* pcmName = kDefaultPcm);
    ~AlsaOutput() override;

    // Opens the PCM for blocking playback; false, with ALSA's reason in `why` when
    // given, when it cannot be opened.
    bool Open(std::string* why = nullptr);
    bool Configure() override;
    bool ConfigureHiFi() override;
    // Sets the PCM up for writes of `blockFrames` frames at `rate` frames a second,
    // for a program that mixes its own blocks (quadwave-play's 882 frames at 44100
    // Hz). False, the PCM still open, when it refuses.
    bool ConfigureBlocks(unsigned rate, int blockFrames);
    void Write(const uint8_t* block) override;
    // Waits until what was written has been played.
    void Drain();
    void Close() override;

private:
    const char* pcmName;      // ALSA device name, not owned
    snd_pcm_t* pcm = nullptr;  // open PCM, or null
    int blockFrames = kBlockFrames;  // frames a Write hands over: 441, or 960 in hi-fi
};
