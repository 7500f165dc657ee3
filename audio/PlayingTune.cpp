/*
 * Ties a tune file to the stream opened on its bytes and renders the stream into a reusable block
 * buffer. Start picks the hi-fi or exact rate, applies repeats, separation and a clamped volume,
 * and gives the tune out.
 */
#include "audio/PlayingTune.h"

#include <algorithm>

#include "audio/HiFiMixerAt.h"

namespace {
constexpr int kFrameBytes = 4;  // left and right, signed 16-bit
}  // namespace

PlayingTune::PlayingTune(std::unique_ptr<TuneFile> tuneFile, std::unique_ptr<TuneStream> tuneStream)
    : file(std::move(tuneFile)),
      stream(std::move(tuneStream)),
      block(size_t(stream->BlockFrames()) * kFrameBytes) {}

std::unique_ptr<PlayingTune> PlayingTune::Start(std::unique_ptr<TuneFile> file, int volume, int separation,
                                                bool hifi, int repeats, std::string& why) {
    const int rate = hifi ? HiFiMixer48::kRate : TuneStream::kExactRate;
    // The stream reads bytes the TuneFile owns; moving the unique_ptr later leaves them in place.
    std::unique_ptr<TuneStream> stream = TuneStream::Open(file->bytes.get(), file->count, rate, why);
    if (!stream) return nullptr;
    stream->SetRepeats(repeats);
    stream->SetSeparation(separation);
    std::unique_ptr<PlayingTune> tune(new PlayingTune(std::move(file), std::move(stream)));
    tune->SetVolume(volume);
    return tune;
}

bool PlayingTune::RenderBlock() {
    // Once the stream has ended, no block is rendered and the caller gets false.
    if (stream->Ended()) return false;
    const size_t frames = stream->RenderLittleEndian(block.data(), block.size() / kFrameBytes);
    // A short render is padded with silence: 100 frames rendered leaves bytes from 400 on zeroed.
    std::fill(block.begin() + std::ptrdiff_t(frames * kFrameBytes), block.end(), uint8_t(0));
    return true;
}

// Out-of-range volumes are clamped, so -5 becomes 0.
void PlayingTune::SetVolume(int volume) { stream->SetVolume(std::clamp(volume, 0, TuneStream::kMaxVolume)); }

void PlayingTune::ReadScope(ScopePictures pictures) const {
    for (int v = 0; v < LSoundPlayer::kScopeVoices; ++v) stream->ReadScope(v, pictures[v]);
}
