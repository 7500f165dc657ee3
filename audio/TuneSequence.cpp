/*
 * Runs the sequence's per-block work on the rendering thread: NextBlock takes up any pending seek,
 * hands the master volume to the playing tune, renders, swaps in the queued tune when the playing
 * one has ended, and stores the tune's time in atomics for other threads to read. Play and Queue
 * swap tunes under the lock, and ReadScope holds the same lock while it reads the pictures.
 */
#include "audio/TuneSequence.h"

#include <algorithm>

const uint8_t* TuneSequence::NextBlock() {
    if (Paused()) return nullptr;
    if (playing == nullptr) return nullptr;
    TakeSeek();
    // The volume is handed over on every block, so a SetVolume from another thread is heard at the
    // next block.
    playing->SetVolume(volume.load(std::memory_order_relaxed));
    // A tune that ended with its last block, or was sought past its end, hands
    // over to the queued one within this block.
    if (!playing->RenderBlock()) {
        if (!StartQueued()) return nullptr;
        // The queued tune has not yet been given the volume, so it needs it before its first
        // block.
        playing->SetVolume(volume.load(std::memory_order_relaxed));
        playing->RenderBlock();
    }
    Publish();
    return playing->Block();
}

void TuneSequence::TakeSeek() {
    const int seconds = seekSeconds.exchange(0, std::memory_order_relaxed);
    if (seconds == 0) return;
    const TuneStream& stream = playing->Stream();
    // For example, a seek of -5 seconds at 22050 frames a second is -110250 frames; from position
    // 50000 it is held to 0.
    const int64_t frames = int64_t(seconds) * stream.Rate();
    std::lock_guard<std::mutex> hold(lock);
    playing->Seek(uint64_t(std::max<int64_t>(0, int64_t(stream.Position()) + frames)));
}

bool TuneSequence::StartQueued() {
    std::lock_guard<std::mutex> hold(lock);
    if (queued == nullptr) return false;
    retired = std::move(playing);
    playing = std::move(queued);
    queuedStarts.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void TuneSequence::Publish() {
    const TuneStream& stream = playing->Stream();
    // This runs after the render, so the position counts the block just rendered.
    position.store(stream.Position(), std::memory_order_relaxed);
    duration.store(stream.Duration(), std::memory_order_relaxed);
    rate.store(stream.Rate(), std::memory_order_relaxed);
}

void TuneSequence::Play(std::unique_ptr<PlayingTune> tune) {
    std::lock_guard<std::mutex> hold(lock);
    playing = std::move(tune);
    queued.reset();
    retired.reset();
    queuedStarts.store(0, std::memory_order_relaxed);
    seekSeconds.store(0, std::memory_order_relaxed);
    paused.store(false, std::memory_order_relaxed);
    position.store(0, std::memory_order_relaxed);
    if (playing) {
        duration.store(playing->Stream().Duration(), std::memory_order_relaxed);
        rate.store(playing->Stream().Rate(), std::memory_order_relaxed);
    }
}

void TuneSequence::Queue(std::unique_ptr<PlayingTune> tune) {
    std::unique_ptr<PlayingTune> replaced, finished;
    {
        std::lock_guard<std::mutex> hold(lock);
        replaced = std::move(queued);
        finished = std::move(retired);
        queued = std::move(tune);
    }
    // The replaced and the finished tune are freed as this returns, out of the lock.
}

bool TuneSequence::ReadScope(PlayingTune::ScopePictures pictures) const {
    std::lock_guard<std::mutex> hold(lock);
    if (playing == nullptr) return false;
    playing->ReadScope(pictures);
    return true;
}
