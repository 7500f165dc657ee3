#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "audio/TunePlayback.h"

// The page's playback: the tune sounds in the page's AudioWorklet, which renders it
// through the library and posts each block's scope pictures back. This side keeps
// what the worklet is to play, for the page to hand over after each frame, and the
// pictures it last posted, for the scope.
class WebPlayback : public TunePlayback {
public:
    bool Start(std::unique_ptr<TuneFile> file, int volume) override;
    void Stop() override;
    // The page plays one tune for ever, as the console does: nothing follows it.
    bool Queue(std::unique_ptr<TuneFile>) override { return false; }
    bool ReadScope(ScopePictures pictures) const override;
    const std::string& Failure() const override { return failure; }
    bool DeviceFailed() const override { return false; }

    // The tune the worklet is to play (null once stopped) and the count of Starts
    // and Stops so far, which changes whenever that tune does.
    const TuneFile* Tune() const { return tune.get(); }
    uint32_t TuneChanges() const { return tuneChanges; }
    // The master volume the screen last set, 0..64.
    int WantedVolume() const { return Volume(); }
    // The worklet's latest pictures go here; they show from then until the tune
    // changes.
    uint8_t* ScopeBuffer() { return &posted[0][0]; }
    void ScopePosted() { scopeShown = tune != nullptr; }

private:
    std::unique_ptr<TuneFile> tune;  // the playing tune's file, or null
    uint32_t tuneChanges = 0;        // Starts and Stops so far
    ScopePictures posted = {};       // the worklet's last pictures, 128 the zero line
    bool scopeShown = false;         // `posted` is of the playing tune
    std::string failure;             // always "": the worklet reports its own failures
};
