#include "tools/tune/ModuleReader.h"

#include <algorithm>
#include <cstring>

#include "module/Module.h"
#include "module/SynthRecord.h"
#include "tools/tune/TuneError.h"

namespace {

static_assert(kV2UnreadOffsets.size() == sizeof(TuneInstrument::v2Unused),
              "a tune keeps every unread byte of a V.2 synth record");

TuneLayout OriginalLayout(const std::vector<uint8_t>& file) {
    if (std::memcmp(file.data() + 26, "KVXA", 4) == 0) return TuneLayout::Kvxa;
    if (std::memcmp(file.data() + 26, "V.2", 3) == 0) return TuneLayout::V2;
    return TuneLayout::V3;
}

}  // namespace

Tune ModuleReader::Read(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> copy = file;
    Module module(copy.data(), uint32_t(copy.size()));
    if (module.Parse() != 0) throw TuneError(0, module.RefusalReason());
    auto offset = [&](const uint8_t* p) { return uint32_t(p - copy.data()); };

    Tune tune;
    tune.layout = OriginalLayout(file);
    std::memcpy(tune.title.data(), module.title, tune.title.size());
    tune.tables.resize(module.synthTableCount);
    for (uint16_t t = 0; t < module.synthTableCount; ++t)
        std::memcpy(tune.tables[t].data(), file.data() + offset(module.synthTables) + 64 * t, 64);

    uint32_t samplesEnd = offset(module.samples);
    for (int n = 1; n <= 15; ++n) {
        TuneInstrument& instrument = tune.instruments[n - 1];
        const uint8_t* record = file.data() + 32 * n;
        instrument.fields = module.instruments[n - 1];
        instrument.fields.data = nullptr;
        instrument.fields.waveform = nullptr;
        if (instrument.fields.isSynth) {
            instrument.kind = TuneInstrument::Kind::Synth;
            if (tune.layout == TuneLayout::V2) {
                for (size_t i = 0; i < kV2UnreadOffsets.size(); ++i)
                    instrument.v2Unused[i] = record[kV2UnreadOffsets[i]];
            }
            continue;
        }
        bool allZero = std::all_of(record, record + 32, [](uint8_t b) { return b == 0; });
        instrument.kind = allZero ? TuneInstrument::Kind::Empty : TuneInstrument::Kind::Sample;
        uint32_t start = offset(module.instruments[n - 1].data);
        const int8_t* data = reinterpret_cast<const int8_t*>(file.data() + start);
        instrument.sampleData.assign(data, data + instrument.fields.length);
        samplesEnd = start + instrument.fields.length;
    }
    tune.trailingBytes = uint32_t(file.size()) - samplesEnd;

    tune.positions.resize(module.songLength);
    for (uint16_t p = 0; p < module.songLength; ++p) {
        for (uint16_t v = 0; v < 4; ++v) {
            const uint8_t* slot = file.data() + offset(module.positions) + 16 * p + 4 * v;
            TuneSlot& s = tune.positions[p][v];
            s.track = module.GetTrack(p, v);
            s.instrumentTranspose = int8_t(slot[2]);
            s.noteTranspose = int8_t(slot[3]);
        }
    }
    tune.tracks.resize(tune.HighestTrack());
    for (size_t t = 0; t < tune.tracks.size(); ++t) {
        for (int r = 0; r < 16; ++r) {
            const uint8_t* row = file.data() + offset(module.tracks) + 48 * t + 3 * r;
            tune.tracks[t][r] = {int8_t(row[0]), uint8_t(row[1] >> 4), uint8_t(row[1] & 15), row[2]};
        }
    }
    return tune;
}
