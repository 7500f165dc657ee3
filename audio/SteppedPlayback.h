#pragma once
#include <memory>
#include <string>

#include "audio/TunePlayback.h"

// Plays with no sound device and no thread, in step with the screen's frames: each
// frame renders, on the screen's thread, the one 20 ms block heard during it, as 50
// frames a second hear 50 blocks. What plays, and so the scope, follows from the
// frames alone: the same on every run, with a sound card or without. The blocks go
// nowhere. quadwave-shot plays its tunes through it.
class SteppedPlayback : public TunePlayback {
public:
    bool Start(std::unique_ptr<TuneFile> file, int volume) override;
    void Stop() override { sequence.Play(nullptr); }
    bool Queue(std::unique_ptr<TuneFile> file) override;
    // Renders the playing tune's next block: the first frame after Start hears its
    // first block, which is silence.
    void NextFrame() override { sequence.NextBlock(); }
    const std::string& Failure() const override { return failure; }
    bool DeviceFailed() const override { return false; }

private:
    // The tune in `file` as this playback plays it, or null with `failure` set.
    std::unique_ptr<PlayingTune> Open(std::unique_ptr<TuneFile> file);

    std::string failure;  // why the last Start or Queue failed, or ""
};
