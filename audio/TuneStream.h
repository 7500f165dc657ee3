#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/HiFiMixer.h"
#include "audio/LSoundPlayer.h"
#include "module/FileLayout.h"
#include "module/Module.h"
#include "module/Player.h"

// One tune as a stream of stereo frames: the one place where a tune is started and
// its blocks are picked, for the player, the tools, the benchmarks, the fuzzers and
// libquadwave. It owns a copy of the file's bytes, their Module and a Player, and
// renders any number of frames at a time from the Player's 20 ms blocks (mix, then
// tick): exact at 22050 Hz, the bytes the console sends to its sound device, or
// hi-fi through the band-limited mixer. Slices of any size make the same stream.
//
// It has no thread, device or global state, and after Open nothing it does
// allocates memory. Threads: one thread renders, seeks and changes the repeats;
// ReadScope, SetVolume and SetSeparation may come from another thread while it
// renders (not while it seeks), and never block it.
class TuneStream {
public:
    static constexpr int kExactRate = 22050;        // frames a second of the exact mixer
    static constexpr int kDefaultVolume = 48;       // the player's volume at start-up
    static constexpr int kMaxVolume = 64;
    static constexpr int kMaxSeparation = 100;      // per cent; the console's hard sides
    static constexpr int kForever = -1;             // repeats: the song never ends
    static constexpr int64_t kLongestPass = 30000;  // blocks: 10 minutes without a loop end a pass
    static constexpr int64_t kSeekLimit = 180000;   // blocks: seeks reach at most an hour in
    static constexpr int kScopeVoices = LSoundPlayer::kScopeVoices;
    static constexpr int kScopeBytes = LSoundPlayer::kScopeBytes;
    static constexpr int kInstruments = int(file_layout::kInstruments);

    // Whether Open takes `rate`: 22050 (exact) or a rate the hi-fi mixer renders.
    static bool TakesRate(int rate);
    // True when a file's first `count` bytes carry one of the three layout tags.
    static bool Probe(const uint8_t* data, size_t count);

    // The tune in the `count` bytes at `data` (copied), at `rate` frames a second,
    // ready to play from its first frame at volume 48, separation 100, once. Null,
    // with `why` saying why in a few words, when the rate is not taken or the bytes
    // are no playable tune. Throws std::bad_alloc without memory.
    static std::unique_ptr<TuneStream> Open(const uint8_t* data, size_t count, int rate, std::string& why);

    TuneStream(const TuneStream&) = delete;
    TuneStream& operator=(const TuneStream&) = delete;

    int Rate() const { return rate; }
    bool HiFi() const { return hifi != nullptr; }
    // Frames of one 20 ms block at the rate: 441, 882 or 960.
    int BlockFrames() const { return blockFrames; }

    // The next `frames` frames into `out`, left then right: signed 16-bit in the
    // machine's byte order, or float (the same values / 32768). Returns the frames
    // written, fewer than asked only where the stream ends.
    size_t Render(int16_t* out, size_t frames);
    size_t Render(float* out, size_t frames);
    // The same as bytes, 4 a frame, each sample little-endian: what sound devices
    // and WAV files take.
    size_t RenderLittleEndian(uint8_t* out, size_t frames);
    // The last frame has been rendered.
    bool Ended() const { return last && available == 0; }

    // Frames of one pass of the song: up to the end of the block in which it first
    // loops, or kLongestPass blocks when it does not loop within them.
    uint64_t Duration() const { return uint64_t(passBlocks) * uint64_t(blockFrames); }
    int64_t DurationBlocks() const { return passBlocks; }
    // The song loops within kLongestPass blocks (Duration ends at its loop point).
    bool Loops() const { return loops; }
    // Blocks from the start to the end of the stream with the repeats as they are,
    // -1 for kForever. It ticks the song through without mixing, on a replay of its
    // own: under a millisecond for each pass.
    int64_t LengthBlocks() const;

    // Frames rendered since the start.
    uint64_t Position() const { return uint64_t(blocks) * uint64_t(blockFrames) - uint64_t(available); }
    // The song position and row that sound at the last frame rendered: those of the
    // row last read; 0 and 0 before the first.
    int SongPosition() const { return heard.position; }
    int SongRow() const { return heard.row; }

    // Moves to `frame`, after which Render gives what a render from the start gives
    // from that frame on. Past the end of the stream it stops at the end. False, and
    // nothing moved, for a frame more than kSeekLimit blocks in.
    bool Seek(uint64_t frame);

