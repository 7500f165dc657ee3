/*
 * Builds a synthetic tune through LSoundPlayerTestTune that keeps every part of the player busy:
 * eight generated tables, four synth instruments with all their modulators running, and four
 * 16-row tracks in which every row has a note, an instrument and an effect. The tables go in
 * first, then the instrument records are patched byte by byte, then come the rows and the position
 * list, and Build returns the file bytes.
 */
#include "bench/block/WorstCaseTune.h"

#include <array>

#include "tests/audio/LSoundPlayerTestTune.h"

namespace {

constexpr int kInstruments = 4;
constexpr int kTables = 8;

// Record offsets of a synth instrument.
enum SynthField {
    kAdsrControl = 4, kAdsrTable = 5, kAdsrLength = 7, kAdsrSpeed = 8,
    kLfoControl = 9, kLfoTable = 10, kLfoDepth = 11, kLfoLength = 13, kLfoDelay = 14, kLfoSpeed = 15,
    kEgControl = 16, kEgTable = 17, kEgLength = 19, kEgDelay = 20, kEgSpeed = 21,
    kFxControl = 22, kFxSpeed = 23, kFxDelay = 24,
    kModControl = 25, kModTable = 26, kModSpeed = 27, kModDelay = 28, kModLength = 31,
};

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

}  // namespace

std::vector<uint8_t> WorstCaseTune() {
    LSoundPlayerTestTune tune;
    for (int t = 0; t < kTables; ++t) {
        std::array<uint8_t, 64> table;
        // Each table uses its own stride 37 + 11·t and offset 29·t, wrapped to a byte; table 1 at
        // k = 2 gives (96 + 29) & 255 = 125.
        for (int k = 0; k < 64; ++k) table[k] = uint8_t((k * (37 + 11 * t) + 29 * t) & 255);
        tune.Table(table);
    }
    const uint8_t fxTypes[kInstruments] = {1, 2, 4, 5};
    for (int n = 1; n <= kInstruments; ++n) {
        tune.Synth(n, uint8_t(n - 1), 128, 64);
        const uint8_t repeat = 2;
        const std::pair<SynthField, uint8_t> fields[] = {
            {kAdsrControl, repeat}, {kAdsrTable, 4}, {kAdsrLength, 64}, {kAdsrSpeed, 1},
            {kLfoControl, repeat},  {kLfoTable, 5},  {kLfoDepth, 1},    {kLfoLength, 64},
            {kLfoDelay, 0},         {kLfoSpeed, 1},  {kEgControl, repeat}, {kEgTable, 6},
            {kEgLength, 64},        {kEgDelay, 0},   {kEgSpeed, 1},     {kFxControl, fxTypes[n - 1]},
            {kFxSpeed, 1},          {kFxDelay, 0},   {kModControl, repeat}, {kModTable, 7},
            {kModSpeed, 1},         {kModDelay, 0},  {kModLength, 64},
        };
        for (const auto& f : fields) tune.RecordByte(n, f.first, f.second);
    }
    for (int track = 1; track <= kInstruments; ++track) {
        for (int row = 0; row < 16; ++row) {
            // Row 0 always gets effect 2, parameter 1; other rows index kEffects at (row +
            // 3·track) mod 16, so track 1, row 1 takes entry 4.
            const RowEffect e = row == 0 ? RowEffect{2, 1} : kEffects[(row + 3 * track) % 16];
            const uint8_t note = uint8_t(33 + (row * 5 + track * 3) % 16);
            tune.Row(track, row, note, uint8_t((row + track) % kInstruments + 1), e.effect, e.param);
        }
    }
    for (int p = 0; p < kInstruments; ++p) {
        // Each position plays all four tracks, shifted by one per position.
        tune.Position(uint16_t(p % 4 + 1), uint16_t((p + 1) % 4 + 1), uint16_t((p + 2) % 4 + 1),
                      uint16_t((p + 3) % 4 + 1));
    }
    return tune.Build();
}
