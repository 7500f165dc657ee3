#include "tests/support/WorstCaseTune.h"

#include <array>

#include "tests/support/TuneBuilder.h"

namespace {

constexpr int kInstruments = 4;
constexpr int kTables = 8;

// Effects that run on every tick or act on the row, with parameters that keep them
// doing something; each row of each track takes the next.
struct RowEffect {
    uint8_t effect;
    uint8_t param;
};
const RowEffect kEffects[] = {
    {0, 0x37}, {6, 1}, {8, 0x02}, {9, 0x47}, {14, 0}, {13, 0}, {11, 2},  {4, 3},
    {5, 3},    {1, 64}, {8, 0xFE}, {0, 0xC5}, {15, 0x3C}, {6, 3}, {11, 4}, {10, 0x11},
};

// Every modulator repeats its 64-entry table, stepping on every tick from the
// note start on; `fxType` picks averaging or one of the morphs.
Instrument BusySynth(uint8_t waveTable, uint8_t fxType) {
    const uint8_t repeat = 2;
    Instrument s = SynthInstrument(waveTable, 128, 64);
    s.adsrControl = repeat;
    s.adsrTable = 4;
    s.adsrLength = 64;
    s.adsrSpeed = 1;
    s.lfoControl = repeat;
    s.lfoTable = 5;
    s.lfoDepth = 1;
    s.lfoLength = 64;
    s.lfoSpeed = 1;
    s.egControl = repeat;
    s.egTable = 6;
    s.egLength = 64;
    s.egSpeed = 1;
    s.fxControl = fxType;
    s.fxSpeed = 1;
    s.modControl = repeat;
    s.modTable = 7;
    s.modSpeed = 1;
    s.modLength = 64;
    return s;
}

}  // namespace

std::vector<uint8_t> WorstCaseTune() {
    TuneBuilder tune;
    // The title it has always had: the benchmark figures compare across versions
    // only while the bytes stay the same.
    tune.Title("Mixer test");
    for (int t = 0; t < kTables; ++t) {
        std::array<uint8_t, file_layout::kSynthTableBytes> table;
        for (int k = 0; k < int(table.size()); ++k) table[k] = uint8_t((k * (37 + 11 * t) + 29 * t) & 255);
        tune.Table(t, table);
    }
    const uint8_t fxTypes[kInstruments] = {1, 2, 4, 5};
    for (int n = 1; n <= kInstruments; ++n) tune.Synth(n, BusySynth(uint8_t(n - 1), fxTypes[n - 1]));
    for (int track = 1; track <= kInstruments; ++track) {
        for (int row = 0; row < int(file_layout::kTrackRows); ++row) {
            const RowEffect e = row == 0 ? RowEffect{2, 1} : kEffects[(row + 3 * track) % 16];
            const uint8_t note = uint8_t(33 + (row * 5 + track * 3) % 16);
            tune.Row(uint16_t(track), row, note, (row + track) % kInstruments + 1, e.effect, e.param);
        }
    }
    for (int p = 0; p < kInstruments; ++p) {
        tune.Position(uint16_t(p % 4 + 1), uint16_t((p + 1) % 4 + 1), uint16_t((p + 2) % 4 + 1),
                      uint16_t((p + 3) % 4 + 1));
    }
    return tune.Build();
}
