/*
 * Feeds Module::Parse files that are malformed or cut short and checks that each is refused with
 * its own Refusal reason, that its bytes stay unchanged, and that a second call gives the same
 * answer. SmallTune builds one well-formed file per layout, and the With helpers each patch one
 * header field so that an area reaches past the end; every prefix of each layout is refused as
 * well. The remaining tests check that SynthByte, BytesFrom and GetTrack give 128 or 0 for
 * anything outside the file, and that a later accepted Parse clears an earlier refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "module/FileLayout.h"
#include "module/Module.h"
#include "tests/support/TuneBuilder.h"

using namespace file_layout;

namespace {

using Refusal = Module::Refusal;

// Every sample byte and every synth table byte of SmallTune, as the file holds them.
constexpr uint8_t kSampleByte = 0x11;
constexpr uint8_t kTableByte = 0x22;

// V.3, two positions naming tracks up to 2, one synth table, a synth instrument
// and two samples (one empty): every area is present and non-empty.
std::vector<uint8_t> SmallTune(const char* tag = "V.3", uint8_t tables = 1) {
    std::array<uint8_t, 32> synth{};
    synth[0] = 255;
    synth[2] = 16;
    TuneBuilder image;
    // The fill values given here are the bytes as Parse leaves them. Parse turns each sample and
    // table byte i into int8(i) + 128, which is i ^ 0x80, so the file holds kTableByte and
    // kSampleByte, and after Parse they read kTableByte ^ 0x80 and kSampleByte ^ 0x80.
    image.Tag(tag).Tables(tables, kTableByte ^ 0x80).SampleFill(kSampleByte ^ 0x80);
    // Instrument 1 holds 3 words (6 bytes), instrument 3 is empty and instrument 4 holds 2 words,
    // so the last 4 bytes of the file are instrument 4's data.
    image.SampleWords(1, 3, 0, 0, 64).Record(2, synth);
    image.SampleWords(3, 0, 0, 0, 64).SampleWords(4, 2, 0, 0, 64);
    // The highest track named is 2, so the track area covers two tracks.
    return image.Position(1, 2, 1, 1).Position(2, 2, 2, 1).Build();
}

// name becomes the test's suffix through the name generator of the instantiation below.
struct RefusalCase {
    const char* name;
    std::vector<uint8_t> bytes;
    Refusal reason;
};

std::vector<uint8_t> WithTag(const char* tag) {
    std::vector<uint8_t> bytes = SmallTune();
    // All four tag bytes are overwritten, so a literal such as "V.4\0" also sets the fourth byte
    // to 0.
    std::memcpy(&bytes[kTagOffset], tag, 4);
    return bytes;
}

std::vector<uint8_t> WithSongLength(uint16_t length) {
    std::vector<uint8_t> bytes = SmallTune();
    WriteBigEndian16(&bytes[kSongLengthOffset], length);
    return bytes;
}

std::vector<uint8_t> WithHighTrack(uint16_t track) {
    std::vector<uint8_t> bytes = SmallTune();
    // Raises one track number in the position table. The track area's size follows the highest
    // track number, so 0xffff asks for far more than the file holds.
    WriteBigEndian16(&bytes[kPositionsOffset + SlotAt(1, 3) + kSlotTrackOffset], track);
    return bytes;
}

std::vector<uint8_t> WithTables(uint8_t count) {
    std::vector<uint8_t> bytes = SmallTune();
    // A count of 255 asks for 255 × 64 bytes of synth tables.
    bytes[kTableCountOffset] = count;
    return bytes;
}

std::vector<uint8_t> WithSampleWords(uint16_t words) {
    std::vector<uint8_t> bytes = SmallTune();
    // Instrument 15's sample length in words: 0x7fff words is 65534 bytes of sample data past the
    // end.
    WriteBigEndian16(&bytes[RecordOffset(15) + kSampleLengthOffset], words);
    return bytes;
}

// Drops the final sample byte, so every area except the samples still fits.
std::vector<uint8_t> LessLastByte(std::vector<uint8_t> bytes) {
    bytes.pop_back();
    return bytes;
}

class ModuleRefusal : public testing::TestWithParam<RefusalCase> {};

// Besides the reason, a refusal must leave songLength 0 and positions null, and GetTrack and
// SynthByte must answer 0 and 128 as for an unparsed Module. The copy in before shows that no
// conversion ran on the refused bytes.
TEST_P(ModuleRefusal, RefusedUntouchedAndAgainOnASecondCall) {
    std::vector<uint8_t> bytes = GetParam().bytes;
    const std::vector<uint8_t> before = bytes;
    Module module(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(module.Parse(), 1);
    EXPECT_EQ(module.refusal, GetParam().reason) << module.RefusalReason();
    EXPECT_EQ(module.Parse(), 1);
    EXPECT_EQ(module.refusal, GetParam().reason);
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(module.songLength, 0);
    EXPECT_EQ(module.positions, nullptr);
    EXPECT_EQ(module.GetTrack(0, 0), 0);
    EXPECT_EQ(module.SynthByte(0), 128);
}

// HeaderOnly is 511 bytes, one short of the 512-byte header. The tag match is case-sensitive, as
// kvxa shows. Each of the last two cases lacks only one sample byte.
INSTANTIATE_TEST_SUITE_P(
    Files, ModuleRefusal,
    testing::Values(
        RefusalCase{"Empty", {}, Refusal::ShorterThanHeader},
        RefusalCase{"HeaderOnly", std::vector<uint8_t>(511, 0), Refusal::ShorterThanHeader},
        RefusalCase{"UnknownTag", WithTag("V.4\0"), Refusal::UnknownLayout},
        RefusalCase{"LowerCaseKvxa", WithTag("kvxa"), Refusal::UnknownLayout},
        RefusalCase{"SongLengthZero", WithSongLength(0), Refusal::EmptySong},
        RefusalCase{"SongLengthBeyondFile", WithSongLength(0xffff), Refusal::ShorterThanPositions},
        RefusalCase{"TrackBeyondFile", WithHighTrack(0xffff), Refusal::ShorterThanTracks},
        RefusalCase{"TablesBeyondFile", WithTables(255), Refusal::ShorterThanSynthTables},
        RefusalCase{"SampleBeyondFile", WithSampleWords(0x7fff), Refusal::ShorterThanSamples},
        RefusalCase{"KvxaTooShort", LessLastByte(SmallTune("KVXA", 0)), Refusal::ShorterThanSamples},
        RefusalCase{"V2TooShort", LessLastByte(SmallTune("V.2")), Refusal::ShorterThanSamples}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Each layout is cut at every length from 0 to one byte short. Only the full file parses, and no
// refused prefix is rewritten, even though an accepted KVXA or V.2 file has its tag and records
// converted in place.
TEST(ModuleBounds, EveryTruncationOfASmallTuneIsRefusedInEveryLayout) {
    for (auto [tag, tables] : {std::pair<const char*, uint8_t>{"V.3", 1}, {"V.2", 1}, {"KVXA", 0}}) {
        const std::vector<uint8_t> full = SmallTune(tag, tables);
        for (size_t count = 0; count < full.size(); ++count) {
            // A buffer of exactly `count` bytes, so ASan sees any read past it.
            std::vector<uint8_t> cut(full.begin(), full.begin() + count);
            Module module(cut.data(), uint32_t(count));
            ASSERT_EQ(module.Parse(), 1) << tag << " " << count;
            ASSERT_TRUE(std::equal(cut.begin(), cut.end(), full.begin())) << tag << " " << count;
        }
        std::vector<uint8_t> whole = full;
        Module module(whole.data(), uint32_t(whole.size()));
        // A fresh copy of the full file parses, so the refusals above came from the length alone.
        EXPECT_EQ(module.Parse(), 0) << tag;
    }
}

// The title is copied even when Parse refuses: three bytes give a three-letter title, and a null
// buffer of size 0 gives an empty string.
TEST(ModuleBounds, TitleOfAShortFileComesOnlyFromItsBytes) {
    std::vector<uint8_t> bytes = {'A', 'B', 'C'};
    Module module(bytes.data(), 3);
    EXPECT_EQ(module.Parse(), 1);
    EXPECT_STREQ(module.title, "ABC");
    Module none(nullptr, 0);
    EXPECT_EQ(none.Parse(), 1);
    EXPECT_STREQ(none.title, "");
}

TEST(ModuleBounds, RefusalSaysWhyInWords) {
    std::vector<uint8_t> bytes = WithSongLength(0);
    Module module(bytes.data(), uint32_t(bytes.size()));
    module.Parse();
    EXPECT_STREQ(module.RefusalReason(), "song length 0");
}

// The same Module parses again after its bytes change. A fourth tag byte of 1 is still accepted as
// V.3, and refusal goes back to None.
TEST(ModuleBounds, AcceptedFileClearsAnEarlierRefusal) {
    std::vector<uint8_t> bytes = WithTag("XXXX");
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 1);
    std::memcpy(&bytes[kTagOffset], "V.3\1", 4);
    EXPECT_EQ(module.Parse(), 0);
    EXPECT_EQ(module.refusal, Refusal::None);
}

// SynthByte indexes from the start of the synth tables and returns 128 outside the file, including
// before Parse has set synthTables.
TEST(ModuleBounds, SynthByteGivesSilenceOutsideTheFile) {
    std::vector<uint8_t> bytes = SmallTune();
    Module module(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(module.SynthByte(0), 128);  // not parsed yet
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_EQ(module.SynthByte(0), kTableByte ^ 0x80);
    EXPECT_EQ(module.SynthByte(63), kTableByte ^ 0x80);
    EXPECT_EQ(module.SynthByte(64), kSampleByte ^ 0x80);  // runs on into the samples
    // The number of bytes from synthTables to the end of the file, minus one, is the last index
    // still inside. One more returns 128, and 0xffffffff must not wrap round into the file.
    const uint32_t lastIndex = uint32_t(bytes.size() - (module.synthTables - bytes.data())) - 1;
    EXPECT_EQ(module.SynthByte(lastIndex), kSampleByte ^ 0x80);
    EXPECT_EQ(module.SynthByte(lastIndex + 1), 128);
    EXPECT_EQ(module.SynthByte(0xffffffffu), 128);
}

// BytesFrom counts the bytes from a pointer to the file's end. It gives 0 for the end itself, for
// null, and for a pointer outside the buffer.
TEST(ModuleBounds, BytesFromCountsToTheEndOfTheFile) {
    std::vector<uint8_t> bytes = SmallTune();
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    const uint8_t* begin = bytes.data();
    const uint32_t size = uint32_t(bytes.size());
    EXPECT_EQ(module.BytesFrom(begin), size);
    EXPECT_EQ(module.BytesFrom(begin + size - 1), 1u);
    EXPECT_EQ(module.BytesFrom(begin + size), 0u);
    EXPECT_EQ(module.BytesFrom(nullptr), 0u);
    uint8_t elsewhere = 0;
    EXPECT_EQ(module.BytesFrom(&elsewhere), 0u);
    EXPECT_EQ(module.BytesFrom(module.instruments[3].data), 4u);  // the last sample
}

TEST(ModuleBounds, GetTrackOutsideTheFileIsZero) {
    // One position on track 1: 16 bytes of positions and 48 bytes for track 1 follow the header.
    std::vector<uint8_t> bytes = TuneBuilder().Position(1, 1, 1, 1).Build();
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    EXPECT_EQ(module.GetTrack(0, 3), 1);
    EXPECT_EQ(module.GetTrack(4, 0), 0);  // last two bytes of track 1's area would be 16·4 = 64 > 48
    // Indices this large must neither wrap nor read outside the file; the answer is 0.
    EXPECT_EQ(module.GetTrack(0xffff, 0xffff), 0);
}

}  // namespace
