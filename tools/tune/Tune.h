#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "module/FileLayout.h"
#include "module/Instrument.h"

// Layouts a tune can be written in; the oldest has no synth tables, the middle one
// no FX and MOD.
using TuneLayout = file_layout::Layout;

// One instrument slot of a tune as the authoring tool holds it.
struct TuneInstrument {
    enum class Kind : uint8_t { Empty, Sample, Synth };
    Kind kind = Kind::Empty;           // Empty: a record of zero bytes
    Instrument fields;                 // the record's fields as the Module reads them; `data` unused
    std::vector<int8_t> sampleData;    // signed samples, even count, at most 65534
    // The bytes at kV2UnreadOffsets of a "V.2" synth record (14, 19, 22, 26..31).
    std::array<uint8_t, file_layout::kV2UnreadOffsets.size()> v2Unused{};
    int line = 0;                      // source line that defined it, 0 when read from a module
};

// One row of a track, as the file holds it.
using TuneRow = file_layout::TrackRow;

// One voice slot of a position.
struct TuneSlot {
    uint16_t track = 1;                 // 1..65535
    int8_t noteTranspose = 0;           // semitones, added to the row's note
    int8_t instrumentTranspose = 0;     // added to the row's instrument
};

using TuneTrack = std::array<TuneRow, file_layout::kTrackRows>;
using TunePosition = std::array<TuneSlot, file_layout::kVoices>;
using SynthTable = std::array<int8_t, file_layout::kSynthTableBytes>;

// Everything a module file holds, in the form the text and the writers share.
struct Tune {
    TuneLayout layout = TuneLayout::V3;
    std::array<uint8_t, file_layout::kTitleBytes> title{};  // raw title bytes, zero padded
    std::vector<SynthTable> tables;            // synth table k is element k, at most 255
    std::array<TuneInstrument, file_layout::kInstruments> instruments;  // instrument n is element n - 1
    std::vector<TunePosition> positions;       // the song, 1..65535 positions
    std::vector<TuneTrack> tracks;             // track t is element t - 1; as many as the highest used
    uint32_t trailingBytes = 0;                // bytes after the sample data that the module ignores

    // Largest track number any position names.
    uint16_t HighestTrack() const;
};
