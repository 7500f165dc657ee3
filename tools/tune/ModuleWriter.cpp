/*
 * Lays a Tune out as module bytes. It checks the limits of the song and of the layout, then
 * allocates a zeroed buffer for the header, instrument records, positions and tracks and fills it.
 * The synth tables and then the sample bytes of Sample instruments are appended in order. Mistakes
 * throw TuneError with the instrument's source line, or 0 when they concern the whole tune.
 */
#include "tools/tune/ModuleWriter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "module/FileLayout.h"
#include "tools/tune/TuneError.h"

using namespace file_layout;

namespace {

// What the upgrade of a "V.2" record puts into FX and MOD: anything else needs "V.3".
bool HasFxOrMod(const Instrument& s) {
    // A field the "V.2" record lacks counts as used as soon as its value differs from its V3
    // default.
    for (const SynthRecordField& f : kSynthRecordFields)
        if (!f.InV2() && f.ValueOf(s) != f.v3Default) return true;
    return false;
}

// A "V.2" record holds the fields it has at their old places, and its unread bytes
// as the tune keeps them.
void WriteV2SynthRecord(uint8_t* r, const TuneInstrument& instrument) {
    for (const SynthRecordField& f : kSynthRecordFields)
        if (f.InV2()) f.Write(r, f.v2Offset, f.ValueOf(instrument.fields));
    // The unread bytes are written back from the tune, so a "V.2" file that was read in keeps
    // them.
    for (size_t i = 0; i < kV2UnreadOffsets.size(); ++i) r[kV2UnreadOffsets[i]] = instrument.v2Unused[i];
}

void WriteSynth(uint8_t* r, const TuneInstrument& instrument, TuneLayout layout, int number) {
    const Instrument& s = instrument.fields;
    if (layout == Layout::Kvxa)
        throw TuneError(instrument.line, "synth " + std::to_string(number) + ": layout kvxa has no synth instruments");
    // Both refusals come before anything is stored, so a refused record writes nothing.
    if (layout == Layout::V2 && HasFxOrMod(s)) {
        throw TuneError(instrument.line, "synth " + std::to_string(number) +
                                             ": layout v2 has no FX or MOD (leave out the fx and mod lines)");
    }
    if (layout == Layout::V2) WriteV2SynthRecord(r, instrument);
    else StoreSynthRecord(s, r);
}

void WriteSample(uint8_t* r, const TuneInstrument& instrument, int number) {
    const Instrument& s = instrument.fields;
    // Odd lengths and lengths above kMostSampleBytes are refused, because the record stores the
    // length halved.
    if (instrument.sampleData.size() > kMostSampleBytes || instrument.sampleData.size() % 2 != 0)
        throw TuneError(instrument.line, "sample " + std::to_string(number) + ": length must be even, at most 65534");
    if (s.name[0] == kSynthMarker)
        throw TuneError(instrument.line, "sample " + std::to_string(number) + ": name begins with 255");
    std::memcpy(r + kSampleNameOffset, s.name, kSampleNameBytes);
    // Length and loop length are stored in words: 1000 sample bytes are written as 500, while
    // loopStart is stored as it is.
    WriteSampleRecord(r, {uint16_t(instrument.sampleData.size() / 2), s.loopStart, uint16_t(s.loopLength / 2),
                          s.volume});
}

}  // namespace

std::vector<uint8_t> ModuleWriter::Write(const Tune& tune) {
    // The count must fit the 16-bit song length written below.
    if (tune.positions.empty() || tune.positions.size() > 65535)
        throw TuneError(0, "the song needs 1..65535 positions");
    uint16_t highest = tune.HighestTrack();
    // Fewer tracks than the highest are allowed, and the missing ones stay zero.
    if (tune.tracks.size() > highest) throw TuneError(0, "there are tracks above the highest the song plays");
    if (tune.tables.size() > kMostSynthTables) throw TuneError(0, "more than 255 synth tables");
    if (tune.layout == Layout::Kvxa && !tune.tables.empty())
        throw TuneError(0, "layout kvxa has no synth tables");

    // Header, records, positions and tracks; the tables and samples are appended.
    const uint32_t tracksOffset = kPositionsOffset + kPositionBytes * uint32_t(tune.positions.size());
    // Zero-filled, so Empty records, unset header bytes and tracks the tune does not hold need no
    // writing.
    std::vector<uint8_t> bytes(tracksOffset + kTrackBytes * highest, 0);
    std::memcpy(bytes.data() + kTitleOffset, tune.title.data(), tune.title.size());
    WriteTag(bytes.data(), tune.layout);
    // Kvxa gets no table count byte; any tables it had were refused above.
    if (tune.layout != Layout::Kvxa) bytes[kTableCountOffset] = uint8_t(tune.tables.size());
    WriteBigEndian16(bytes.data() + kSongLengthOffset, uint16_t(tune.positions.size()));

    for (uint32_t n = 1; n <= kInstruments; ++n) {
        const TuneInstrument& instrument = tune.instruments[n - 1];
        uint8_t* record = bytes.data() + RecordOffset(n);
        // Empty instruments write nothing and keep their zero bytes.
        if (instrument.kind == TuneInstrument::Kind::Synth) WriteSynth(record, instrument, tune.layout, int(n));
        if (instrument.kind == TuneInstrument::Kind::Sample) WriteSample(record, instrument, int(n));
    }
    for (uint32_t p = 0; p < tune.positions.size(); ++p) {
        for (uint32_t v = 0; v < kVoices; ++v) {
            const TuneSlot& slot = tune.positions[p][v];
            WriteSlot(bytes.data() + kPositionsOffset + SlotAt(p, v),
                      {slot.track, slot.instrumentTranspose, slot.noteTranspose});
        }
    }
    // Tracks the tune does not hold stay empty.
    for (uint32_t t = 1; t <= tune.tracks.size(); ++t) {
        for (uint32_t r = 0; r < kTrackRows; ++r)
            WriteRow(bytes.data() + tracksOffset + RowAt(t, r), tune.tracks[t - 1][r]);
    }
    // Tables come first, then sample bytes in instrument order, skipping synths and empty slots.
    for (const SynthTable& table : tune.tables) bytes.insert(bytes.end(), table.begin(), table.end());
    for (const TuneInstrument& instrument : tune.instruments)
        if (instrument.kind == TuneInstrument::Kind::Sample)
            bytes.insert(bytes.end(), instrument.sampleData.begin(), instrument.sampleData.end());
    return bytes;
}
