/*
 * Builds tune file bytes in two stages: the setters only record choices in the builder's fields,
 * and Build lays them all out in one pass. Build writes the header (title, tag, table count, song
 * length), the fifteen records, the position slots and the tracks up to the highest one any
 * position names. It then appends the synth tables and the sample data, each byte shifted by 128.
 * Sample, SampleWords, Synth and Record drop any sample bytes given before, so the last call for
 * an instrument decides its data.
 */
#include "tests/support/TuneBuilder.h"

#include <algorithm>
#include <cstring>

using namespace file_layout;

namespace {

// The file's signed form of a byte the player reads as unsigned (128 = zero).
uint8_t Signed(uint8_t b) { return uint8_t(b - 128); }

}  // namespace

Instrument SynthInstrument(uint8_t waveTable, uint16_t waveLength, uint8_t volume) {
    Instrument synth;
    synth.isSynth = true;
    synth.marker = kSynthMarker;
    synth.waveTable = waveTable;
    synth.waveLength = waveLength;
    synth.volume = volume;
    return synth;
}

TuneBuilder& TuneBuilder::Title(const std::string& text) {
    title = text.substr(0, kTitleBytes);
    return *this;
}

TuneBuilder& TuneBuilder::Tag(const std::string& text) {
    tag = text;
    return *this;
}

TuneBuilder& TuneBuilder::Sample(int n, std::vector<uint8_t> bytes, uint16_t loopStart,
                                 uint16_t loopLength, uint16_t volume) {
    // SampleWords clears samples[n - 1], so the bytes must be stored after it; 64 bytes looping
    // over 64 become 32 words with a 32-word loop.
    SampleWords(n, uint16_t(bytes.size() / 2), loopStart, uint16_t(loopLength / 2), volume);
    samples[n - 1] = std::move(bytes);
    return *this;
}

TuneBuilder& TuneBuilder::SampleWords(int n, uint16_t words, uint16_t loopStart, uint16_t loopWords,
                                      uint16_t volume) {
    RecordBytes& r = records[n - 1];
    // Clearing first leaves zero in every record byte that WriteSampleRecord does not set.
    r = {};
    WriteSampleRecord(r.data(), {words, loopStart, loopWords, volume});
    samples[n - 1].reset();
    return *this;
}

TuneBuilder& TuneBuilder::SampleFill(uint8_t byte) {
    sampleFill = byte;
    return *this;
}

TuneBuilder& TuneBuilder::Synth(int n, const Instrument& synth) {
    RecordBytes& r = records[n - 1];
    StoreSynthRecord(synth, r.data());
    // The marker is written after the fields, so the record reads as synth whatever `synth.marker`
    // holds; Build then gives it no sample data.
    r[0] = kSynthMarker;
    samples[n - 1].reset();
    return *this;
}

TuneBuilder& TuneBuilder::Record(int n, const RecordBytes& record) {
    records[n - 1] = record;
    samples[n - 1].reset();
    return *this;
}

TuneBuilder& TuneBuilder::RecordByte(int n, int offset, uint8_t value) {
    // Unlike Record, this keeps any sample bytes already given.
    records[n - 1][offset] = value;
    return *this;
}

TuneBuilder& TuneBuilder::Table(int k, const std::vector<uint8_t>& entries, uint8_t fill) {
    std::array<uint8_t, kSynthTableBytes> silence;
    silence.fill(128);
    // Growing fills the gap with silent tables: Table(3, …) on a new builder leaves tables 0 to 2
    // at 128.
    if (tables.size() <= size_t(k)) tables.resize(k + 1, silence);
    std::array<uint8_t, kSynthTableBytes>& table = tables[k];
    // Entries past the table's 64 bytes are ignored.
    table.fill(fill);
    std::copy_n(entries.begin(), std::min(entries.size(), table.size()), table.begin());
    return *this;
}

TuneBuilder& TuneBuilder::Tables(int count, uint8_t fill) {
    for (int k = 0; k < count; ++k) Table(k, {}, fill);
    return *this;
}

TuneBuilder& TuneBuilder::Position(Slot s0, Slot s1, Slot s2, Slot s3) {
    positions.push_back({s0, s1, s2, s3});
    return *this;
}

TuneBuilder& TuneBuilder::Row(uint16_t track, int row, int note, int instrument, int effect, int param) {
    // map::operator[] creates a track of zero bytes the first time it is named.
    WriteRow(tracks[track].data() + kRowBytes * row,
             {int8_t(note), uint8_t(instrument), uint8_t(effect), uint8_t(param)});
    return *this;
}

std::vector<uint8_t> TuneBuilder::Build() const {
    const std::array<Slot, kVoices> trackOne = {Slot(1), Slot(1), Slot(1), Slot(1)};
    const std::vector<std::array<Slot, kVoices>> song = positions.empty() ? std::vector{trackOne} : positions;
    // Only tracks 1 to `highest` get room in the file; track 0 is never stored.
    uint16_t highest = 0;
    for (const auto& position : song) {
        for (const Slot& s : position) highest = std::max(highest, s.track);
    }

    // Header, records, positions and tracks; the tables and samples are appended.
    const uint32_t tracksOffset = kPositionsOffset + kPositionBytes * uint32_t(song.size());
    std::vector<uint8_t> bytes(tracksOffset + kTrackBytes * highest, 0);
    std::memcpy(bytes.data() + kTitleOffset, title.data(), title.size());
    std::memcpy(bytes.data() + kTagOffset, tag.data(), tag.size());
    // A four-byte tag reaches over the table count byte, so the count is written only when the tag
    // ends before it.
    if (kTagOffset + tag.size() <= kTableCountOffset) bytes[kTableCountOffset] = uint8_t(tables.size());
    WriteBigEndian16(&bytes[kSongLengthOffset], uint16_t(song.size()));
    for (uint32_t n = 1; n <= kInstruments; ++n) {
        std::copy(records[n - 1].begin(), records[n - 1].end(), &bytes[RecordOffset(n)]);
    }
    for (uint32_t p = 0; p < song.size(); ++p) {
        for (uint32_t v = 0; v < kVoices; ++v) {
            const Slot& s = song[p][v];
            WriteSlot(&bytes[kPositionsOffset + SlotAt(p, v)], {s.track, s.instrumentTranspose, s.noteTranspose});
        }
    }
    for (const auto& [number, rows] : tracks) {
        // Given tracks that no position reaches are dropped.
        if (number < 1 || number > highest) continue;
        std::copy(rows.begin(), rows.end(), &bytes[tracksOffset + RowAt(number, 0)]);
    }
    for (const auto& table : tables) {
        for (uint8_t entry : table) bytes.push_back(Signed(entry));
    }
    for (int n = 0; n < int(kInstruments); ++n) {
        const RecordBytes& r = records[n];
        if (r[0] == kSynthMarker) continue;
        if (samples[n]) {
            for (uint8_t b : *samples[n]) bytes.push_back(Signed(b));
        } else {
            // A record-only sample gets as many bytes as its record implies, every one the fill.
            bytes.resize(bytes.size() + SampleDataBytes(r.data()), Signed(sampleFill));
        }
    }
    return bytes;
}
