#include "audio/DefaultOutput.h"

#include "audio/AlsaOutput.h"
#include "audio/OssOutput.h"

std::unique_ptr<AudioOutput> OpenDefaultOutput() {
    auto oss = std::make_unique<OssOutput>();
    if (oss->Open()) return oss;
    auto alsa = std::make_unique<AlsaOutput>();
    if (alsa->Open()) return alsa;
    return nullptr;
}
