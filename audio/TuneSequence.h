#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "audio/PlayingTune.h"

// The tunes a playback plays one after the other: the playing one, and the one
// queued to follow it. When the playing tune ends, the next block is the queued
// tune's first, so there is no gap between them. The listening controls (pause,
// seek, volume) are requests that the rendering thread takes up at its next block.
//
// Threads: one thread renders (NextBlock); the others call the rest. Play and
// Clear only while nothing renders. The rendering thread never allocates or frees:
// the tune it finishes waits in `retired` for the next Queue or Clear to free it.
class TuneSequence {
public:
    // The block to play next, or null while paused or with nothing to play (the
    // playing tune ended and none was queued). A null wants no block written.
    const uint8_t* NextBlock();

    // Plays `tune` (null: nothing) from its first block, unpaused, with nothing
    // queued.
    void Play(std::unique_ptr<PlayingTune> tune);
    // `tune` (null: none) follows the playing one, in place of any queued before.
    void Queue(std::unique_ptr<PlayingTune> tune);

    void SetPaused(bool paused) { this->paused.store(paused, std::memory_order_relaxed); }
    bool Paused() const { return paused.load(std::memory_order_relaxed); }
    // Moves the playing tune `seconds` on (back when negative), held to its start;
    // past its end, the queued tune plays.
    void SeekBy(int seconds) { seekSeconds.fetch_add(seconds, std::memory_order_relaxed); }
    // Master volume 0..64 of the playing tune and those after it.
    void SetVolume(int volume) { this->volume.store(volume, std::memory_order_relaxed); }
    int Volume() const { return volume.load(std::memory_order_relaxed); }

    // Queued tunes that began to play since the last Play.
    uint32_t QueuedStarts() const { return queuedStarts.load(std::memory_order_relaxed); }
    // Frames of the playing tune played, and of one pass of it; its rate.
    uint64_t Position() const { return position.load(std::memory_order_relaxed); }
    uint64_t Duration() const { return duration.load(std::memory_order_relaxed); }
    int Rate() const { return rate.load(std::memory_order_relaxed); }
    // The playing tune's scope pictures; false, and nothing copied, when none plays.
    bool ReadScope(PlayingTune::ScopePictures pictures) const;
    // The playing tune, for inspection by the thread that renders, or while nothing
    // does; null when none.
    const PlayingTune* Playing() const { return playing.get(); }

private:
    // The queued tune becomes the playing one; false when none was queued.
    bool StartQueued();
    // Takes up a seek asked for since the last block, under the lock: the scope is
    // not read while the stream seeks.
    void TakeSeek();
    // Publishes the playing tune's time.
    void Publish();

    mutable std::mutex lock;               // guards the swaps of the three tunes
    std::unique_ptr<PlayingTune> playing;  // written under `lock`; read unlocked by the renderer
    std::unique_ptr<PlayingTune> queued;   // plays when `playing` ends, or null
    std::unique_ptr<PlayingTune> retired;  // ended, waiting to be freed off the rendering thread
    std::atomic<bool> paused{false};
    std::atomic<int> seekSeconds{0};       // seconds to move on at the next block, either way
    std::atomic<int> volume{TuneStream::kDefaultVolume};  // 0..64
    std::atomic<uint32_t> queuedStarts{0};
    std::atomic<uint64_t> position{0};     // frames of the playing tune played
    std::atomic<uint64_t> duration{0};     // frames of one pass of it
    std::atomic<int> rate{TuneStream::kExactRate};  // its frames a second
};
