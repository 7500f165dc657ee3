#pragma once
// The 32-byte synth instrument record, laid out once: the loader, the "V.2" upgrade,
// the tune tool's reader and writer and the test tunes all place its fields from
// kSynthRecordFields below.
#include <array>
#include <cstddef>
#include <cstdint>

#include "module/Instrument.h"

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

// Offset of a field that a "V.2" record does not have.
constexpr uint8_t kNotInV2 = 0xFF;

// One field of the synth record. Values of two bytes are big-endian.
struct SynthRecordField {
    InstrumentField field;   // where Instrument::Load puts it
    uint8_t offset;          // in a "V.3" record (and a "KVXA" one), 0..31
    uint8_t width;           // bytes, 1 or 2
    uint8_t v2Offset;        // in a "V.2" record, 0..31, or kNotInV2
    uint16_t v3Default = 0;  // what the upgrade of a "V.2" record writes for a field it lacks
    uint8_t unit = 1;        // Instrument value = record value × unit, kept in 16 bits

    bool InV2() const { return v2Offset != kNotInV2; }

    // The field's value in a record that holds it at `at` (`offset` or `v2Offset`).
    uint16_t Read(const uint8_t* record, uint8_t at) const {
        return width == 2 ? ReadBigEndian16(record + at) : record[at];
    }
    void Write(uint8_t* record, uint8_t at, uint16_t value) const {
        if (width == 2) record[at++] = uint8_t(value >> 8);
        record[at] = uint8_t(value);
    }

    // The Instrument's value in the record's units, and back.
    uint16_t ValueOf(const Instrument& i) const { return uint16_t(field.Get(i) / unit); }
    void Load(Instrument& i, uint16_t recordValue) const { field.Set(i, uint16_t(recordValue * unit)); }
};

// Every byte of a "V.3" record belongs to one field. A "V.2" record has no FX and no
// MOD, keeps LFO delay … EG speed one to three bytes further on and the volume at 25,
// and leaves bytes 14, 19, 22 and 26 … 31 unread. Its upgrade fills FX and MOD as
// "off" but with speeds of 1, so an effect 11 that later switches FX on steps on
// every tick.
inline constexpr SynthRecordField kSynthRecordFields[] = {
    // Instrument member           V.3 width  V.2       default unit
    {&Instrument::marker,          0,  1,     0},       // 255
    {&Instrument::waveTable,       1,  1,     1},
    {&Instrument::waveLength,      2,  2,     2,        0,      2},  // words in the record
    {&Instrument::adsrControl,     4,  1,     4},
    {&Instrument::adsrTable,       5,  1,     5},
    {&Instrument::adsrLength,      6,  2,     6},
    {&Instrument::adsrSpeed,       8,  1,     8},
    {&Instrument::lfoControl,      9,  1,     9},
    {&Instrument::lfoTable,        10, 1,     10},
    {&Instrument::lfoDepth,        11, 1,     11},
    {&Instrument::lfoLength,       12, 2,     12},
    {&Instrument::lfoDelay,        14, 1,     15},
    {&Instrument::lfoSpeed,        15, 1,     16},
    {&Instrument::egControl,       16, 1,     17},
    {&Instrument::egTable,         17, 1,     18},
    {&Instrument::egLength,        18, 2,     20},
    {&Instrument::egDelay,         20, 1,     23},
    {&Instrument::egSpeed,         21, 1,     24},
    {&Instrument::fxControl,       22, 1,     kNotInV2, 0},
    {&Instrument::fxSpeed,         23, 1,     kNotInV2, 1},
    {&Instrument::fxDelay,         24, 1,     kNotInV2, 0},
    {&Instrument::modControl,      25, 1,     kNotInV2, 0},
    {&Instrument::modTable,        26, 1,     kNotInV2, 0},
    {&Instrument::modSpeed,        27, 1,     kNotInV2, 1},
    {&Instrument::modDelay,        28, 1,     kNotInV2, 0},
    {&Instrument::volume,          29, 1,     25},      // 8 bits here, 16 in a sample record
    {&Instrument::modLength,       30, 2,     kNotInV2, 0},
};

constexpr size_t kSynthRecordBytes = 32;

namespace synth_record_detail {

// How many fields cover each byte of a record in either layout.
constexpr std::array<int, kSynthRecordBytes> Coverage(bool v2) {
    std::array<int, kSynthRecordBytes> count{};
    for (const SynthRecordField& f : kSynthRecordFields) {
        const uint8_t at = v2 ? f.v2Offset : f.offset;
        if (at == kNotInV2) continue;
        for (int k = 0; k < f.width; ++k) ++count[at + k];
    }
    return count;
}

constexpr bool CoversEveryByteOnce(const std::array<int, kSynthRecordBytes>& count) {
    for (int c : count) {
        if (c != 1) return false;
    }
    return true;
}

constexpr bool CoversNoByteTwice(const std::array<int, kSynthRecordBytes>& count) {
    for (int c : count) {
        if (c > 1) return false;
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
    const std::array<int, kSynthRecordBytes> count = Coverage(true);
    for (size_t at = 0; at < kSynthRecordBytes; ++at) {
        if (count[at] == 0) offsets[next++] = uint8_t(at);
    }
    return offsets;
}

}  // namespace synth_record_detail

static_assert(synth_record_detail::CoversEveryByteOnce(synth_record_detail::Coverage(false)),
              "the fields of a V.3 synth record must tile its 32 bytes");
static_assert(synth_record_detail::CoversNoByteTwice(synth_record_detail::Coverage(true)),
              "two fields of a V.2 synth record overlap");

// The bytes of a "V.2" synth record that no field occupies, in increasing order: the
// tune tool keeps them so that a file it reads is written back unchanged.
inline constexpr std::array<uint8_t, synth_record_detail::V2UnreadCount()> kV2UnreadOffsets =
    synth_record_detail::V2UnreadOffsets();

// Lays a loaded synth instrument out as its "V.3" record: what Instrument::Load reads.
inline void StoreSynthRecord(const Instrument& synth, uint8_t* record) {
    for (const SynthRecordField& f : kSynthRecordFields) f.Write(record, f.offset, f.ValueOf(synth));
}
