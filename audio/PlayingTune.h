#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/TuneFile.h"
#include "audio/TuneStream.h"

// A tune started as the screen starts one: its file and the TuneStream that plays
// a copy of its bytes, at a master volume and separation, exact or in hi-fi, once
// or more. It renders the stream a whole 20 ms block at a time into a block of its
// own. One thread renders and seeks; the scope pictures may be read from another
// while it renders.
class PlayingTune {
public:
    // The scope's pictures of the playing voices: 32 unsigned levels (128 = silence)
    // for each of voices 0..3.
    using ScopePictures = uint8_t[LSoundPlayer::kScopeVoices][LSoundPlayer::kScopeBytes];

    // The tune in `file`, ready for its first block. Null, with `why` in a few words,
    // when the bytes hold no playable tune. `volume` 0..64, `separation` per cent of
    // each side from its own voices, 0..100; `hifi` renders the 48 kHz blocks;
    // `repeats` passes after the first, or TuneStream::kForever.
    static std::unique_ptr<PlayingTune> Start(std::unique_ptr<TuneFile> file, int volume, int separation,
                                              bool hifi, int repeats, std::string& why);
    PlayingTune(const PlayingTune&) = delete;
    PlayingTune& operator=(const PlayingTune&) = delete;

    // Renders the next 20 ms block (the first is silence), silence after the
    // stream's end. False, and nothing rendered, once the stream had ended.
    bool RenderBlock();
    // The block RenderBlock fills: 1764 exact bytes, or 3840 in hi-fi, little-endian.
    // The same place for every block.
    const uint8_t* Block() const { return block.data(); }
    // Master volume, held to 0..64; it reaches the sound with the next block.
    void SetVolume(int volume);
    void ReadScope(ScopePictures pictures) const;
    // Moves to `frame`, as TuneStream::Seek; a frame past its reach is ignored.
    void Seek(uint64_t frame) { stream->Seek(frame); }
    const TuneStream& Stream() const { return *stream; }
    const TuneFile& File() const { return *file; }

private:
    PlayingTune(std::unique_ptr<TuneFile> file, std::unique_ptr<TuneStream> stream);

    std::unique_ptr<TuneFile> file;      // the bytes as read, kept while the tune plays
    std::unique_ptr<TuneStream> stream;  // plays a copy of them
    std::vector<uint8_t> block;          // the last block rendered, 4 bytes a frame
};
