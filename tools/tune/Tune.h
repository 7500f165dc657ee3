#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "module/Instrument.h"

// Layouts a tune can be written in; the oldest has no synth tables, the middle one
// no FX and MOD.
enum class TuneLayout : uint8_t { Kvxa, V2, V3 };

// One instrument slot of a tune as the authoring tool holds it.
struct TuneInstrument {
    enum class Kind : uint8_t { Empty, Sample, Synth };
    Kind kind = Kind::Empty;           // Empty: a record of zero bytes
    Instrument fields;                 // the record's fields as the Module reads them; `data` unused
    std::vector<int8_t> sampleData;    // signed samples, even count, at most 65534
    std::array<uint8_t, 9> v2Unused{}; // bytes 14, 19, 22, 26..31 of a "V.2" synth record
    int line = 0;                      // source line that defined it, 0 when read from a module
};

// One row of a track.
struct TuneRow {
    int8_t note = 0;          // 0 none, -35..48 in the period table, any other byte allowed
    uint8_t instrument = 0;   // 0 keep, 1..15
    uint8_t effect = 0;       // 0..15
    uint8_t parameter = 0;    // 0..255
};

// One voice slot of a position.
struct TuneSlot {
    uint16_t track = 1;                 // 1..65535
    int8_t noteTranspose = 0;           // semitones, added to the row's note
    int8_t instrumentTranspose = 0;     // added to the row's instrument
};

using TuneTrack = std::array<TuneRow, 16>;
using TunePosition = std::array<TuneSlot, 4>;
using SynthTable = std::array<int8_t, 64>;

// Everything a module file holds, in the form the text and the writers share.
struct Tune {
    TuneLayout layout = TuneLayout::V3;
    std::array<uint8_t, 26> title{};           // raw title bytes, zero padded
    std::vector<SynthTable> tables;            // synth table k is element k, at most 255
    std::array<TuneInstrument, 15> instruments;  // instrument n is element n - 1
    std::vector<TunePosition> positions;       // the song, 1..65535 positions
    std::vector<TuneTrack> tracks;             // track t is element t - 1; as many as the highest used
    uint32_t trailingBytes = 0;                // bytes after the sample data that the module ignores

    // Largest track number any position names.
    uint16_t HighestTrack() const;
};
