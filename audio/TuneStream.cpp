#include "audio/TuneStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "module/FieldText.h"

namespace {

constexpr int kFrameBytes = 4;  // left and right, signed 16-bit little-endian
constexpr float kFloatScale = 1.0f / 32768;
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
constexpr int64_t kNever = INT64_MAX;  // TuneStream::hifiExactFrom when out of step

// Blocks the hi-fi mixer renders after a reset before its sound is what it would
// have been had it rendered every block from the start. Its state after a block
// depends on that block alone: what a voice was last heard at is the level the
// voice ends the block on; the steps still in transition and the integer sum of
// the completed ones (`held`) add up to the same levels either way, since every
// step after the block's first sample is the same; and the decimator's FIR history
// is the block's last samples. Only a block's first samples (steps at its start,
// transitions carried in, filter history) differ, so one block catches up.
constexpr int64_t kHiFiWarmBlocks = 1;

// Frames of a 20 ms block at `rate`, or 0 where no mixer renders that rate.
int BlockFramesAt(int rate) {
    if (rate == TuneStream::kExactRate) return LSoundPlayer::kBlockFrames;
    return HiFiMixer::BlockFramesAt(rate);
}

int16_t ReadLittle16(const uint8_t* p) { return int16_t(p[0] | p[1] << 8); }

// Where frame k of an output begins: at 2k samples, or at 4k bytes.
template <class Sample>
constexpr size_t kUnitsPerFrame = 2;
template <>
constexpr size_t kUnitsPerFrame<uint8_t> = kFrameBytes;

// `count` samples of a block as the caller's samples.
void CopySamples(int16_t* out, const uint8_t* from, size_t count) {
    if (kLittleEndian) {
        std::memcpy(out, from, count * sizeof(int16_t));
        return;
    }
    for (size_t i = 0; i < count; ++i) out[i] = ReadLittle16(from + 2 * i);
}

void CopySamples(uint8_t* out, const uint8_t* from, size_t count) {
    std::memcpy(out, from, count * sizeof(int16_t));
}

void CopySamples(float* out, const uint8_t* from, size_t count) {
    for (size_t i = 0; i < count; ++i) out[i] = float(ReadLittle16(from + 2 * i)) * kFloatScale;
}

}  // namespace

bool TuneStream::TakesRate(int rate) { return BlockFramesAt(rate) != 0; }

bool TuneStream::Probe(const uint8_t* data, size_t count) {
    return data != nullptr && Module::HasLayoutTag(data, uint32_t(std::min<size_t>(count, Module::kTagEnd)));
}

std::unique_ptr<TuneStream> TuneStream::Open(const uint8_t* data, size_t count, int rate, std::string& why) {
    if (!TakesRate(rate)) {
        why = "rate " + std::to_string(rate) + " Hz not supported (" + std::to_string(kExactRate) + " exact, " +
              "44100 or 48000 hi-fi)";
        return nullptr;
    }
    if (count > Module::kLargestFile) {
        why = "larger than any tune (" + std::to_string(Module::kLargestFile >> 20) + " MiB at most)";
        return nullptr;
    }
    std::unique_ptr<TuneStream> stream(new TuneStream(data, count, rate));
    if (!stream->Start(why)) return nullptr;
    return stream;
}

TuneStream::TuneStream(const uint8_t* data, size_t count, int rate)
    : bytes(data, data + count),
      module(bytes.data(), uint32_t(bytes.size())),
      rate(rate),
      blockFrames(BlockFramesAt(rate)),
      blockBytes(BlockFramesAt(rate) * kFrameBytes) {}

bool TuneStream::Start(std::string& why) {
    // The tag as the file has it, before Parse upgrades an older layout's (Parse
    // accepts no file without one of the three).
    if (bytes.size() >= file_layout::kTagEnd) file_layout::ReadLayout(bytes.data(), layout);
    if (module.Parse() != 0) {
        why = std::string("not a playable module: ") + module.RefusalReason();
        return false;
    }
    player.emplace(&module, true);
    if (player->Init() != 0) {
        why = "the mixer could not be set up";
        return false;
    }
    if (rate != kExactRate) hifi = HiFiMixer::ForRate(rate);

    title = FieldText(reinterpret_cast<const uint8_t*>(module.title), file_layout::kTitleBytes);
    for (int n = 0; n < kInstruments; ++n) {
        const Instrument& instrument = module.instruments[n];
        if (instrument.isSynth) {
            ++synths;
            continue;
        }
        names[n] = FieldText(instrument.name, sizeof instrument.name);
        if (instrument.length > 0) ++sampled;
    }
    passBlocks = CountBlocks(0, loops);
    return true;
}

bool TuneStream::Ends(int repeats, int64_t loopsDone, int64_t sinceLoop) {
    return repeats != kForever && (loopsDone > repeats || sinceLoop >= kLongestPass);
}

