#pragma once
// The layout of a tune file, described once: where each part begins, how large its
// records and entries are, what each byte holds, and the readers and writers of its
// fields. The loader, the replay, the tune tool and the test tunes place and read
// the file's bytes only through this header.
//
// A file is, in this order and with nothing between the parts:
//   header                  32 bytes
//   instrument records      15 × 32 bytes, instrument 1 first
//   position table          16 bytes per position (the song length)
//   tracks                  48 bytes per track, up to the highest track a position names
//   synth tables            64 bytes per table (the synth table count)
//   sample data             each sample instrument's bytes, instrument 1 first
// Every 16-bit field is unsigned and big-endian unless said otherwise.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "module/Instrument.h"

namespace file_layout {

// A 16-bit field: high byte first.
inline uint16_t ReadBigEndian16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline void WriteBigEndian16(uint8_t* p, uint16_t value) {
    p[0] = uint8_t(value >> 8);
    p[1] = uint8_t(value);
}

// ---- Header -------------------------------------------------------------------

constexpr uint32_t kTitleOffset = 0;
constexpr uint32_t kTitleBytes = 26;        // characters, not necessarily zero-terminated
constexpr uint32_t kTagOffset = 26;         // the layout tag, 3 or 4 bytes (kLayoutTags)
constexpr uint32_t kTableCountOffset = 29;  // synth tables, 0..255; not in "KVXA", whose tag covers it
constexpr uint32_t kSongLengthOffset = 30;  // 16 bits: positions, 1..65535 in a playable tune
constexpr uint32_t kTagEnd = 30;            // bytes of a file's start that tell its layout
constexpr uint32_t kHeaderBytes = 32;

// The three layouts, oldest first. They differ in the tag and in the synth record;
// the loader upgrades the older two to "V.3" in place, and everything after it
// reads "V.3" only.
enum class Layout : uint8_t { Kvxa, V2, V3 };

struct LayoutTag {
    Layout layout;
    const char* text;  // the tag's characters
    uint32_t bytes;    // 4 for "KVXA" (no synth table count, no synth tables), else 3
};

inline constexpr LayoutTag kLayoutTags[] = {
    {Layout::Kvxa, "KVXA", 4},
    {Layout::V2, "V.2", 3},
    {Layout::V3, "V.3", 3},
};

// The layout the tag of a file's first kTagEnd bytes names; false for none of the three.
inline bool ReadLayout(const uint8_t* file, Layout& layout) {
    for (const LayoutTag& tag : kLayoutTags) {
        if (std::memcmp(file + kTagOffset, tag.text, tag.bytes) != 0) continue;
        layout = tag.layout;
        return true;
    }
    return false;
}

// Writes the tag of `layout`; a 3-byte tag leaves the synth table count alone.
inline void WriteTag(uint8_t* file, Layout layout) {
    const LayoutTag& tag = kLayoutTags[static_cast<int>(layout)];
    std::memcpy(file + kTagOffset, tag.text, tag.bytes);
}

// ---- Instrument records -------------------------------------------------------

constexpr uint32_t kInstruments = 15;              // numbered 1..15; 0 is none
constexpr uint32_t kRecordsOffset = kHeaderBytes;  // the record of instrument 1
constexpr uint32_t kRecordBytes = 32;
constexpr uint8_t kSynthMarker = 255;  // first byte of a synth record; any other: a sample record

// Offset of instrument n's record, n = 1..15.
constexpr uint32_t RecordOffset(uint32_t n) { return kRecordsOffset + kRecordBytes * (n - 1); }

// Sample record, the same in all three layouts.
constexpr uint32_t kSampleNameOffset = 0;
constexpr uint32_t kSampleNameBytes = 24;        // not terminated; never begins with kSynthMarker
constexpr uint32_t kSampleLengthOffset = 24;     // 16 bits: sample data in words, 0..65535
constexpr uint32_t kSampleLoopStartOffset = 26;  // 16 bits: loop start in bytes, 0..65535
constexpr uint32_t kSampleLoopLengthOffset = 28; // 16 bits: loop length in words; 1 or less: no loop
constexpr uint32_t kSampleVolumeOffset = 30;     // 16 bits: 0..64 (the replay reads the low byte)

static_assert(sizeof(Instrument::name) == kSampleNameBytes, "an Instrument keeps the whole name");

// The numbers of a sample record in the record's own units.
struct SampleRecord {
    uint16_t words;      // sample data, in words
    uint16_t loopStart;  // in bytes
    uint16_t loopWords;  // loop length, in words
    uint16_t volume;     // 0..64
};

inline SampleRecord ReadSampleRecord(const uint8_t* record) {
    return {ReadBigEndian16(record + kSampleLengthOffset), ReadBigEndian16(record + kSampleLoopStartOffset),
            ReadBigEndian16(record + kSampleLoopLengthOffset), ReadBigEndian16(record + kSampleVolumeOffset)};
}

// Writes the numbers; the name is left as it is.
inline void WriteSampleRecord(uint8_t* record, const SampleRecord& sample) {
    WriteBigEndian16(record + kSampleLengthOffset, sample.words);
    WriteBigEndian16(record + kSampleLoopStartOffset, sample.loopStart);
    WriteBigEndian16(record + kSampleLoopLengthOffset, sample.loopWords);
    WriteBigEndian16(record + kSampleVolumeOffset, sample.volume);
}

// A length in words as bytes, kept in 16 bits as the Instrument keeps it: 0x8000
// words or more lose their top bit.
constexpr uint16_t WordsToBytes(uint16_t words) { return uint16_t(2 * words); }

// The longest sample a tune can hold whole: 0x7FFF words.
constexpr uint32_t kMostSampleBytes = 65534;

// Bytes of sample data a record takes from the sample area, counted as the
// Instrument counts them, so that the loader's bounds check and the data pointers
// agree: 0 for a synth record.
inline uint16_t SampleDataBytes(const uint8_t* record) {
    return record[0] == kSynthMarker ? 0 : WordsToBytes(ReadSampleRecord(record).words);
}

// ---- Position table -----------------------------------------------------------

constexpr uint32_t kPositionsOffset = kRecordsOffset + kInstruments * kRecordBytes;
constexpr uint32_t kVoices = 4;  // one slot per voice in each position, voice 0 first
constexpr uint32_t kSlotBytes = 4;
constexpr uint32_t kPositionBytes = kVoices * kSlotBytes;
constexpr uint32_t kSlotTrackOffset = 0;                // 16 bits: track 1..highest
constexpr uint32_t kSlotInstrumentTransposeOffset = 2;  // signed, added to the row's instrument
constexpr uint32_t kSlotNoteTransposeOffset = 3;        // signed, added to the row's note

static_assert(kPositionsOffset == 512, "the position table follows the header and the 15 records");

// Offset of voice `voice`'s slot of position `position` in the position table.
constexpr uint32_t SlotAt(uint32_t position, uint32_t voice) {
    return kPositionBytes * position + kSlotBytes * voice;
}

struct PositionSlot {
    uint16_t track;               // 1..highest track; 0 names none
    int8_t instrumentTranspose;   // -128..127
    int8_t noteTranspose;         // -128..127, semitones
};

inline PositionSlot ReadSlot(const uint8_t* slot) {
    return {ReadBigEndian16(slot + kSlotTrackOffset), int8_t(slot[kSlotInstrumentTransposeOffset]),
            int8_t(slot[kSlotNoteTransposeOffset])};
}

inline void WriteSlot(uint8_t* slot, const PositionSlot& s) {
    WriteBigEndian16(slot + kSlotTrackOffset, s.track);
    slot[kSlotInstrumentTransposeOffset] = uint8_t(s.instrumentTranspose);
    slot[kSlotNoteTransposeOffset] = uint8_t(s.noteTranspose);
}

// ---- Tracks -------------------------------------------------------------------

constexpr uint32_t kTrackRows = 16;  // row 0 first
constexpr uint32_t kRowBytes = 3;    // note; instrument (high nibble) and effect (low); parameter
constexpr uint32_t kTrackBytes = kTrackRows * kRowBytes;

// Offset of row `row` of track `track` (1..) in the track area.
constexpr uint32_t RowAt(uint32_t track, uint32_t row) { return kTrackBytes * (track - 1) + kRowBytes * row; }

struct TrackRow {
    int8_t note = 0;          // 0 none; -35..48 have periods (note 1 is period 856); any byte may stand
    uint8_t instrument = 0;   // 0 keeps the voice's instrument, 1..15
    uint8_t effect = 0;       // 0..15
    uint8_t parameter = 0;    // 0..255
};

inline TrackRow ReadRow(const uint8_t* row) {
    return {int8_t(row[0]), uint8_t(row[1] >> 4), uint8_t(row[1] & 15), row[2]};
}

// An instrument above 15 or an effect above 15 keeps its low four bits.
inline void WriteRow(uint8_t* row, const TrackRow& r) {
    row[0] = uint8_t(r.note);
    row[1] = uint8_t(r.instrument << 4 | (r.effect & 15));
    row[2] = r.parameter;
}

// ---- Synth tables and sample data ---------------------------------------------

// Signed bytes in the file; once loaded, unsigned with 128 for zero. Entry k of
// table t is byte 64·t + k of the area; a length above 64 runs on into the next.
constexpr uint32_t kSynthTableBytes = 64;
constexpr uint32_t kMostSynthTables = 255;  // the count is one byte

// ---- Synth instrument record --------------------------------------------------

// The Instrument member that holds a record field once loaded, 8 or 16 bits wide.
struct InstrumentField {
    constexpr InstrumentField(uint8_t Instrument::*byte) : byte(byte) {}
    constexpr InstrumentField(uint16_t Instrument::*word) : word(word) {}

