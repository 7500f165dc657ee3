/*
 * Parses well-formed tunes built with TuneBuilder and checks what Module makes of them: where each
 * area starts in each layout, how KVXA and V.2 files are rewritten in place as V.3, and that
 * sample and table bytes are sign-converted only once. It also checks how sample records become
 * byte lengths and data pointers, including empty samples and lengths that overflow 16 bits, and
 * it checks the title and GetTrack. Each test builds its own bytes and Module and reads its
 * expectations from the same bytes Parse has rewritten.
 */
#include "module/Module.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/TuneBuilder.h"

namespace {

// Each case gives the position slots and the expected byte offset of each area from the start of
// the file.
struct AreaCase {
    const char* name;
    const char* tag;
    uint8_t tableCount;            // synth tables in the header
    std::vector<uint16_t> tracks;  // position table, 4 slots per position
    uint32_t positions, tracksAt, synthAt, samplesAt;  // expected offsets
};

class ModuleAreas : public testing::TestWithParam<AreaCase> {};

// Areas follow the 512-byte header in order: 16 bytes per position, 48 per track up to the highest
// track number, 64 per synth table, then the samples. In the first case, 512 + 2 × 16 = 544, 544 +
// 3 × 48 = 688, and 688 + 64 = 752.
TEST_P(ModuleAreas, AreasFollowOneAnotherAsTheTablesImply) {
    const AreaCase& c = GetParam();
    TuneBuilder image;
    image.Tag(c.tag).Tables(c.tableCount);
    for (size_t i = 0; i < c.tracks.size(); i += 4)
        image.Position(c.tracks[i], c.tracks[i + 1], c.tracks[i + 2], c.tracks[i + 3]);
    image.SampleWords(1, 4, 0, 0, 64);
    std::vector<uint8_t> bytes = image.Build();
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_EQ(module.positions - bytes.data(), c.positions);
    EXPECT_EQ(module.tracks - bytes.data(), c.tracksAt);
    EXPECT_EQ(module.synthTables - bytes.data(), c.synthAt);
    EXPECT_EQ(module.samples - bytes.data(), c.samplesAt);
    EXPECT_EQ(module.instruments[0].data, module.samples);
}

// V.2 with two tables: 528 + 2 × 48 = 624, then 624 + 2 × 64 = 752. KVXA adds no table bytes. In
// the last case track 5 is named, so five tracks are sized (528 + 5 × 48 = 768) although only
// three numbers occur.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ModuleAreas,
    testing::Values(
        AreaCase{"V3TwoPositionsThreeTracksOneTable", "V.3", 1, {1, 2, 3, 1, 2, 2, 1, 1}, 512, 544, 688, 752},
        AreaCase{"V3NoTables", "V.3", 0, {1, 1, 1, 1}, 512, 528, 576, 576},
        AreaCase{"V2TwoTables", "V.2", 2, {2, 1, 1, 1}, 512, 528, 624, 752},
        AreaCase{"KvxaHasNoTables", "KVXA", 0, {1, 2, 1, 1}, 512, 528, 624, 624},
        AreaCase{"HighestTrackNotCount", "V.3", 0, {1, 5, 3, 1}, 512, 528, 768, 768}),
    [](const testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

// A KVXA file gets its four tag bytes rewritten to V.3 and a table count of 0, so the samples
// start where the tables would. Its record bytes are left as they are and read at the V.3 offsets,
// giving the same values as in InstrumentTest.
TEST(ModuleParse, KvxaBecomesV3WithZeroCountAndSynthRecordsStayPut) {
    std::array<uint8_t, 32> synth{};
    for (int i = 0; i < 32; ++i) synth[i] = uint8_t(i);
    synth[0] = 255;
    std::vector<uint8_t> bytes = TuneBuilder().Tag("KVXA").Record(2, synth).Position(1, 1, 1, 1).Build();
    std::vector<uint8_t> recordBefore(bytes.begin() + 64, bytes.begin() + 96);
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[26]), 4), std::string("V.3\0", 4));
    EXPECT_EQ(module.synthTableCount, 0);
    EXPECT_EQ(module.samples, module.synthTables);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 64, bytes.begin() + 96), recordBefore);
    EXPECT_TRUE(module.instruments[1].isSynth);
    EXPECT_EQ(module.instruments[1].egLength, 18 << 8 | 19);
    EXPECT_EQ(module.instruments[1].fxControl, 22);
    EXPECT_EQ(module.instruments[1].modLength, 30 << 8 | 31);
}

