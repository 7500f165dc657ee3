#include "audio/AlsaOutput.h"

#include <alsa/asoundlib.h>

#include "audio/HiFiMixerAt.h"

namespace {

// About two blocks of buffer: close to the OSS device's latency, yet enough that
// a desktop's scheduling hiccups rarely drain it.
const unsigned kBufferMicroseconds = 40000;

// ALSA reports its failures on stderr, several lines at a time. The library's
// messages are dropped: the player says in one line what it tried (see Open).
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaOutput::AlsaOutput(const char* pcmName) : pcmName(pcmName) {}

AlsaOutput::~AlsaOutput() { Close(); }

bool AlsaOutput::Open(std::string* why) {
    snd_lib_error_set_handler(IgnoreAlsaMessage);
    const int error = snd_pcm_open(&pcm, pcmName, SND_PCM_STREAM_PLAYBACK, 0);
    if (error < 0) {
        pcm = nullptr;
        if (why != nullptr) *why = std::string("ALSA \"") + pcmName + "\": " + snd_strerror(error);
        return false;
    }
    return true;
}

bool AlsaOutput::Configure() {
    // Resampling is allowed so that a card without 22050 Hz still plays; a device
    // that takes the rate as it is gets the blocks unchanged.
    bool accepted = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                       2, kRate, 1, kBufferMicroseconds) == 0;
    if (!accepted) Close();
    blockFrames = kBlockFrames;
    return accepted;
}

bool AlsaOutput::ConfigureHiFi() {
    // The same buffer time, so the same pacing and latency as the exact blocks. A
    // PCM that refuses stays open, unconfigured, for Configure.
    return ConfigureBlocks(HiFiMixer48::kRate, HiFiMixer48::kBlockFrames);
}

bool AlsaOutput::ConfigureBlocks(unsigned rate, int frames) {
    const bool accepted = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, rate, 1,
                                             kBufferMicroseconds) == 0;
    if (accepted) blockFrames = frames;
    return accepted;
}

void AlsaOutput::Write(const uint8_t* block) {
    snd_pcm_uframes_t written = 0;
    bool recovered = false;
    const snd_pcm_uframes_t frames = snd_pcm_uframes_t(blockFrames);
    while (written < frames) {
        snd_pcm_sframes_t result = snd_pcm_writei(pcm, block + written * kFrameBytes, frames - written);
        if (result > 0) {
            written += static_cast<snd_pcm_uframes_t>(result);
            continue;
        }
        if (result == 0) return;  // a blocking PCM that takes nothing: give the block up
        // An underrun (the desktop stalled us) or a suspend is recovered and the
        // block written again, so a stall never silences the tune for good; an
        // error that survives one recovery drops the block.
        if (recovered || snd_pcm_recover(pcm, static_cast<int>(result), 1) < 0) return;
        recovered = true;
    }
}

void AlsaOutput::Drain() {
    if (pcm) snd_pcm_drain(pcm);
}

void AlsaOutput::Close() {
    if (pcm) snd_pcm_close(pcm);
    pcm = nullptr;
}