    // More passes after the first (the stream ends with the block in which the song
    // loops for the repeats + 1-th time, or once a pass has played kLongestPass
    // blocks without looping), or kForever. False, and no change, below kForever.
    bool SetRepeats(int count);
    int Repeats() const { return repeats; }

    // Master volume 0..64 and separation 0..100, as the player's controls set them:
    // they reach the mixers with the next block. False, and no change, outside.
    bool SetVolume(int value);
    bool SetSeparation(int percent);
    int Volume() const { return volume.load(std::memory_order_relaxed); }
    int Separation() const { return separation.load(std::memory_order_relaxed); }

    // The 32-byte picture of voice 0..3 as the last block rendered left it.
    void ReadScope(int voice, uint8_t out[kScopeBytes]) const;

    // What the file holds: its layout as opened, the title and the names of sample
    // instruments 1..15 as UTF-8 (FieldText; "" for a synth instrument), the song's
    // positions, and the instruments of each kind (sample instruments only when they
    // have sample bytes).
    file_layout::Layout Layout() const { return layout; }
    const char* Title() const { return title.c_str(); }
    // Null for n outside 1..15.
    const char* InstrumentName(int n) const;
    int Positions() const { return module.songLength; }
    int SampledInstruments() const { return sampled; }
    int SynthInstruments() const { return synths; }

    // The replay as it stands, for checks of its state between blocks.
    const Player& Replay() const { return *player; }

private:
    // Where the song stands: a position and a row.
    struct SongPlace {
        int position = 0;  // 0..songLength-1
        int row = 0;       // 0..15
    };

    TuneStream(const uint8_t* data, size_t count, int rate);

    // Parses the copy and sets the replay up; false with `why` as Open says.
    bool Start(std::string& why);
    // Whether a stream with `repeats` ends after a block, where the song has looped
    // `loopsDone` times and the last `sinceLoop` blocks did not loop.
    static bool Ends(int repeats, int64_t loopsDone, int64_t sinceLoop);
    // Blocks from the start to the end of a stream with `repeats` (not kForever), by
    // ticks alone, on a replay of its own; `looped` says whether its last pass ended
    // in a loop rather than after kLongestPass blocks.
    int64_t CountBlocks(int repeats, bool& looped) const;
    // Back to the first frame, as Open left the stream.
    void Restart();
    // Renders blocks up to `target` or the end, as a seek to `target` needs them.
    void Advance(int64_t target);
    // Renders the next block, through the hi-fi mixer too when `withHiFi`.
    void RenderBlock(bool withHiFi);
    // Whether the stream ends with the block rendered last.
    bool EndsHere() const;
    // Copies the current block's next frames out as `Sample`s; the count copied.
    template <class Sample>
    size_t Copy(Sample* out, size_t frames);
    template <class Sample>
    size_t RenderFrames(Sample* out, size_t frames);

    std::vector<uint8_t> bytes;         // the file, parsed in place
    Module module;                      // over `bytes`
    std::optional<Player> player;       // over `module`, in stereo; made anew to restart
    std::unique_ptr<HiFiMixer> hifi;    // null: exact
    int rate;                           // frames a second: 22050, or the hi-fi mixer's
    int blockFrames;                    // frames of a block at `rate`
    int blockBytes;                     // bytes of a block: 4 per frame

    file_layout::Layout layout = file_layout::Layout::V3;  // as the file was tagged
    std::string title;                        // FieldText of the title
    std::string names[kInstruments];          // FieldText of the sample instruments' names
    int sampled = 0;                          // sample instruments with bytes, 0..15
    int synths = 0;                           // synth instruments, 0..15

    int64_t passBlocks = 0;                   // blocks of the first pass, 1..kLongestPass
    bool loops = false;                       // the first pass ends in a loop
    int repeats = 0;                          // passes after the first; kForever
    std::atomic<int> volume{kDefaultVolume};  // 0..64, given to the mixer each block
    std::atomic<int> separation{kMaxSeparation};  // 0..100, likewise

    int64_t blocks = 0;          // blocks rendered since the start
    int available = 0;           // frames of the last block not yet rendered out, 0..blockFrames
    int64_t loopsDone = 0;       // times the song looped so far
    int64_t sinceLoop = 0;       // blocks since the last loop, or since the start
    bool last = false;           // the last block rendered ends the stream
    int64_t hifiExactFrom = 0;   // first block whose hi-fi sound is exact; INT64_MAX: none
    SongPlace lastRead;          // the row the replay read last
    SongPlace heard;             // the row the last block sounds
};