    uint16_t Get(const Instrument& i) const { return byte != nullptr ? i.*byte : i.*word; }
    void Set(Instrument& i, uint16_t value) const {
        if (byte != nullptr) {
            i.*byte = uint8_t(value);
        } else {
            i.*word = value;
        }
    }

    uint8_t Instrument::*byte = nullptr;   // the 8-bit member, or null
    uint16_t Instrument::*word = nullptr;  // the 16-bit member, or null
};

// What a synth record field holds, with its unit and range.
enum class SynthValue : uint8_t {
    Marker,   // kSynthMarker
    Table,    // a synth table number, 0..255, not compared with the count
    Length,   // a table pass in entries, 0..65535; the waveform's in bytes (words in the record)
    Control,  // 0 off, 1 one pass then off, anything else repeats
    FxType,   // 0 off, 1 average, 2 morph to the inverse, 3 and 5 back, 4 to the next table
    Speed,    // ticks per step, 0 meaning 256; for the FX morphs the step size
    Delay,    // ticks before the first step, counted from the note start
    Depth,    // the LFO's divisor, 0 acting as 1
    Volume,   // 0..64 as the replay plays it; the byte holds 0..255
};

// Offset of a field that a "V.2" record does not have.
constexpr uint8_t kNotInV2 = 0xFF;

// One field of the synth record. Values of two bytes are big-endian.
struct SynthRecordField {
    const char* part;        // what it drives, as the tune text names its line: "wave", "adsr", ...
    const char* name;        // its name within the part, as the tune text names it: "table", ...
    SynthValue value;        // what it holds
    InstrumentField field;   // where Instrument::Load puts it
    uint8_t offset;          // in a "V.3" record (and a "KVXA" one), 0..31
    uint8_t width;           // bytes, 1 or 2
    uint8_t v2Offset;        // in a "V.2" record, 0..31, or kNotInV2
    uint16_t v3Default = 0;  // what the upgrade of a "V.2" record writes for a field it lacks
    uint8_t unit = 1;        // Instrument value = record value × unit, kept in 16 bits

