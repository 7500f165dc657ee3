/*
 * Builds one tune with a sample as instrument 1 and a synth as instrument 2 whose record bytes
 * equal their offsets, parses it in the fixture, and checks what Module hands out for both. The
 * parsed Instrument fields, the accessor methods and file_layout::StoreSynthRecord are all
 * compared against that one record, so each expected number names the record byte it came from. A
 * last test checks that every accessor refuses instrument numbers outside 1 to 15, or of the wrong
 * kind, without touching its output arguments.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "module/Module.h"
#include "module/FileLayout.h"
#include "tests/support/TuneBuilder.h"

namespace {

// Instrument 1 a sample, instrument 2 a synth whose record bytes are their offsets
// (so every field shows where it was read from), two synth tables.
class InstrumentAccess : public testing::Test {
protected:
    // SampleWords(1, 4, 2, 1, 50) makes instrument 1 a sample whose length, loop start, loop
    // length and volume come back as 8, 2, 2 and 50 in the accessor test below. The single
    // position names track 1 on all four voices.
    void SetUp() override {
        std::array<uint8_t, 32> synth{};
        for (int i = 0; i < 32; ++i) synth[i] = uint8_t(i);
        synth[0] = 255;
        TuneBuilder tune;
        tune.Tables(2).SampleWords(1, 4, 2, 1, 50).Record(2, synth).Position(1, 1, 1, 1);
        bytes = tune.Build();
        // Module keeps a pointer into bytes, and Parse may rewrite those bytes in place. bytes is
        // declared before module, and members are destroyed in reverse order, so the buffer
        // outlives the Module.
        module = std::make_unique<Module>(bytes.data(), uint32_t(bytes.size()));
        ASSERT_EQ(module->Parse(), 0);
    }
    std::vector<uint8_t> bytes;
    std::unique_ptr<Module> module;
};

TEST_F(InstrumentAccess, SynthRecordFieldsInRecordOrder) {
    // instruments is indexed from 0, so index 1 is instrument 2.
    const Instrument& i = module->instruments[1];
    ASSERT_TRUE(i.isSynth);
    EXPECT_EQ(i.marker, 255);
    EXPECT_EQ(i.waveTable, 1);
    // Bytes 2 and 3 form a big-endian count of words, doubled into bytes: 2 × 0x0203 = 1030.
    EXPECT_EQ(i.waveLength, 2 * (2 << 8 | 3));
    // waveTable is record byte 1, value 1, and each synth table is 64 bytes, so the waveform
    // starts one table into synthTables.
    EXPECT_EQ(i.waveform, module->synthTables + 64);
    // The fields are listed in the order they sit in the record, so the expected list reads as
    // offsets 4 to 31, with the two-byte fields big-endian.
    const std::vector<int> got = {i.adsrControl, i.adsrTable, i.adsrLength, i.adsrSpeed, i.lfoControl,
                                  i.lfoTable,    i.lfoDepth,  i.lfoLength,  i.lfoDelay,  i.lfoSpeed,
                                  i.egControl,   i.egTable,   i.egLength,   i.egDelay,   i.egSpeed,
                                  i.fxControl,   i.fxSpeed,   i.fxDelay,    i.modControl, i.modTable,
                                  i.modSpeed,    i.modDelay,  i.volume,     i.modLength};
    const std::vector<int> want = {4,  5,  6 << 8 | 7,   8,  9,  10, 11, 12 << 8 | 13, 14, 15, 16, 17,
                                   18 << 8 | 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30 << 8 | 31};
    EXPECT_EQ(got, want);
}

// The tune tool and the test tunes write synth records through the same table the
// loader reads them with: what was loaded is stored back byte for byte.
TEST_F(InstrumentAccess, StoredSynthRecordIsTheRecordLoaded) {
    std::array<uint8_t, 32> stored{};
    // Instrument 2's record is file bytes 64 to 95: records start at 32 and take 32 bytes each.
    // The stored copy must match byte for byte, the marker and the wave length halved back into
    // words included.
    file_layout::StoreSynthRecord(module->instruments[1], stored.data());
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()),
              std::vector<uint8_t>(bytes.begin() + 64, bytes.begin() + 96));
}

TEST_F(InstrumentAccess, AccessorsHandOutTheFieldsInOrder) {
    uint16_t w16 = 0;
    const uint8_t* wave = nullptr;
    // The accessors take the instrument number, not the array index, so 2 here is instruments[1].
    ASSERT_TRUE(module->GetSynthWave(2, w16, wave));
    EXPECT_EQ(w16, 2 * (2 << 8 | 3));
    EXPECT_EQ(wave, module->synthTables + 64);

    uint8_t a = 0, b = 0, c = 0, d = 0, e = 0;
    ASSERT_TRUE(module->GetSynthControls(2, a, b, c, d, e));
    // The control bytes of ADSR, LFO, EG, FX and MOD, from offsets 4, 9, 16, 22 and 25.
    EXPECT_EQ(std::vector<int>({a, b, c, d, e}), std::vector<int>({4, 9, 16, 22, 25}));
    ASSERT_TRUE(module->GetSynthDelays(2, a, b, c, d));
    // Delays come in the order EG, LFO, FX, MOD (offsets 20, 14, 24, 28), not in record order.
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({20, 14, 24, 28}));
    ASSERT_TRUE(module->GetADSR(2, a, w16, b));
    EXPECT_EQ(std::vector<int>({a, w16, b}), std::vector<int>({5, 6 << 8 | 7, 8}));
    ASSERT_TRUE(module->GetLFO(2, a, w16, b, c));
    // LFO hands out table, length, speed and then depth, so depth (offset 11) comes last.
    EXPECT_EQ(std::vector<int>({a, w16, b, c}), std::vector<int>({10, 12 << 8 | 13, 15, 11}));
    ASSERT_TRUE(module->GetEG(2, a, w16, b));
    EXPECT_EQ(std::vector<int>({a, w16, b}), std::vector<int>({17, 18 << 8 | 19, 21}));
    ASSERT_TRUE(module->GetFX(2, a, b));
    // The first output is 1, which matches record byte 1, not the FX control byte 22.
    EXPECT_EQ(std::vector<int>({a, b}), std::vector<int>({1, 23}));
    ASSERT_TRUE(module->GetMOD(2, a, w16, b));
    EXPECT_EQ(std::vector<int>({a, w16, b}), std::vector<int>({26, 30 << 8 | 31, 27}));

    uint16_t length = 0, loopStart = 0, loopLength = 0, volume = 0;
    const uint8_t* data = nullptr;
    // Lengths come back in bytes: 4 words give 8 and a loop of 1 word gives 2, while the loop
    // start 2 is passed through. Instrument 1 is the first sample, so its data is the start of the
    // sample area.
    ASSERT_TRUE(module->GetSample(1, length, loopStart, loopLength, volume, data));
    EXPECT_EQ(std::vector<int>({length, loopStart, loopLength, volume}), std::vector<int>({8, 2, 2, 50}));
    EXPECT_EQ(data, module->samples);
}

// Every accessor, called for instruments it must refuse, writes nothing.
TEST_F(InstrumentAccess, AccessorsRefuseNumbersOutside1To15AndTheOtherKind) {
    // 0xa5 and 0xa5a5 are sentinels: a write by any refused call would change them.
    const uint8_t mark = 0xa5;
    for (uint16_t n : {0, 16, 0xffff, 1}) {  // 1 is a sample: every synth accessor refuses it
        uint8_t a = mark, b = mark, c = mark, d = mark, e = mark;
        uint16_t w = 0xa5a5;
        const uint8_t* p = &mark;
        EXPECT_FALSE(module->GetSynthWave(n, w, p)) << n;
        EXPECT_FALSE(module->GetSynthControls(n, a, b, c, d, e)) << n;
        EXPECT_FALSE(module->GetSynthDelays(n, a, b, c, d)) << n;
        EXPECT_FALSE(module->GetADSR(n, a, w, b)) << n;
        EXPECT_FALSE(module->GetLFO(n, a, w, b, c)) << n;
        EXPECT_FALSE(module->GetEG(n, a, w, b)) << n;
        EXPECT_FALSE(module->GetFX(n, a, b)) << n;
        EXPECT_FALSE(module->GetMOD(n, a, w, b)) << n;
        // This is checked only after all eight calls, so a write by any one of them shows.
        EXPECT_EQ(std::vector<int>({a, b, c, d, e, w}), std::vector<int>({mark, mark, mark, mark, mark, 0xa5a5}));
        EXPECT_EQ(p, &mark);
    }
    // GetSample refuses out-of-range numbers and synth instrument 2 the same way, leaving its
    // outputs at 7 and the pointer at &mark.
    for (uint16_t n : {0, 16, 2}) {  // 2 is a synth
        uint16_t a = 7, b = 7, c = 7, d = 7;
        const uint8_t* p = &mark;
        EXPECT_FALSE(module->GetSample(n, a, b, c, d, p)) << n;
        EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({7, 7, 7, 7}));
        EXPECT_EQ(p, &mark);
    }
}

}  // namespace
