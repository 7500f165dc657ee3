#pragma once
#include <memory>
#include <string>

#include "audio/AudioOutput.h"

// The sound device to play on, open but not yet configured: the OSS device, or
// where it cannot be opened the ALSA default PCM. Null when neither opens, with
// `why` naming both and what each said.
std::unique_ptr<AudioOutput> OpenDefaultOutput(std::string& why);

// For hi-fi playback: the ALSA default PCM, which takes the 48 kHz blocks, or
// where it cannot be opened the OSS device (which then plays exact blocks). Null
// when neither opens, with `why` as above.
std::unique_ptr<AudioOutput> OpenHiFiOutput(std::string& why);
