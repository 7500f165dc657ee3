/*
 * Builds module bytes from tune texts, the files under tests/tools/tunes and the example in
 * docs/tune-format.md, and checks them from several sides. Text goes through TuneReader into a
 * Tune and through ModuleWriter into bytes. Module then parses those bytes, and ModuleReader with
 * TuneWriter turns them back into text that must build the same bytes. Other tests check that
 * building refuses, with a TuneError, what a layout cannot hold, that each field lands at its
 * offset in the V.3, V.2 and KVXA layouts, and how TuneWriter lays out a synth.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "module/Module.h"
#include "tools/tune/ModuleReader.h"
#include "tools/tune/ModuleWriter.h"
#include "tools/tune/TuneError.h"
#include "tools/tune/TuneReader.h"
#include "tools/tune/TuneWriter.h"

namespace {

const std::string kTunes = std::string(QW_SOURCE_DIR) + "/tests/tools/tunes";

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The given layout replaces whatever the text chose, so one text can be built in each layout;
// `dir` is where its WAV names are looked up.
std::vector<uint8_t> Build(const std::string& text, TuneLayout layout, const std::string& dir = kTunes) {
    Tune tune = TuneReader(dir).Read(text);
    tune.layout = layout;
    return ModuleWriter::Write(tune);
}

// The text of the example in the format description.
std::string DocumentedExample() {
    std::string doc = ReadText(std::string(QW_SOURCE_DIR) + "/docs/tune-format.md");
    // 8 is the length of "```tune\n"; the closing fence is looked for only after it, and a missing
    // fence gives an empty text, which the round trip's ASSERT catches.
    size_t start = doc.find("```tune\n");
    size_t end = doc.find("```\n", start + 8);
    if (start == std::string::npos || end == std::string::npos) return "";
    return doc.substr(start + 8, end - start - 8);
}

struct RoundTripCase {
    const char* file;    // tune text under tests/tools/tunes, or "" for the documented example
    TuneLayout layout;   // layout to build it in
};

// Indexed by int(layout) in the test names below, so the suffixes follow TuneLayout's order: Kvxa,
// V2, V3.
const char* const kLayoutSuffixes[] = {"AsKvxa", "AsV2", "AsV3"};  // by TuneLayout

class TuneRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(TuneRoundTrip, ModuleIsAcceptedAndItsDumpBuildsTheSameBytes) {
    const RoundTripCase& c = GetParam();
    std::string text = c.file[0] ? ReadText(kTunes + "/" + c.file) : DocumentedExample();
    ASSERT_FALSE(text.empty());
    std::vector<uint8_t> bytes = Build(text, c.layout);

    // Module gets a copy, so `bytes` stays as built for the comparisons below.
    std::vector<uint8_t> copy = bytes;
    Module module(copy.data(), uint32_t(copy.size()));
    ASSERT_EQ(module.Parse(), 0) << module.RefusalReason();
    // `samples` points into the copy; BytesFrom it must count every byte from there to the end of
    // the module.
    EXPECT_EQ(module.BytesFrom(module.samples), uint32_t(bytes.size() - (module.samples - copy.data())));

    // The dump is built again in the same layout and must match; the next line reads it with no
    // layout set, which works because the dump states it.
    std::string dump = TuneWriter::Write(ModuleReader::Read(bytes));
    EXPECT_EQ(Build(dump, c.layout), bytes) << dump;
    // The layout is part of the dump.
    EXPECT_EQ(ModuleWriter::Write(TuneReader(".").Read(dump)), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, TuneRoundTrip,
    testing::Values(RoundTripCase{"kvxa.tune", TuneLayout::Kvxa}, RoundTripCase{"kvxa.tune", TuneLayout::V2},
                    RoundTripCase{"kvxa.tune", TuneLayout::V3}, RoundTripCase{"v2.tune", TuneLayout::V2},
                    RoundTripCase{"v2.tune", TuneLayout::V3}, RoundTripCase{"v3.tune", TuneLayout::V3},
                    RoundTripCase{"", TuneLayout::V3}),
    [](const testing::TestParamInfo<RoundTripCase>& info) {
        // A name is the file's stem and the layout suffix: "kvxa.tune" in V2 becomes kvxaAsV2, the
        // documented example documentedAsV3.
        std::string file = info.param.file[0] ? info.param.file : "documented.tune";
        return file.substr(0, file.find('.')) + kLayoutSuffixes[int(info.param.layout)];
    });

TEST(TuneLayouts, WhatALayoutCannotHoldIsRefusedAtItsLine) {
    const struct {
        const char* file;
        TuneLayout layout;
        int line;
        const char* message;
    } cases[] = {
        {"v2.tune", TuneLayout::Kvxa, 0, "no synth tables"},
        {"v3.tune", TuneLayout::V2, 16, "no FX or MOD"},
    };
    for (const auto& c : cases) {
        try {
            Build(ReadText(kTunes + "/" + c.file), c.layout);
            ADD_FAILURE() << c.file << " accepted";
        } catch (const TuneError& error) {
            EXPECT_EQ(error.line, c.line) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    try {
        Build("synth 3\n  wave 0 2\nposition 1 | 1 | 1 | 1\n", TuneLayout::Kvxa);
        ADD_FAILURE() << "synth in kvxa accepted";
    } catch (const TuneError& error) {
        EXPECT_EQ(error.line, 1);
    }
}

// The bytes where the file format puts each field.
TEST(TuneBytes, FieldsLandAtTheirOffsets) {
    std::vector<uint8_t> v3 = Build(R"(
title "T"
table 0
  values 1 2 3
  values 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32
  values 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64
synth 2
  wave 1 0x0406
  adsr 4 table 5 length 0x0607 speed 8
  lfo 9 table 10 depth 11 length 0x0c0d delay 14 speed 15
  eg 16 table 17 length 0x1213 delay 20 speed 21
  fx 22 speed 23 delay 24
  mod 25 table 26 speed 27 delay 28 length 0x1e1f
  volume 29
sample 1
  name "abc"
  data 80 7f
  loop 0x0102 2
  volume 0x1234
position 3 -2 5 | 1 | 1 | 1
position 1 | 1 | 1 | 2
track 3
  C-3 15 B 7F
)",
                                    TuneLayout::V3);
    // 512 bytes of header, two positions of four 4-byte voices (32), three tracks of 16 three-byte
    // rows (48 each), one 64-value table and the sample's 2 bytes.
    ASSERT_EQ(v3.size(), 512u + 32 + 3 * 48 + 64 + 2);
    EXPECT_EQ(std::string(v3.begin() + 26, v3.begin() + 29), "V.3");
    EXPECT_EQ(v3[29], 1);                                  // one table
    EXPECT_EQ(v3[30] << 8 | v3[31], 2);                    // two positions
    const std::vector<uint8_t> sample(v3.begin() + 32, v3.begin() + 64);
    // Sample bytes 24..31: length 1 for its two data bytes, loop start 0x0102, loop length 1 for 2
    // bytes, volume 0x1234, each high byte first.
    EXPECT_EQ(std::vector<uint8_t>(sample.begin() + 24, sample.end()),
              std::vector<uint8_t>({0, 1, 1, 2, 0, 1, 0x12, 0x34}));
    std::vector<uint8_t> synth(v3.begin() + 64, v3.begin() + 96);
    // The values were chosen to equal their offsets: "wave 1 0x0406" stores the byte length
    // halved, 0x0203, in bytes 2 and 3, and volume 29 sits between mod's delay and length.
    for (int i = 1; i < 32; ++i) EXPECT_EQ(synth[i], i) << "synth byte " << i;
    // Track 3 as two bytes, then 5 and 0xFE (−2): the text's two transposes in reverse order.
    EXPECT_EQ(std::vector<uint8_t>(v3.begin() + 512, v3.begin() + 516), std::vector<uint8_t>({0, 3, 5, 0xfe}));
    // Track 3's first row follows tracks 1 and 2 (544 + 96): note 1 for C-3, instrument 15 and
    // effect B packed into 0xFB, then parameter 0x7F.
    EXPECT_EQ(std::vector<uint8_t>(v3.begin() + 544 + 96, v3.begin() + 547 + 96), std::vector<uint8_t>({1, 0xfb, 0x7f}));
    // The table starts at 688 = 640 + 48 and ends with 64 at 751; the sample data starts at 752.
    EXPECT_EQ(v3[688], 1);
    EXPECT_EQ(v3[751], 64);
    EXPECT_EQ(v3[752], 0x80);

    std::vector<uint8_t> v2 = Build(R"(
synth 1
  wave 0 2
  lfo loop length 1 delay 15 speed 16
  eg 17 table 18 length 0x1415 delay 23 speed 24
  volume 25
  unused e0 e1 e2 e3 e4 e5 e6 e7 e8
position 1 | 1 | 1 | 1
)",
                                    TuneLayout::V2);
    // Bytes 14..31 of the V.2 record mix the nine unused bytes with lfo's delay and speed, eg's
    // fields and the volume; eg's length 0x1415 is stored unhalved.
    const std::vector<uint8_t> record(v2.begin() + 32, v2.begin() + 64);
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 14, record.end()),
              std::vector<uint8_t>({0xe0, 15, 16, 17, 18, 0xe1, 0x14, 0x15, 0xe2, 23, 24, 25, 0xe3, 0xe4, 0xe5, 0xe6,
                                    0xe7, 0xe8}));
    EXPECT_EQ(std::string(v2.begin() + 26, v2.begin() + 29), "V.2");

    std::vector<uint8_t> kvxa = Build("title \"K\"\nposition 1 | 1 | 1 | 1\n", TuneLayout::Kvxa);
    EXPECT_EQ(std::string(kvxa.begin() + 26, kvxa.begin() + 30), "KVXA");
    EXPECT_EQ(kvxa.size(), 512u + 16 + 48);
}

// The dump gives a synth one line per part of its record, each value in one fixed
// place whatever order the text gave them in, and leaves out what the layout cannot
// hold: FX and MOD in "V.2", which keeps its unread bytes instead.
TEST(TuneText, SynthIsWrittenOneLinePerPartInAFixedOrder) {
    const struct {
        TuneLayout layout;
        const char* lines;   // the synth's lines as read
        const char* dumped;  // as written
    } cases[] = {
        {TuneLayout::V3,
         "  mod once delay 12 speed 11 length 8 table 0\n"
         "  fx next delay 10 speed 9\n"
         "  eg 7 delay 8 speed 6 length 16 table 0\n"
         "  lfo loop delay 5 depth 4 speed 3 length 32 table 0\n"
         "  adsr once speed 2 length 64 table 0\n"
         "  volume 40\n"
         "  wave 0 64\n",
         "synth 1\n"
         "  wave 0 64\n"
         "  volume 40\n"
         "  adsr once table 0 length 64 speed 2\n"
         "  lfo loop table 0 length 32 speed 3 depth 4 delay 5\n"
         "  eg 7 table 0 length 16 speed 6 delay 8\n"
         "  fx next speed 9 delay 10\n"
         "  mod once table 0 length 8 speed 11 delay 12\n"},
        {TuneLayout::V2,
         "  unused e0 e1 e2 e3 e4 e5 e6 e7 e8\n"
         "  lfo once length 2\n"
         "  wave 0 2\n",
         "synth 1\n"
         "  wave 0 2\n"
         "  volume 64\n"
         "  adsr off table 0 length 0 speed 1\n"
         "  lfo once table 0 length 2 speed 1 depth 0 delay 0\n"
         "  eg off table 0 length 0 speed 1 delay 0\n"
         "  unused e0 e1 e2 e3 e4 e5 e6 e7 e8\n"},
    };
    // The layout is set after reading, so the writer alone decides which parts appear; in V.2 the
    // parts the text left out come back as volume 64 and speed 1 with zeros.
    for (const auto& c : cases) {
        Tune tune = TuneReader(".").Read(std::string("table 0\n  shape sine\nsynth 1\n") + c.lines +
                                         "position 1 | 1 | 1 | 1\n");
        tune.layout = c.layout;
        const std::string dump = TuneWriter::Write(tune);
        const size_t start = dump.find("synth 1\n");  // the last section: track 1 is empty
        ASSERT_NE(start, std::string::npos) << dump;
        EXPECT_EQ(dump.substr(start), c.dumped);
    }
}

}  // namespace
