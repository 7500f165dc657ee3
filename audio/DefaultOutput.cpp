#include "audio/DefaultOutput.h"

#include "audio/AlsaOutput.h"
#include "audio/OssOutput.h"

namespace {

// The first of the two devices that opens, ALSA's default PCM first or the OSS
// device first; null, with what each said, when neither does.
std::unique_ptr<AudioOutput> OpenFirstOf(bool alsaFirst, std::string& why) {
    auto oss = std::make_unique<OssOutput>();
    auto alsa = std::make_unique<AlsaOutput>();
    std::string ossWhy, alsaWhy;
    if (alsaFirst && alsa->Open(&alsaWhy)) return alsa;
    if (oss->Open(&ossWhy)) return oss;
    if (!alsaFirst && alsa->Open(&alsaWhy)) return alsa;
    why = alsaFirst ? alsaWhy + "; " + ossWhy : ossWhy + "; " + alsaWhy;
    return nullptr;
}

}  // namespace

std::unique_ptr<AudioOutput> OpenDefaultOutput(std::string& why) { return OpenFirstOf(false, why); }

std::unique_ptr<AudioOutput> OpenHiFiOutput(std::string& why) { return OpenFirstOf(true, why); }
