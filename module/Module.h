#pragma once
#include <cstddef>
#include <cstdint>

#include "module/FileLayout.h"
#include "module/Instrument.h"

// The parsed view of one tune file held whole in memory. `Parse` upgrades the older
// layouts to the newest in place, turns the signed sample and synth table bytes into
// unsigned ones (128 = zero) exactly once, and locates the areas. The buffer is not
// owned; it must outlive the Module and every Player built on it.
class Module {
public:
    // Why the last `Parse` returned 1; `None` after it returned 0 or before any call.
    enum class Refusal : uint8_t {
        None,
        ShorterThanHeader,      // fewer than the 512 bytes of header and records
        UnknownLayout,          // tag is none of "KVXA", "V.2", "V.3"
        EmptySong,              // song length 0
        ShorterThanPositions,   // file ends inside the position table
        ShorterThanTracks,      // file ends inside the tracks the positions name
        ShorterThanSynthTables, // file ends inside the synth tables
        ShorterThanSamples,     // file ends inside the sample data
    };

    Module(uint8_t* buffer, uint32_t byteCount);

    // Bytes of a file's start that tell its layout, and fewest bytes a tune can have.
    static constexpr uint32_t kTagEnd = file_layout::kTagEnd;
    static constexpr uint32_t kSmallestFile = file_layout::kPositionsOffset;
    // Far more than any tune needs (the largest the format can describe stays below
    // 7 MiB): the player reads no larger file, which could only be a stray one and
    // could stall or exhaust the console.
    static constexpr size_t kLargestFile = size_t(16) << 20;
    // True when the `count` first bytes of a file carry one of the three layout
    // tags: what a folder scan looks at to tell tunes from other files.
    static bool HasLayoutTag(const uint8_t* header, uint32_t count);

    // 0 when the file was read; 1 when its layout is unknown, its song is empty or the
    // file is shorter than its header, positions, tracks, tables and samples say (such
    // a file is never played; `refusal` says why, and its bytes are left untouched).
    // Calling it again gives the same result and converts nothing twice.
    int Parse();

    // One line of text for `refusal`, for tools that tell a user why a file is refused.
    const char* RefusalReason() const;

    // True once a Parse has returned 0: the areas are located and the bytes converted.
    bool Parsed() const { return positions != nullptr; }

    // Track number in voice slot `voice` of position `position`; 0 where that slot
    // lies outside the file or before a successful `Parse`.
    uint16_t GetTrack(uint16_t position, uint16_t voice) const;

    // Instrument accessors, n = 1..15. False, with nothing written, for any other n
    // or an instrument of the other kind.
    bool GetSample(uint16_t n, uint16_t& length, uint16_t& loopStart, uint16_t& loopLength,
                   uint16_t& volume, const uint8_t*& data) const;
    bool GetSynthWave(uint16_t n, uint16_t& waveLength, const uint8_t*& waveform) const;
    bool GetSynthControls(uint16_t n, uint8_t& adsrControl, uint8_t& lfoControl,
                          uint8_t& egControl, uint8_t& fxControl, uint8_t& modControl) const;
    bool GetSynthDelays(uint16_t n, uint8_t& egDelay, uint8_t& lfoDelay, uint8_t& fxDelay,
                        uint8_t& modDelay) const;
    bool GetADSR(uint16_t n, uint8_t& table, uint16_t& length, uint8_t& speed) const;
    bool GetLFO(uint16_t n, uint8_t& table, uint16_t& length, uint8_t& speed,
                uint8_t& depth) const;
    bool GetEG(uint16_t n, uint8_t& table, uint16_t& length, uint8_t& speed) const;
    bool GetFX(uint16_t n, uint8_t& waveTable, uint8_t& speed) const;
    bool GetMOD(uint16_t n, uint8_t& table, uint16_t& length, uint8_t& speed) const;

    // Byte `index` of the synth table area (entry k of table t is index 64·t + k),
    // or 128 (silence) where that lies outside the file.
    uint8_t SynthByte(uint32_t index) const;

    // How many of the file's bytes lie at and after `p`: 0 when `p` is null or
    // outside the file. Readers of sample and waveform data use it so that no read
    // leaves the buffer, whatever the lengths and loops say.
    uint32_t BytesFrom(const uint8_t* p) const;

    uint8_t* buffer;                   // the whole file; not owned
    uint32_t byteCount;                // bytes in `buffer`
    const uint8_t* positions = nullptr;    // position table, buffer + 512
    const uint8_t* tracks = nullptr;       // track area, 48 bytes per track from track 1
    const uint8_t* synthTables = nullptr;  // synth table area, 64 bytes per table
    const uint8_t* samples = nullptr;      // sample data area
    char title[file_layout::kTitleBytes + 1] = {};  // the title bytes and a zero
    uint16_t songLength = 0;           // positions, 1..65535 once parsed
    uint16_t synthTableCount = 0;      // tables in the synth table area
    Instrument instruments[file_layout::kInstruments];  // instrument n is element n - 1
    bool converted = false;            // sample and synth bytes already made unsigned
    Refusal refusal = Refusal::None;   // why the last Parse returned 1

private:
    // Instrument n when n is 1..15 and its kind is `synth`, else null.
    const Instrument* Find(uint16_t n, bool synth) const;
    int Refuse(Refusal why);
    void CopyTitle();
};
