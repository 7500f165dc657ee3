/*
 * Steps one tune block by block through a Player over a Module over a private copy of the file
 * bytes, then hands out the last block and the scope pictures. Start must succeed before Render.
 * BlocksUntilLoop counts the blocks to the first loop on a throwaway render.
 */
#include "tools/render/TuneRender.h"

#include "audio/HiFiMixer.h"
#include "audio/LSoundPlayer.h"

TuneRender::TuneRender(const std::vector<uint8_t>& fileBytes)
    : bytes(fileBytes), module(bytes.data(), uint32_t(bytes.size())), player(&module, true) {}

bool TuneRender::Start(int volume, std::string& why, bool hifi, int separation) {
    if (module.Parse() != 0) {
        why = std::string("not a playable module: ") + module.RefusalReason();
        return false;
    }
    if (player.Init() != 0) {
        why = "the mixer could not be set up";
        return false;
    }
    if (volume >= 0) player.mixer.masterVolume = volume;
    player.mixer.separation = separation;
    if (hifi) player.EnableHiFi();
    return true;
}

bool TuneRender::Render() { return player.RenderBlock(); }

const uint8_t* TuneRender::Block() const {
    return player.hifi ? player.hifi->Output() : player.mixer.Output();
}

int TuneRender::BlockBytes() const {
    return player.hifi ? HiFiMixer::kBlockBytes : LSoundPlayer::kBlockBytes;
}

void TuneRender::Scope(uint8_t out[kScopeRecordBytes]) const {
    for (int v = 0; v < LSoundPlayer::kScopeVoices; ++v) {
        player.mixer.ReadScope(v, out + v * LSoundPlayer::kScopeBytes);
    }
}

int64_t BlocksUntilLoop(const std::vector<uint8_t>& fileBytes, int64_t limit) {
    TuneRender render(fileBytes);
    std::string why;
    if (!render.Start(-1, why)) return -1;
    // Starting at 1 counts the looping block itself: a loop on the third Render gives 3.
    for (int64_t block = 1; block <= limit; ++block) {
        if (render.Render()) return block;
    }
    return -1;
}
