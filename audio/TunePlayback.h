#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "audio/LSoundPlayer.h"
#include "audio/TuneFile.h"

// What the screen plays its tunes through: one tune at a time, from its file's
// bytes, which the playback keeps while the tune plays. Every call comes from the
// screen's thread. Two kinds exist: Playback keeps its own time on an audio thread
// into a sound device; SteppedPlayback has neither and plays one block per frame.
class TunePlayback {
public:
    // The scope's pictures of the playing voices: 32 unsigned levels (128 = silence)
    // for each of voices 0..3.
    using ScopePictures = uint8_t[LSoundPlayer::kScopeVoices][LSoundPlayer::kScopeBytes];

    virtual ~TunePlayback() = default;

    // Stops what plays, then plays the tune in `file` at master volume `volume` from
    // its first block on. False, silence and the file freed when it cannot play;
    // Failure() then says why.
    virtual bool Start(std::unique_ptr<TuneFile> file, int volume) = 0;
    // Ends the tune and frees its file; harmless when nothing plays.
    virtual void Stop() = 0;
    // Master volume of the playing tune, unclamped; nothing when none plays.
    virtual void SetVolume(int volume) = 0;
    // Copies the playing tune's scope pictures as its mixer last left them. False,
    // and nothing copied, when no tune plays.
    virtual bool ReadScope(ScopePictures pictures) const = 0;
    // A frame of the screen begins, before anything is drawn. A playback that keeps
    // its own time ignores it.
    virtual void NextFrame() {}
    // Why the last Start failed, in a few words; "" after one that played.
    virtual const std::string& Failure() const = 0;
    // The last Start failed for want of a sound device that takes the blocks.
    virtual bool DeviceFailed() const = 0;
};
