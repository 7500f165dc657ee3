#include "audio/SteppedPlayback.h"

namespace {
// Exact blocks with each side's own voices: the console's sound. Nobody hears it;
// the scope's pictures are the same in every sound.
constexpr int kSeparation = 100;
constexpr bool kHiFi = false;
}  // namespace

bool SteppedPlayback::Start(std::unique_ptr<TuneFile> file, int volume) {
    Stop();
    if (file == nullptr) {
        failure = "no file";
        return false;
    }
    tune = PlayingTune::Start(std::move(file), volume, kSeparation, kHiFi, failure);
    if (!tune) return false;
    failure.clear();
    return true;
}

void SteppedPlayback::SetVolume(int volume) {
    if (tune) tune->SetVolume(volume);
}

bool SteppedPlayback::ReadScope(ScopePictures pictures) const {
    if (!tune) return false;
    tune->ReadScope(pictures);
    return true;
}

void SteppedPlayback::NextFrame() {
    if (tune) tune->RenderBlock();
}
