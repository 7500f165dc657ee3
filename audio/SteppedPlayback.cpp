#include "audio/SteppedPlayback.h"

namespace {
// Exact blocks with each side's own voices: the console's sound. Nobody hears it;
// the scope's pictures are the same in every sound.
constexpr int kSeparation = 100;
constexpr bool kHiFi = false;
}  // namespace

std::unique_ptr<PlayingTune> SteppedPlayback::Open(std::unique_ptr<TuneFile> file) {
    if (file == nullptr) {
        failure = "no file";
        return nullptr;
    }
    std::unique_ptr<PlayingTune> tune =
        PlayingTune::Start(std::move(file), TuneStream::kDefaultVolume, kSeparation, kHiFi, repeats, failure);
    if (tune) failure.clear();
    return tune;
}

bool SteppedPlayback::Start(std::unique_ptr<TuneFile> file, int volume) {
    Stop();
    std::unique_ptr<PlayingTune> tune = Open(std::move(file));
    if (!tune) return false;
    SetVolume(volume);
    sequence.Play(std::move(tune));
    return true;
}

bool SteppedPlayback::Queue(std::unique_ptr<TuneFile> file) {
    std::unique_ptr<PlayingTune> tune = Open(std::move(file));
    if (!tune) return false;
    sequence.Queue(std::move(tune));
    return true;
}
