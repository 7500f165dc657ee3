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
    void Write(const uint8_t* block) override;
    void Close() override;

private:
    const char* pcmName;      // ALSA device name, not owned
    snd_pcm_t* pcm = nullptr;  // open PCM, or null
    int blockFrames = kBlockFrames;  // frames a Write hands over: 441, or 960 in hi-fi
};
