#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/TuneFile.h"
#include "audio/TuneSequence.h"

// What the screen plays its tunes through: one tune at a time, from its file's
// bytes, which the playback keeps while the tune plays, and the tune queued to
// follow it. Every call comes from the screen's thread. Two kinds exist: Playback
// keeps its own time on an audio thread into a sound device; SteppedPlayback has
// neither and plays one block per frame. Both play their tunes through a
// TuneSequence, which the listening controls (volume, pause, seek) reach.
class TunePlayback {
public:
    using ScopePictures = PlayingTune::ScopePictures;

    virtual ~TunePlayback() = default;

    // Stops what plays, then plays the tune in `file` at master volume `volume` from
    // its first block on, unpaused. False, silence and the file freed when it cannot
    // play; Failure() then says why.
    virtual bool Start(std::unique_ptr<TuneFile> file, int volume) = 0;
    // Ends the tune and frees its file; harmless when nothing plays.
    virtual void Stop() = 0;
    // The tune in `file` plays when the playing one ends, with no gap. False, and
    // nothing queued, when it cannot play (or nothing plays); Failure() says why.
    virtual bool Queue(std::unique_ptr<TuneFile> file) = 0;
    // A frame of the screen begins, before anything is drawn. A playback that keeps
    // its own time ignores it.
    virtual void NextFrame() {}
    // Why the last Start or Queue failed, in a few words; "" after one that played.
    virtual const std::string& Failure() const = 0;
    // The last Start failed for want of a sound device that takes the blocks.
    virtual bool DeviceFailed() const = 0;

    // Tunes started or queued from now on play `count` more passes after the first,
    // or TuneStream::kForever (as until set).
    void SetRepeats(int count) { repeats = count; }
    // Master volume, held to 0..64, of the playing tune and those after it.
    void SetVolume(int volume) { sequence.SetVolume(std::clamp(volume, 0, TuneStream::kMaxVolume)); }
    int Volume() const { return sequence.Volume(); }
    // Copies the playing tune's scope pictures as its mixer last left them. False,
    // and nothing copied, when no tune plays. (The web page's tune plays in its
    // audio worklet, which posts the pictures instead.)
    virtual bool ReadScope(ScopePictures pictures) const { return sequence.ReadScope(pictures); }
    // Paused, no block is played and the scope holds still.
    void SetPaused(bool paused) { sequence.SetPaused(paused); }
    bool Paused() const { return sequence.Paused(); }
    // The playing tune is rendered by the hi-fi mixer.
    bool HiFi() const { return sequence.Rate() != TuneStream::kExactRate; }
    // Moves the playing tune `seconds` on or back; see TuneSequence::SeekBy.
    void SeekBy(int seconds) { sequence.SeekBy(seconds); }
    // Queued tunes that began to play since the last Start.
    uint32_t QueuedStarts() const { return sequence.QueuedStarts(); }
    // Seconds of the playing tune played, and of one pass of it.
    uint32_t Elapsed() const { return uint32_t(sequence.Position() / uint64_t(sequence.Rate())); }
    uint32_t Length() const { return uint32_t(sequence.Duration() / uint64_t(sequence.Rate())); }

protected:
    TuneSequence sequence;               // the playing tune and the one queued
    int repeats = TuneStream::kForever;  // passes after the first of the tunes started next
};
