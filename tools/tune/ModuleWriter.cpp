#include "tools/tune/ModuleWriter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "module/SynthRecord.h"
#include "tools/tune/TuneError.h"

namespace {

void Put16(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value >> 8);
    p[1] = uint8_t(value);
}

// What the upgrade of a "V.2" record puts into FX and MOD: anything else needs "V.3".
bool HasFxOrMod(const Instrument& s) {
    for (const SynthRecordField& f : kSynthRecordFields)
        if (!f.InV2() && f.ValueOf(s) != f.v3Default) return true;
    return false;
}

// A "V.2" record holds the fields it has at their old places, and its unread bytes
// as the tune keeps them.
void WriteV2SynthRecord(uint8_t* r, const TuneInstrument& instrument) {
    for (const SynthRecordField& f : kSynthRecordFields)
        if (f.InV2()) f.Write(r, f.v2Offset, f.ValueOf(instrument.fields));
    for (size_t i = 0; i < kV2UnreadOffsets.size(); ++i) r[kV2UnreadOffsets[i]] = instrument.v2Unused[i];
}

void WriteSynthRecord(uint8_t* r, const TuneInstrument& instrument, TuneLayout layout, int number) {
    const Instrument& s = instrument.fields;
    if (layout == TuneLayout::Kvxa)
        throw TuneError(instrument.line, "synth " + std::to_string(number) + ": layout kvxa has no synth instruments");
    if (layout == TuneLayout::V2 && HasFxOrMod(s)) {
        throw TuneError(instrument.line, "synth " + std::to_string(number) +
                                             ": layout v2 has no FX or MOD (leave out the fx and mod lines)");
    }
    if (layout == TuneLayout::V2) WriteV2SynthRecord(r, instrument);
    else StoreSynthRecord(s, r);
}

void WriteSampleRecord(uint8_t* r, const TuneInstrument& instrument, int number) {
    const Instrument& s = instrument.fields;
    if (instrument.sampleData.size() > 65534 || instrument.sampleData.size() % 2 != 0)
        throw TuneError(instrument.line, "sample " + std::to_string(number) + ": length must be even, at most 65534");
    if (s.name[0] == 255) throw TuneError(instrument.line, "sample " + std::to_string(number) + ": name begins with 255");
    std::memcpy(r, s.name, 24);
    Put16(r + 24, uint32_t(instrument.sampleData.size() / 2));
    Put16(r + 26, s.loopStart);
    Put16(r + 28, s.loopLength / 2u);
    Put16(r + 30, s.volume);
}

}  // namespace

std::vector<uint8_t> ModuleWriter::Write(const Tune& tune) {
    if (tune.positions.empty() || tune.positions.size() > 65535)
        throw TuneError(0, "the song needs 1..65535 positions");
    uint16_t highest = tune.HighestTrack();
    if (tune.tracks.size() > highest) throw TuneError(0, "there are tracks above the highest the song plays");
    if (tune.tables.size() > 255) throw TuneError(0, "more than 255 synth tables");
    if (tune.layout == TuneLayout::Kvxa && !tune.tables.empty())
        throw TuneError(0, "layout kvxa has no synth tables");

    std::vector<uint8_t> bytes(512, 0);
    std::memcpy(bytes.data(), tune.title.data(), tune.title.size());
    const char* tag = tune.layout == TuneLayout::Kvxa ? "KVXA" : tune.layout == TuneLayout::V2 ? "V.2" : "V.3";
    std::memcpy(bytes.data() + 26, tag, std::strlen(tag));
    if (tune.layout != TuneLayout::Kvxa) bytes[29] = uint8_t(tune.tables.size());
    Put16(bytes.data() + 30, uint32_t(tune.positions.size()));

    for (int n = 1; n <= 15; ++n) {
        const TuneInstrument& instrument = tune.instruments[n - 1];
        uint8_t* record = bytes.data() + 32 * n;
        if (instrument.kind == TuneInstrument::Kind::Synth) WriteSynthRecord(record, instrument, tune.layout, n);
        if (instrument.kind == TuneInstrument::Kind::Sample) WriteSampleRecord(record, instrument, n);
    }
    for (const TunePosition& position : tune.positions) {
        for (const TuneSlot& slot : position) {
            const uint8_t entry[4] = {uint8_t(slot.track >> 8), uint8_t(slot.track), uint8_t(slot.instrumentTranspose),
                                      uint8_t(slot.noteTranspose)};
            bytes.insert(bytes.end(), entry, entry + 4);
        }
    }
    const TuneTrack emptyTrack{};
    for (uint16_t t = 0; t < highest; ++t) {
        const TuneTrack& track = t < tune.tracks.size() ? tune.tracks[t] : emptyTrack;
        for (const TuneRow& row : track) {
            const uint8_t entry[3] = {uint8_t(row.note), uint8_t(row.instrument << 4 | (row.effect & 15)),
                                      row.parameter};
            bytes.insert(bytes.end(), entry, entry + 3);
        }
    }
    for (const SynthTable& table : tune.tables) bytes.insert(bytes.end(), table.begin(), table.end());
    for (const TuneInstrument& instrument : tune.instruments)
        if (instrument.kind == TuneInstrument::Kind::Sample)
            bytes.insert(bytes.end(), instrument.sampleData.begin(), instrument.sampleData.end());
    return bytes;
}