int64_t TuneStream::CountBlocks(int repeats, bool& looped) const {
    Player probe(&module, true);
    probe.Init();
    int64_t count = 0;
    int64_t loopsDone = 0;
    int64_t sinceLoop = 0;
    do {
        ++count;
        ++sinceLoop;
        looped = probe.TickLoops();
        if (looped) {
            ++loopsDone;
            sinceLoop = 0;
        }
    } while (!Ends(repeats, loopsDone, sinceLoop));
    return count;
}

int64_t TuneStream::LengthBlocks() const {
    bool looped = false;
    return repeats == kForever ? -1 : CountBlocks(repeats, looped);
}

const char* TuneStream::InstrumentName(int n) const {
    return n >= 1 && n <= kInstruments ? names[n - 1].c_str() : nullptr;
}

void TuneStream::ReadScope(int voice, uint8_t out[kScopeBytes]) const { player->mixer.ReadScope(voice, out); }

bool TuneStream::SetRepeats(int count) {
    if (count < kForever) return false;
    repeats = count;
    last = EndsHere();
    return true;
}

bool TuneStream::SetVolume(int value) {
    if (value < 0 || value > kMaxVolume) return false;
    volume.store(value, std::memory_order_relaxed);
    return true;
}

bool TuneStream::SetSeparation(int percent) {
    if (percent < 0 || percent > kMaxSeparation) return false;
    separation.store(percent, std::memory_order_relaxed);
    return true;
}

bool TuneStream::EndsHere() const { return Ends(repeats, loopsDone, sinceLoop); }

void TuneStream::Restart() {
    player.emplace(&module, true);
    player->Init();
    if (hifi) hifi->Reset();
    blocks = 0;
    available = 0;
    loopsDone = 0;
    sinceLoop = 0;
    last = false;
    hifiExactFrom = 0;
    lastRead = heard = SongPlace{};
}

void TuneStream::RenderBlock(bool withHiFi) {
    LSoundPlayer& mixer = player->mixer;
    mixer.masterVolume.store(volume.load(std::memory_order_relaxed), std::memory_order_relaxed);
    mixer.separation.store(separation.load(std::memory_order_relaxed), std::memory_order_relaxed);
    if (withHiFi) {
        if (hifiExactFrom == kNever) {
            hifi->Reset();
            hifiExactFrom = blocks + kHiFiWarmBlocks;
        }
        hifi->MixBlock(mixer);
    } else {
        hifiExactFrom = kNever;
    }
    heard = lastRead;
    const SongPlace reading{player->position, player->row};
    const bool looped = player->RenderBlock();
    if (player->tick == 0) lastRead = reading;  // the tick read that row
    ++blocks;
    ++sinceLoop;
    if (looped) {
        ++loopsDone;
        sinceLoop = 0;
    }
    last = EndsHere();
    available = blockFrames;
}

template <class Sample>
size_t TuneStream::Copy(Sample* out, size_t frames) {
    const size_t count = std::min<size_t>(frames, size_t(available));
    const uint8_t* block = hifi ? hifi->Output() : player->mixer.Output();
    CopySamples(out, block + size_t(blockFrames - available) * kFrameBytes, 2 * count);
    available -= int(count);
    return count;
}

template <class Sample>
size_t TuneStream::RenderFrames(Sample* out, size_t frames) {
    size_t done = 0;
    while (done < frames) {
        if (available == 0) {
            if (last) break;
            RenderBlock(hifi != nullptr);
        }
        done += Copy(out + kUnitsPerFrame<Sample> * done, frames - done);
    }
    return done;
}

size_t TuneStream::Render(int16_t* out, size_t frames) { return RenderFrames(out, frames); }
size_t TuneStream::Render(float* out, size_t frames) { return RenderFrames(out, frames); }
size_t TuneStream::RenderLittleEndian(uint8_t* out, size_t frames) { return RenderFrames(out, frames); }

// The blocks up to the target are rendered by the exact mixer only (their sound is
// not wanted, only where the voices get to), except the last ones, which the hi-fi
// mixer renders too so that its sound is exact from the target on.
void TuneStream::Advance(int64_t target) {
    while (blocks < target && !last) RenderBlock(hifi != nullptr && blocks >= target - 1 - kHiFiWarmBlocks);
}

// The stream at `frame` has the blocks up to it rendered and the rest of the last
// one still to come. A frame before the block rendered last starts over.
bool TuneStream::Seek(uint64_t frame) {
    if (frame > uint64_t(kSeekLimit) * uint64_t(blockFrames)) return false;
    const int64_t target = int64_t((frame + uint64_t(blockFrames) - 1) / uint64_t(blockFrames));
    if (target < blocks) Restart();
    Advance(target);
    if (blocks == target) {
        available = int(uint64_t(target) * uint64_t(blockFrames) - frame);
        return true;
    }
    // The stream ended first, where the hi-fi mixer may have been skipping: where
    // the end is known now, it is sought again, for more repeats may follow it.
    if (hifi && hifiExactFrom >= blocks) {
        const int64_t end = blocks;
        Restart();
        Advance(end);
    }
    available = 0;
    return true;
}