    bool InV2() const { return v2Offset != kNotInV2; }

    // The largest Instrument value the record holds: the record's largest value
    // times the unit, a multiple of the unit that fits in 16 bits.
    uint16_t Highest() const {
        const uint32_t most = (width == 2 ? 0xFFFFu : 0xFFu) * unit;
        return uint16_t(most > 0xFFFF ? 0x10000 - unit : most);
    }

    // The field's value in a record that holds it at `at` (`offset` or `v2Offset`).
    uint16_t Read(const uint8_t* record, uint8_t at) const {
        return width == 2 ? ReadBigEndian16(record + at) : record[at];
    }
    void Write(uint8_t* record, uint8_t at, uint16_t value) const {
        if (width == 2) {
            WriteBigEndian16(record + at, value);
        } else {
            record[at] = uint8_t(value);
        }
    }

    // The Instrument's value in the record's units, and back.
    uint16_t ValueOf(const Instrument& i) const { return uint16_t(field.Get(i) / unit); }
    void Load(Instrument& i, uint16_t recordValue) const { field.Set(i, uint16_t(recordValue * unit)); }
};

// Every byte of a "V.3" record belongs to one field. The fields are grouped by what
// they drive, the way a tune describes an instrument: the waveform, the volume,
// then ADSR, LFO, EG, FX and MOD, each control first; nothing reads them in record
// order. A "V.2" record has no FX and no MOD, keeps LFO delay … EG speed one to
// three bytes further on and the volume at 25, and leaves bytes 14, 19, 22 and
// 26 … 31 unread. Its upgrade fills FX and MOD as "off" but with speeds of 1, so an
// effect 11 that later switches FX on steps on every tick.
inline constexpr SynthRecordField kSynthRecordFields[] = {
    // part    name       holds                Instrument member          V.3 width V.2  default unit
    {"",       "marker",  SynthValue::Marker,  &Instrument::marker,       0,  1,    0},
    {"wave",   "table",   SynthValue::Table,   &Instrument::waveTable,    1,  1,    1},
    {"wave",   "length",  SynthValue::Length,  &Instrument::waveLength,   2,  2,    2,    0,      2},
    {"volume", "volume",  SynthValue::Volume,  &Instrument::volume,       29, 1,    25},  // 16 bits in a sample
    {"adsr",   "control", SynthValue::Control, &Instrument::adsrControl,  4,  1,    4},
    {"adsr",   "table",   SynthValue::Table,   &Instrument::adsrTable,    5,  1,    5},
    {"adsr",   "length",  SynthValue::Length,  &Instrument::adsrLength,   6,  2,    6},
    {"adsr",   "speed",   SynthValue::Speed,   &Instrument::adsrSpeed,    8,  1,    8},
    {"lfo",    "control", SynthValue::Control, &Instrument::lfoControl,   9,  1,    9},
    {"lfo",    "table",   SynthValue::Table,   &Instrument::lfoTable,     10, 1,    10},
    {"lfo",    "length",  SynthValue::Length,  &Instrument::lfoLength,    12, 2,    12},
    {"lfo",    "speed",   SynthValue::Speed,   &Instrument::lfoSpeed,     15, 1,    16},
    {"lfo",    "depth",   SynthValue::Depth,   &Instrument::lfoDepth,     11, 1,    11},
    {"lfo",    "delay",   SynthValue::Delay,   &Instrument::lfoDelay,     14, 1,    15},
    {"eg",     "control", SynthValue::Control, &Instrument::egControl,    16, 1,    17},
    {"eg",     "table",   SynthValue::Table,   &Instrument::egTable,      17, 1,    18},
    {"eg",     "length",  SynthValue::Length,  &Instrument::egLength,     18, 2,    20},
    {"eg",     "speed",   SynthValue::Speed,   &Instrument::egSpeed,      21, 1,    24},
    {"eg",     "delay",   SynthValue::Delay,   &Instrument::egDelay,      20, 1,    23},
    {"fx",     "control", SynthValue::FxType,  &Instrument::fxControl,    22, 1,    kNotInV2, 0},
    {"fx",     "speed",   SynthValue::Speed,   &Instrument::fxSpeed,      23, 1,    kNotInV2, 1},
    {"fx",     "delay",   SynthValue::Delay,   &Instrument::fxDelay,      24, 1,    kNotInV2, 0},
    {"mod",    "control", SynthValue::Control, &Instrument::modControl,   25, 1,    kNotInV2, 0},
    {"mod",    "table",   SynthValue::Table,   &Instrument::modTable,     26, 1,    kNotInV2, 0},
    {"mod",    "length",  SynthValue::Length,  &Instrument::modLength,    30, 2,    kNotInV2, 0},
    {"mod",    "speed",   SynthValue::Speed,   &Instrument::modSpeed,     27, 1,    kNotInV2, 1},
    {"mod",    "delay",   SynthValue::Delay,   &Instrument::modDelay,     28, 1,    kNotInV2, 0},
};

namespace detail {

// How many fields cover each byte of a record in either layout.
constexpr std::array<int, kRecordBytes> Coverage(bool v2) {
    std::array<int, kRecordBytes> count{};
    for (const SynthRecordField& f : kSynthRecordFields) {
        const uint8_t at = v2 ? f.v2Offset : f.offset;
        if (at == kNotInV2) continue;
        for (int k = 0; k < f.width; ++k) ++count[at + k];
    }
    return count;
}

constexpr bool EveryCountIs(const std::array<int, kRecordBytes>& count, int lowest, int highest) {
    for (int c : count) {
        if (c < lowest || c > highest) return false;
    }
    return true;
}

constexpr size_t V2UnreadCount() {
    size_t unread = 0;
    for (int c : Coverage(true)) unread += c == 0 ? 1 : 0;
    return unread;
}

constexpr std::array<uint8_t, V2UnreadCount()> V2UnreadOffsets() {
    std::array<uint8_t, V2UnreadCount()> offsets{};
    size_t next = 0;
    const std::array<int, kRecordBytes> count = Coverage(true);
    for (size_t at = 0; at < kRecordBytes; ++at) {
        if (count[at] == 0) offsets[next++] = uint8_t(at);
    }
    return offsets;
}

}  // namespace detail

static_assert(detail::EveryCountIs(detail::Coverage(false), 1, 1),
              "the fields of a V.3 synth record must tile its 32 bytes");
static_assert(detail::EveryCountIs(detail::Coverage(true), 0, 1), "two fields of a V.2 synth record overlap");

// The bytes of a "V.2" synth record that no field occupies, in increasing order: the
// tune tool keeps them so that a file it reads is written back unchanged.
inline constexpr std::array<uint8_t, detail::V2UnreadCount()> kV2UnreadOffsets = detail::V2UnreadOffsets();

// Lays a loaded synth instrument out as its "V.3" record: what Instrument::Load reads.
inline void StoreSynthRecord(const Instrument& synth, uint8_t* record) {
    for (const SynthRecordField& f : kSynthRecordFields) f.Write(record, f.offset, f.ValueOf(synth));
}

}  // namespace file_layout
