#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "audio/TuneFile.h"
#include "audio/TunePlayback.h"
#include "module/Module.h"
#include "module/Player.h"

// A tune started as the screen starts one: its file, the Module parsed over the
// file's bytes and the Player with its mixer, at a master volume and separation, in
// hi-fi or not. One thread renders its blocks; the volume and the scope pictures may
// be reached from another.
class PlayingTune {
public:
    // The tune in `file`, ready for its first block. Null, with `why` in a few words,
    // when the bytes hold no playable tune. `volume` 0..64, `separation` per cent of
    // each side from its own voices, 0..100; `hifi` renders the 48 kHz blocks.
    static std::unique_ptr<PlayingTune> Start(std::unique_ptr<TuneFile> file, int volume, int separation,
                                              bool hifi, std::string& why);
    PlayingTune(const PlayingTune&) = delete;
    PlayingTune& operator=(const PlayingTune&) = delete;

    // Renders the next 20 ms block (the first is silence).
    void RenderBlock() { player->RenderBlock(); }
    // The block RenderBlock fills: 1764 exact bytes, or 3840 in hi-fi. The same
    // place for every block.
    const uint8_t* Block() const;
    void SetVolume(int volume) { player->mixer.masterVolume.store(volume); }
    void ReadScope(TunePlayback::ScopePictures pictures) const;
    LSoundPlayer& Mixer() { return player->mixer; }
    const TuneFile& File() const { return *file; }

private:
    explicit PlayingTune(std::unique_ptr<TuneFile> file);

    std::unique_ptr<TuneFile> file;  // the bytes the module reads and rewrites
    Module module;                   // over the file's bytes
    std::unique_ptr<Player> player;  // made once the module has parsed
};
