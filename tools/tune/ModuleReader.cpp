/*
 * Builds a Tune from module bytes. A Module parses a copy and hands back pointers into that copy.
 * These are turned into offsets, and the Tune's bytes are read at those offsets from the original
 * `file`. Instruments are filled first, then positions, then tracks, which are sized by the
 * highest track the positions name.
 */
#include "tools/tune/ModuleReader.h"

#include <algorithm>
#include <cstring>

#include "module/FileLayout.h"
#include "module/Module.h"
#include "tools/tune/TuneError.h"

using namespace file_layout;

Tune ModuleReader::Read(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> copy = file;
    Module module(copy.data(), uint32_t(copy.size()));
    if (module.Parse() != 0) throw TuneError(0, module.RefusalReason());
    // Offsets rather than pointers, so that the reads below come from `file` and not from the
    // copy.
    auto offset = [&](const uint8_t* p) { return uint32_t(p - copy.data()); };

    Tune tune;
    ReadLayout(file.data(), tune.layout);  // a file the Module parsed has one of the three
    std::memcpy(tune.title.data(), module.title, tune.title.size());
    tune.tables.resize(module.synthTableCount);
    for (uint16_t t = 0; t < module.synthTableCount; ++t) {
        std::memcpy(tune.tables[t].data(), file.data() + offset(module.synthTables) + kSynthTableBytes * t,
                    kSynthTableBytes);
    }

    uint32_t samplesEnd = offset(module.samples);
    for (uint32_t n = 1; n <= kInstruments; ++n) {
        TuneInstrument& instrument = tune.instruments[n - 1];
        const uint8_t* record = file.data() + RecordOffset(n);
        instrument.fields = module.instruments[n - 1];
        // Cleared because they point into `copy`, which is gone once Read returns.
        instrument.fields.data = nullptr;
        instrument.fields.waveform = nullptr;
        if (instrument.fields.isSynth) {
            instrument.kind = TuneInstrument::Kind::Synth;
            if (tune.layout == Layout::V2) {
                for (size_t i = 0; i < kV2UnreadOffsets.size(); ++i)
                    instrument.v2Unused[i] = record[kV2UnreadOffsets[i]];
            }
            continue;
        }
        // A sample record made only of zero bytes is Empty; any other is a Sample, even when it
        // holds no sample bytes.
        bool allZero = std::all_of(record, record + kRecordBytes, [](uint8_t b) { return b == 0; });
        instrument.kind = allZero ? TuneInstrument::Kind::Empty : TuneInstrument::Kind::Sample;
        uint32_t start = offset(module.instruments[n - 1].data);
        const int8_t* data = reinterpret_cast<const int8_t*>(file.data() + start);
        instrument.sampleData.assign(data, data + instrument.fields.length);
        // After the loop this marks the end of the highest-numbered non-synth instrument's bytes,
        // or the start of the samples when every instrument is a synth. If those bytes end at 1200
        // in a 1300-byte file, 100 trailing bytes are kept.
        samplesEnd = start + instrument.fields.length;
    }
    tune.trailingBytes = uint32_t(file.size()) - samplesEnd;

    tune.positions.resize(module.songLength);
    for (uint16_t p = 0; p < module.songLength; ++p) {
        for (uint16_t v = 0; v < kVoices; ++v) {
            const PositionSlot slot = ReadSlot(file.data() + offset(module.positions) + SlotAt(p, v));
            tune.positions[p][v] = {slot.track, slot.noteTranspose, slot.instrumentTranspose};
        }
    }
    // Track t lands in element t - 1, for tracks 1..HighestTrack().
    tune.tracks.resize(tune.HighestTrack());
    for (uint32_t t = 1; t <= tune.tracks.size(); ++t) {
        for (uint32_t r = 0; r < kTrackRows; ++r)
            tune.tracks[t - 1][r] = ReadRow(file.data() + offset(module.tracks) + RowAt(t, r));
    }
    return tune;
}
