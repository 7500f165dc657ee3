#include "audio/PlayingTune.h"

#include "audio/HiFiMixer.h"

PlayingTune::PlayingTune(std::unique_ptr<TuneFile> tuneFile)
    : file(std::move(tuneFile)), module(file->bytes.get(), file->count) {}

std::unique_ptr<PlayingTune> PlayingTune::Start(std::unique_ptr<TuneFile> file, int volume, int separation,
                                                bool hifi, std::string& why) {
    std::unique_ptr<PlayingTune> tune(new PlayingTune(std::move(file)));
    if (tune->module.Parse() != 0) {
        why = std::string("not a playable module: ") + tune->module.RefusalReason();
        return nullptr;
    }
    tune->player = std::make_unique<Player>(&tune->module, true);
    if (tune->player->Init() != 0) {
        why = "the mixer could not be set up";
        return nullptr;
    }
    tune->SetVolume(volume);
    tune->player->mixer.separation.store(separation);
    if (hifi) tune->player->EnableHiFi();
    return tune;
}

const uint8_t* PlayingTune::Block() const {
    return player->hifi ? player->hifi->Output() : player->mixer.Output();
}

void PlayingTune::ReadScope(TunePlayback::ScopePictures pictures) const {
    for (int v = 0; v < LSoundPlayer::kScopeVoices; ++v) player->mixer.ReadScope(v, pictures[v]);
}
