#pragma once
#include <memory>
#include <string>

#include "audio/AudioOutput.h"

// The sound device to play on, open but not yet configured: the OSS device, or
// where it cannot be opened the ALSA default PCM. Null when neither opens, with
// `why` naming both and what each said.
std::unique_ptr<AudioOutput> OpenDefaultOutput(std::string& why);
