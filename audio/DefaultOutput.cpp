/*
 * Opens a sound device by trying two back ends in turn and returning the first that opens; the two
 * functions differ only in their order.
 */
#include "audio/DefaultOutput.h"

#include "audio/AlsaOutput.h"
#include "audio/OssOutput.h"

std::unique_ptr<AudioOutput> OpenDefaultOutput(std::string& why) {
    std::string ossWhy, alsaWhy;
    auto oss = std::make_unique<OssOutput>();
    if (oss->Open(&ossWhy)) return oss;
    auto alsa = std::make_unique<AlsaOutput>();
    if (alsa->Open(&alsaWhy)) return alsa;
    // Reached only when both failed: the reasons joined in the order tried.
    why = ossWhy + "; " + alsaWhy;
    return nullptr;
}

std::unique_ptr<AudioOutput> OpenHiFiOutput(std::string& why) {
    std::string ossWhy, alsaWhy;
    auto alsa = std::make_unique<AlsaOutput>();
    if (alsa->Open(&alsaWhy)) return alsa;
    auto oss = std::make_unique<OssOutput>();
    if (oss->Open(&ossWhy)) return oss;
    why = alsaWhy + "; " + ossWhy;
    return nullptr;
}
