/*
 * Maps an output rate to the hi-fi mixer built for it; any other rate gives null, or a block of 0
 * frames.
 */
#include "audio/HiFiMixer.h"

#include "audio/HiFiMixerAt.h"

std::unique_ptr<HiFiMixer> HiFiMixer::ForRate(int rate) {
    if (rate == HiFiMixer48::kRate) return std::make_unique<HiFiMixer48>();
    if (rate == HiFiMixer44::kRate) return std::make_unique<HiFiMixer44>();
    return nullptr;
}

int HiFiMixer::BlockFramesAt(int rate) {
    if (rate == HiFiMixer48::kRate) return HiFiMixer48::kBlockFrames;
    if (rate == HiFiMixer44::kRate) return HiFiMixer44::kBlockFrames;
    return 0;
}