// The V.2 synth record is rearranged in place, and since its bytes equal their offsets, each tail
// value names its V.2 source. V.2 byte 23 lands at 20 and is read as egDelay, byte 25 lands at 29
// as volume, and bytes 14, 19 and 22 are dropped. The remaining fx and mod bytes become 0 or 1.
// The sample record of instrument 4, bytes 128 to 159, is not touched.
TEST(ModuleParse, V2SynthRecordMovesToV3PlacesAndSampleRecordsStay) {
    std::array<uint8_t, 32> synth{};
    for (int i = 0; i < 32; ++i) synth[i] = uint8_t(i);
    synth[0] = 255;
    TuneBuilder image;
    image.Tag("V.2").Tables(1).Record(3, synth).SampleWords(4, 1, 0x1234, 0, 40).Position(1, 1, 1, 1);
    std::vector<uint8_t> bytes = image.Build();
    std::vector<uint8_t> sampleRecord(bytes.begin() + 128, bytes.begin() + 160);
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[26]), 3), "V.3");
    // Instrument 3's record: 32 bytes of title area plus 2 × 32.
    const uint8_t* r = &bytes[32 + 2 * 32];
    const std::vector<uint8_t> head(r, r + 14), tail(r + 14, r + 32);
    EXPECT_EQ(head, std::vector<uint8_t>({255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(tail, std::vector<uint8_t>({15, 16, 17, 18, 20, 21, 23, 24, 0, 1, 0, 0, 0, 1, 0, 25, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 128, bytes.begin() + 160), sampleRecord);
    EXPECT_EQ(module.instruments[2].volume, 25);
    EXPECT_EQ(module.instruments[2].egDelay, 23);
}

TEST(ModuleParse, SecondParseConvertsNothingAgain) {
    // Sample bytes 0 and table bytes -127 in the file.
    TuneBuilder tune;
    tune.Tables(1, 0x01).SampleWords(1, 2, 0, 0, 64).SampleFill(128).Position(1, 1, 1, 1);
    std::vector<uint8_t> bytes = tune.Build();
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    ASSERT_EQ(module.Parse(), 0);
    // The values are still 128 and 0x01 after a second Parse, so each byte was converted exactly
    // once.
    EXPECT_EQ(module.instruments[0].data[0], 128);
    EXPECT_EQ(module.instruments[0].data[3], 128);
    EXPECT_EQ(module.synthTables[0], 0x01);  // -127 in the file
    EXPECT_EQ(module.synthTables[63], 0x01);
}

// The sample bytes are overwritten with 0 to 255 after the Module is made, since Parse reads and
// converts the buffer only when called. The last 256 bytes are instrument 1's 128 words. Each byte
// i becomes int8(i) + 128: 0 → 128, 127 → 255, 128 → 0, 255 → 127.
TEST(ModuleParse, SignConversionMapsTheWholeByteRange) {
    std::vector<uint8_t> bytes = TuneBuilder().SampleWords(1, 128, 0, 0, 64).Position(1, 1, 1, 1).Build();
    Module module(bytes.data(), uint32_t(bytes.size()));
    uint8_t* data = bytes.data() + bytes.size() - 256;
    for (int i = 0; i < 256; ++i) data[i] = uint8_t(i);
    ASSERT_EQ(module.Parse(), 0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(data[i], uint8_t(int8_t(i) + 128)) << i;
}

// An empty sample's data points where the next sample starts, and a synth takes no sample bytes.
// Instrument 1 has 6 bytes, so instruments 2 and 4 both start at samples + 6, and instrument 4's
// 10 bytes put instrument 5 at samples + 16.
TEST(ModuleParse, EmptySampleSharesTheNextSamplesData) {
    std::array<uint8_t, 32> synth{};
    synth[0] = 255;
    TuneBuilder image;
    image.SampleWords(1, 3, 0, 0, 64).SampleWords(2, 0, 0, 0, 64);
    image.Record(3, synth).SampleWords(4, 5, 0, 0, 64);
    std::vector<uint8_t> bytes = image.Position(1, 1, 1, 1).Build();
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_EQ(module.instruments[0].data, module.samples);
    EXPECT_EQ(module.instruments[1].data, module.samples + 6);
    EXPECT_EQ(module.instruments[3].data, module.instruments[1].data);
    EXPECT_EQ(module.instruments[4].data, module.samples + 16);  // unused slots are empty samples
}

// Word counts are doubled into 16 bits: 0x8000 words is 0x10000 bytes, kept as 0, and 0x8001 gives
// 2. Sample 1 then takes no bytes, so sample 2 starts at the sample area. The file is the header,
// one 16-byte position, one 48-byte track and 2 sample bytes.
TEST(ModuleParse, LengthsOf0x8000WordsKeepTheLow16BitsOfTheByteCount) {
    TuneBuilder image;
    image.SampleWords(1, 0x8000, 0, 0x8001, 64).SampleWords(2, 0x8001, 0, 0, 64).Position(1, 1, 1, 1);
    std::vector<uint8_t> bytes = image.Build();
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_EQ(module.instruments[0].length, 0);
    EXPECT_EQ(module.instruments[0].loopLength, 2);
    EXPECT_EQ(module.instruments[1].length, 2);
    EXPECT_EQ(module.instruments[1].data, module.samples);
    EXPECT_EQ(bytes.size(), 512 + 16 + 48 + 2u);
}

// The loop start is taken as it stands, while the length and the loop length are doubled from
// words: 100 → 200 and 50 → 100.
TEST(ModuleParse, LoopStartInBytesLoopLengthInWords) {
    std::vector<uint8_t> bytes = TuneBuilder().SampleWords(1, 100, 100, 50, 33).Position(1, 1, 1, 1).Build();
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_EQ(module.instruments[0].length, 200);
    EXPECT_EQ(module.instruments[0].loopStart, 100);
    EXPECT_EQ(module.instruments[0].loopLength, 100);
    EXPECT_EQ(module.instruments[0].volume, 33);
}

// All 26 title bytes are non-zero, so the title needs room for a terminating zero after them.
TEST(ModuleParse, TitleHoldsAll26BytesAndAZero) {
    std::vector<uint8_t> bytes = TuneBuilder().Position(1, 1, 1, 1).Build();
    std::memcpy(bytes.data(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26);
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_STREQ(module.title, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// GetTrack takes the position first and then the voice: position 1, voice 2 is the third track of
// the second position, 7.
TEST(ModuleParse, GetTrackReadsTheSlotOfPositionAndVoice) {
    std::vector<uint8_t> bytes = TuneBuilder().Position(1, 2, 3, 4).Position(5, 6, 7, 8).Build();
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_EQ(module.songLength, 2);
    EXPECT_EQ(module.GetTrack(0, 0), 1);
    EXPECT_EQ(module.GetTrack(0, 3), 4);
    EXPECT_EQ(module.GetTrack(1, 2), 7);
}

}  // namespace
