/*
 * Checks how tune text becomes a Tune. It covers TuneSyntax's parsers for notes, effects and
 * quoted words, then TuneReader on whole texts: rows, declarations, generated shapes and WAV
 * samples, landing in the Tune's tracks, tables, instruments and positions. A TuneReader is given
 * the folder in which the text's WAV names are looked up, so tests that import samples first write
 * them into the temporary folder and pass it. Warnings go to a callback given at construction
 * while reading goes on. Mistakes end the read with a TuneError carrying the line it names and a
 * message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tools/tune/TuneError.h"
#include "tools/tune/TuneReader.h"
#include "tools/tune/TuneSyntax.h"

namespace {

// A tune text around `body` with the one position every tune needs.
Tune ReadTune(const std::string& body, const std::string& dir = ".") {
    // The newline keeps the position on a line of its own even when `body` lacks a final one, and
    // coming after `body` it leaves the line numbers errors give for `body` unchanged.
    return TuneReader(dir).Read(body + "\nposition 1 | 1 | 1 | 1\n");
}

// B-2 is note 0, so C-3 is 1 and each semitone adds one: C-0 is 1 − 36 = −35 and B-6 is 1 + 47 =
// 48. A plain number is taken as it stands, wrapped to a signed byte: 200 becomes 200 − 256 = −56.
TEST(TuneSyntax, NoteNamesCoverThePeriodTable) {
    const std::pair<const char*, int> cases[] = {
        {"C-0", -35}, {"C#0", -34}, {"B-2", 0}, {"C-3", 1}, {"C#3", 2}, {"A-3", 10},
        {"B-6", 48},  {"---", 0},   {"...", 0}, {"60", 60}, {"-40", -40}, {"200", -56},
    };
    for (const auto& [text, note] : cases) {
        int8_t parsed = 99;
        ASSERT_TRUE(TuneSyntax::ParseNote(text, parsed)) << text;
        EXPECT_EQ(parsed, note) << text;
        // Three texts read as note 0 and "200" reads as −56, so neither can come back from
        // NoteText; the other numbers, outside C-0..B-6, are expected back as numbers.
        if (note != 0 && text[0] != '2') {
            EXPECT_EQ(TuneSyntax::NoteText(int8_t(note)), text);
        }
    }
    int8_t note = 0;
    // Refused: a letter that names no note, a note above B-6, a name without its separator, a
    // doubled separator, a number too big for a byte, and a word that is none of these.
    for (const char* bad : {"H-3", "C-7", "C3", "C--3", "256", "x"}) EXPECT_FALSE(TuneSyntax::ParseNote(bad, note)) << bad;
}

// An effect is one hex digit in either case or a name for its number; "G" and the empty word give
// −1.
TEST(TuneSyntax, EffectsByDigitOrName) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0},     {"A", 10},   {"f", 15},    {"arp", 0},     {"vol", 1},    {"speed", 2},
        {"up", 4},    {"down", 5}, {"vib", 6},   {"jump", 7},    {"slide", 8},  {"autoarp", 9},
        {"trans", 10}, {"fx", 11}, {"flip", 13}, {"adsr", 14},   {"legato", 15}, {"G", -1}, {"", -1},
    };
    for (const auto& [text, effect] : cases) EXPECT_EQ(TuneSyntax::ParseEffect(text), effect) << text;
}

TEST(TuneSyntax, QuotedBytesReadBackUnchanged) {
    // Every byte value is quoted and read back through LineTokens; the comment after it, quoted
    // text included, must not become a second word.
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    std::string quoted = TuneSyntax::Quote(reinterpret_cast<const uint8_t*>(all.data()), all.size());
    LineTokens words(quoted + " # comment \"not a word\"", 1);
    ASSERT_EQ(words.tokens.size(), 1u);
    EXPECT_TRUE(words.tokens[0].quoted);
    EXPECT_EQ(words.tokens[0].text, all);
}

TEST(TuneReader, RowsTakeNamesShorthandsAndDefaults) {
    Tune tune = ReadTune(R"(
sample 3 lead
track 1
  C-3 lead A 05     # full row
  --- . . ..
  D#4 3 vol 40
  E-3
  F-3 0 speed 6
)");
    const TuneTrack& t = tune.tracks.at(0);
    EXPECT_EQ(t[0].note, 1);
    EXPECT_EQ(t[0].instrument, 3);
    EXPECT_EQ(t[0].effect, 10);
    EXPECT_EQ(t[0].parameter, 5);
    EXPECT_EQ(t[1].note, 0);
    // D#4 is an octave and three semitones above C-3: 1 + 12 + 3 = 16; "3" is the instrument by
    // number and "40" is hex, 0x40.
    EXPECT_EQ(t[2].note, 16);
    EXPECT_EQ(t[2].effect, 1);
    EXPECT_EQ(t[2].parameter, 0x40);
    EXPECT_EQ(t[3].instrument, 0);
    EXPECT_EQ(t[4].parameter, 6);
    EXPECT_EQ(t[5].note, 0);  // unlisted rows are empty
}

TEST(TuneReader, DeclarationsNumberOnAndNamesWorkBeforeTheirDeclaration) {
    Tune tune = TuneReader(".").Read(R"(
position intro 2 -1 | outro | 3 | intro
table wave
  shape sine
table env
  shape ramp-up
synth 4 pad
  wave env 16
sample kick        # instrument 5
track 2 intro
  C-3 kick
track outro        # track 3
  C-3 pad
)");
    EXPECT_EQ(tune.tables.size(), 2u);
    // Tables without a number count on from 0 in the order declared, so "env" is table 1, the one
    // "wave env 16" points at.
    EXPECT_EQ(tune.instruments[3].fields.waveTable, 1);
    // instruments[0] holds instrument 1, so [3] is synth 4 and [4] is "kick", which took the
    // number after 4.
    EXPECT_EQ(tune.instruments[4].kind, TuneInstrument::Kind::Sample);
    EXPECT_EQ(tune.positions[0][0].track, 2);
    EXPECT_EQ(tune.positions[0][0].noteTranspose, 2);
    EXPECT_EQ(tune.positions[0][0].instrumentTranspose, -1);
    EXPECT_EQ(tune.positions[0][1].track, 3);
    // Track "outro" takes 3, the number after track 2, and track 1, never declared, still counts:
    // three in all.
    EXPECT_EQ(tune.tracks.size(), 3u);
    EXPECT_EQ(tune.tracks[1][0].instrument, 5);
    EXPECT_EQ(tune.tracks[2][0].instrument, 4);
}

TEST(TuneReader, ShapesForTablesAndTunedSamples) {
    Tune tune = ReadTune(R"(
table 0
  shape sine
table 1
  shape ramp-up
table 2
  shape square cycle 16 amplitude 128
table 3
  shape flat amplitude -5
sample 1
  shape sine hz 256 length 64
  loop all
)");
    // A 64-entry sine peaks at ±127 a quarter and three quarters of the way in; ramp-up runs from
    // −127 at entry 0 to 127 at entry 63.
    EXPECT_EQ(tune.tables[0][0], 0);
    EXPECT_EQ(tune.tables[0][16], 127);
    EXPECT_EQ(tune.tables[0][48], -127);
    EXPECT_EQ(tune.tables[1][0], -127);
    EXPECT_EQ(tune.tables[1][63], 127);
    // cycle 16 is high for 8 entries and low for the next 8; amplitude 128 gives −128 low but 127
    // high, the most a signed byte holds.
    EXPECT_EQ(tune.tables[2][7], 127);
    EXPECT_EQ(tune.tables[2][8], -128);
    EXPECT_EQ(tune.tables[2][16], 127);
    EXPECT_EQ(tune.tables[3][40], -5);
    // 256 Hz at C-3 (4096 bytes a second) is a 16-byte cycle.
    const std::vector<int8_t>& data = tune.instruments[0].sampleData;
    ASSERT_EQ(data.size(), 64u);
    // A 16-byte cycle peaks a quarter of the way in, at byte 4, and again at 20; "loop all" loops
    // all 64 bytes.
    EXPECT_EQ(data[4], 127);
    EXPECT_EQ(data[20], 127);
    EXPECT_EQ(tune.instruments[0].fields.loopLength, 64);
}

// Appends the `n` low bytes of `v`, least significant first, as RIFF stores numbers: Le(s, 0xFFFE,
// 2) appends 0xFE then 0xFF.
void Le(std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s += char(v >> (8 * i));
}

// The format chunk of mono PCM: plain, or in the extensible form with `subformat`
// as the first bytes of its GUID (1 is PCM, 3 floating point).
std::string FormatChunk(uint16_t bits, bool extensible = false, uint8_t subformat = 1) {
    std::string chunk = "fmt ";
    // The size counts what follows the 8-byte header: 16 bytes plain, or 40 with the 2-byte
    // extension size and the 22 bytes it announces.
    Le(chunk, extensible ? 40 : 16, 4);
    Le(chunk, extensible ? 0xFFFE : 1, 2);
    Le(chunk, 1, 2);                     // mono
    Le(chunk, 8000, 4);
    Le(chunk, 8000 * bits / 8, 4);
    Le(chunk, bits / 8, 2);
    Le(chunk, bits, 2);
    if (extensible) {
        Le(chunk, 22, 2);                // the extension's size
        Le(chunk, bits, 2);              // valid bits
        Le(chunk, 4, 4);                 // the channel mask: front centre
        // The subformat byte and 15 fixed bytes make up the 16-byte GUID that ends the 22.
        chunk += std::string(1, char(subformat)) + std::string("\0\0\0\0\0\x10\0\x80\0\0\xaa\0\x38\x9b\x71", 15);
    }
    return chunk;
}

// A WAV file of `format` and a data chunk that says it holds `claimed` bytes.
void WriteWav(const std::string& path, const std::string& format, const std::vector<uint8_t>& data,
              uint32_t claimed) {
    std::string file = "RIFF";
    // The RIFF size counts "WAVE", the whole format chunk, the data chunk's 8-byte header and the
    // bytes really written, so only the data chunk's own size can disagree with the file.
    Le(file, uint32_t(4 + format.size() + 8 + data.size()), 4);
    file += "WAVE" + format + "data";
    Le(file, claimed, 4);
    file.append(data.begin(), data.end());
    std::ofstream(path, std::ios::binary) << file;
}

void WriteWav(const std::string& path, uint16_t bits, const std::vector<uint8_t>& data) {
    WriteWav(path, FormatChunk(bits), data, uint32_t(data.size()));
}

TEST(TuneReader, WavSamplesBecomeSigned8BitBesideTheSource) {
    std::string dir = testing::TempDir();
    WriteWav(dir + "/eight.wav", 8, {0x80, 0xff, 0x00});
    WriteWav(dir + "/sixteen.wav", 16, {0x34, 0x12, 0xff, 0x80, 0x00, 0x00});
    Tune tune = ReadTune("sample 1\n  wav eight.wav\nsample 2\n  wav \"sixteen.wav\"\n", dir);
    // 8-bit samples are unsigned around 0x80: 0x80, 0xff and 0x00 become 0, 127 and −128. 16-bit
    // ones are little-endian and keep their high byte: 0x1234, 0x80ff and 0 become 0x12, −128 and
    // 0.
    EXPECT_EQ(tune.instruments[0].sampleData, std::vector<int8_t>({0, 127, -128, 0}));  // odd count padded
    EXPECT_EQ(tune.instruments[1].sampleData, std::vector<int8_t>({0x12, -128, 0, 0}));
}

TEST(TuneReader, WavFilesInTheExtensibleFormatAndCutShort) {
    const std::string dir = testing::TempDir();
    const std::vector<uint8_t> data = {0x34, 0x12, 0xff, 0x80};
    WriteWav(dir + "/extensible.wav", FormatChunk(16, true), data, 4);
    EXPECT_EQ(ReadTune("sample 1\n  wav extensible.wav\n", dir).instruments[0].sampleData,
              std::vector<int8_t>({0x12, -128}));
    const struct {
        std::string format;   // the format chunk
        uint32_t claimed;     // the size the data chunk gives; 4 bytes follow
        const char* message;
    } refused[] = {
        {FormatChunk(16, true, 3), 4, "not PCM"},  // floating point samples
        {FormatChunk(16, true).substr(0, 8 + 16), 4, "format chunk too short"},
        {FormatChunk(16), 10, "the data chunk claims 10 bytes, but only 4 follow"},
    };
    // Each refused file overwrites the same path. In the second, the chunk keeps its header, still
    // giving 40 bytes, but only 16 bytes of body; in the third, 10 bytes are claimed where 4
    // follow.
    for (const auto& [format, claimed, message] : refused) {
        WriteWav(dir + "/refused.wav", format, data, claimed);
        try {
            ReadTune("sample 1\n  wav refused.wav\n", dir);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const TuneError& error) {
            EXPECT_EQ(error.line, 2);
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

struct WarningCase {
    const char* text;     // a whole tune text
    int line;             // the line the one warning names; 0 for none
    const char* message;  // part of the warning
};

// Whatever the text says that the player does not play as written gets one warning,
// at the line that says it, and the text is read all the same.
TEST(TuneReader, WarnsOfWhatDoesNotPlayAsWritten) {
    // Every text gets sample 1 with two bytes of data and a sine table 0, so rows and synths can
    // refer to both.
    const char kSample[] = "sample 1\n  data 0000\n";
    // C-2 is 1 − 12 = −11, so transpose +11 gives 0; B-6 (48) plus 1 is 49; instrument 14 plus 3
    // is 17, above 15; vol 41 is hex, 65; volume 300 keeps its low byte, 300 − 256 = 44; vol 50 is
    // 0x50 = 80. A row with a trans effect draws no transpose warning.
    const WarningCase cases[] = {
        {"position 1 11 | 2 | 2 | 2\ntrack 1\n  C-2 1\n",
         1, "voice 0: note transpose +11 turns C-2 (track 1, row 0, line 3) into note 0 (B-2), which means no note"},
        {"position 1 | 2 | 2 | 1 -1\ntrack 1\n  ---\n  C-3 1\n", 1, "voice 3: note transpose -1 turns C-3 (track 1, row 1"},
        {"position 1 11 | 2 | 2 | 2\ntrack 1\n  C-2 1 trans 10\n", 0, ""},  // the row keeps its note
        {"position 1 1 | 2 | 2 | 2\ntrack 1\n  B-6 1\n", 1, "into note 49, outside C-0..B-6: it has no pitch"},
        {"position 1 0 3 | 2 | 2 | 2\ntrack 1\n  C-3 14\n", 1,
         "instrument transpose +3 turns instrument 14 (track 1, row 0, line 3) into 17, which is no instrument"},
        {"position 1 0 3 | 2 | 2 | 2\ntrack 1\n  C-3 14 trans 01\n", 0, ""},
        {"position 1 | 2 | 2 | 2\ntrack 1\n  C-3 1 vol 41\n", 3, "vol 41 sets volume 65, above 64"},
        {"position 1 | 2 | 2 | 2\ntrack 1\n  C-3 1 vol 40\n", 0, ""},
        {"position 1 | 2 | 2 | 2\ntrack 1\n  C-3 1 speed 00\n", 3, "speed 00 reads a row on every tick"},
        {"position 1 | 2 | 2 | 2\ntrack 1\n  C-3 1 jump 01\n", 3, "jump 01 goes to position 1, past the song's last (0)"},
        {"position 1 | 2 | 2 | 2\nposition 1 | 2 | 2 | 2\ntrack 1\n  C-3 1 jump 01\n", 0, ""},
        {"position 1 | 1 | 1 | 1\nsample 2\n  volume 65\n", 3, "volume 65 plays as 64"},
        {"position 1 | 1 | 1 | 1\nsample 2\n  volume 300\n", 3, "volume 300 plays as 44: the player reads only its low byte"},
        {"position 1 | 1 | 1 | 1\nsynth 2\n  volume 100\n  wave 0 32\n", 3, "volume 100 plays as 64"},
        {"position 1 | 1 | 1 | 1\nsynth 2\n  volume 100\n  wave 0 32\n  adsr loop table 0 length 64\n", 0, ""},  // the ADSR scales it
        {"position 1 | 1 | 1 | 1\nsynth 2\n  wave 0 32\n  lfo loop table 0 length 64\n", 4, "lfo depth 0 acts as depth 1"},
        {"position 1 | 1 | 1 | 1\nsynth 2\n  wave 0 32\n  lfo off depth 0\n", 0, ""},
        // Read twice for the name, warned once.
        {"position t | 2 | 2 | 2\ntrack t\n  C-3 1 vol 50\n", 3, "vol 50 sets volume 80"},
    };
    for (const WarningCase& c : cases) {
        std::vector<std::pair<int, std::string>> warnings;
        // A TuneError counts as a failure, but the loop goes on to the next text.
        TuneReader reader(".", [&warnings](int line, const std::string& what) { warnings.emplace_back(line, what); });
        try {
            reader.Read(std::string(c.text) + kSample + "table 0\n  shape sine\n");
        } catch (const TuneError& error) {
            ADD_FAILURE() << c.text << ": line " << error.line << ": " << error.what();
        }
        ASSERT_EQ(warnings.size(), c.line == 0 ? 0u : 1u) << c.text << (warnings.empty() ? "" : warnings[0].second);
        if (c.line == 0) continue;
        EXPECT_EQ(warnings[0].first, c.line) << c.text;
        EXPECT_NE(warnings[0].second.find(c.message), std::string::npos) << warnings[0].second;
    }
}

// A NUL byte inside a word is part of it: it never ends a number or a file name early.
TEST(TuneReader, NulBytesSpoilTheWordTheyAreIn) {
    using namespace std::string_literals;
    const std::string dir = testing::TempDir();
    WriteWav(dir + "/eight.wav", 8, {0x80, 0xff});
    const std::pair<std::string, const char*> cases[] = {
        {"sample 1\n  volume 40\0garbage\n"s, "is no number (volume)"},
        {"sample 1\n  volume 40\0\n"s, "is no number (volume)"},
        {"sample 1\n  loop 0 \0\n"s, "is no number (loop length)"},
        {"sample 1\n  shape sine hz 256\0 length 64\n"s, "no positive hz"},
        {"sample 1\n  wav \"eight.wav\\x00.txt\"\n"s, "a NUL byte in the name"},
        {"synth 1\n  wave 0\0 32\n"s, "unknown table"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadTune(text, dir);
            ADD_FAILURE() << "accepted: " << testing::PrintToString(text);
        } catch (const TuneError& error) {
            EXPECT_EQ(error.line, 2) << error.what();
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(TuneReader, NoiseSeedTakesItsWholeRange) {
    // Seeds go up to 2147483647, in decimal or hex with 0x or $; a nine-digit seed must give other
    // data than seed 1.
    auto noise = [](const std::string& seed) {
        return ReadTune("sample 1\n  shape noise length 64 seed " + seed + "\n").instruments[0].sampleData;
    };
    const std::vector<int8_t> first = noise("1");
    for (const char* seed : {"0", "99999999", "100000000", "2147483647", "0x7fffffff"}) {
        EXPECT_EQ(noise(seed).size(), 64u) << seed;
    }
    EXPECT_NE(noise("100000000"), first);
    EXPECT_EQ(noise("2147483647"), noise("$7FFFFFFF"));
    try {
        noise("2147483648");
        ADD_FAILURE() << "accepted seed 2147483648";
    } catch (const TuneError& error) {
        EXPECT_NE(std::string(error.what()).find("seed 2147483648 is outside 0..2147483647"), std::string::npos)
            << error.what();
    }
}

struct MistakeCase {
    const char* text;     // a whole tune text
    int line;             // line the error names
    const char* message;  // part of the message
};

// googletest prints a parameter through PrintTo, so a failing case shows its text, escaped.
void PrintTo(const MistakeCase& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.text)); }

class TuneMistakes : public testing::TestWithParam<MistakeCase> {};

TEST_P(TuneMistakes, NameTheLineAndWhatIsWrong) {
    const MistakeCase& c = GetParam();
    try {
        TuneReader(testing::TempDir()).Read(c.text);
        FAIL() << "accepted: " << c.text;
    } catch (const TuneError& error) {
        EXPECT_EQ(error.line, c.line) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

const char kPos[] = "position 1 | 1 | 1 | 1\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, TuneMistakes,
    testing::Values(
        MistakeCase{"title \"unterminated\n", 1, "unterminated"},
        MistakeCase{"title \"bad \\q escape\"\n", 1, "bad escape"},
        MistakeCase{"title \"123456789012345678901234567\"\n", 1, "longer than 26"},
        MistakeCase{"layout v4\n", 1, "unknown layout"},
        MistakeCase{"\nvolume 3\n", 2, "unknown line"},
        MistakeCase{"", 0, "no positions"},
        MistakeCase{"position 1 | 1 | 1\n", 1, "four voices"},
        MistakeCase{"position 1 | 1 | 1 | 1 | 1\n", 1, "four voices"},
        MistakeCase{"position 0 | 1 | 1 | 1\n", 1, "track 0 is outside 1..65535"},
        MistakeCase{"position 1 200 | 1 | 1 | 1\n", 1, "note transpose 200"},
        MistakeCase{"position nowhere | 1 | 1 | 1\n", 1, "unknown track \"nowhere\""},
        MistakeCase{"position 1 | 1 | 1 | 1\ntrack 1\n  C-3\ntrack 2\n", 4, "above the highest track"},
        MistakeCase{"position 1 | 1 | 1 | 1\ntrack 1\ntrack 1\n", 3, "defined twice"},
        MistakeCase{"sample 16\n", 1, "16 is outside 1..15"},
        MistakeCase{"sample 1 a\nsynth 2 a\n", 2, "already used"},
        MistakeCase{"sample 1\nsynth 1\n", 2, "defined twice"},
        MistakeCase{"table 0\n  shape sine\n  values 1\n", 3, "more than 64"},
        MistakeCase{"table 0\n  values 1 2\nposition 1 | 1 | 1 | 1\n", 1, "has 2 values"},
        MistakeCase{"table 0\n  shape wobbly\n", 2, "expected: shape"},
        MistakeCase{"table 255\n", 1, "outside 0..254"},
        MistakeCase{"sample 1\n  shape sine length 100\n", 2, "needs a cycle"},
        MistakeCase{"sample 1\n  shape sine cycle 10\n", 2, "needs a length"},
        MistakeCase{"sample 1\n  shape sine cycle 10 length 101\n", 2, "even"},
        MistakeCase{"sample 1\n  data 00 11 2\n", 2, "not hex"},
        MistakeCase{"sample 1\n  data 00 11 22\nposition 1 | 1 | 1 | 1\n", 1, "odd number"},
        MistakeCase{"sample 1\n  loop 0 3\n", 2, "even"},
        MistakeCase{"sample 1\n  name \"\\xffsynth\"\n", 2, "byte 255"},
        MistakeCase{"sample 1\n  wav missing.wav\n", 2, "cannot read"},
        MistakeCase{"sample 1\n  wav .\n", 2, "cannot read"},  // the source's own folder
        MistakeCase{"sample 1\n  volume loud\n", 2, "is no number"},
        MistakeCase{"synth 1\nposition 1 | 1 | 1 | 1\n", 1, "needs a wave line"},
        MistakeCase{"synth 1\n  wave 0 31\n", 2, "even"},
        // The ranges of the synth record's fields: a byte, 16 bits, 16 bits of words in bytes.
        MistakeCase{"synth 1\n  wave 0 32\n  volume 256\n", 3, "volume 256 is outside 0..255"},
        MistakeCase{"synth 1\n  wave 0 32\n  adsr once length 65536\n", 3, "length 65536 is outside 0..65535"},
        MistakeCase{"synth 1\n  wave 0 65536\n", 2, "wave length 65536 is outside 0..65534"},
        MistakeCase{"synth 1\n  wave 0\n", 2, "expected: wave TABLE LENGTH"},
        MistakeCase{"synth 1\n  wave 0 32\n  adsr sometimes\n", 3, "no adsr control"},
        MistakeCase{"synth 1\n  wave 0 32\n  adsr once table 0\n", 3, "needs a length"},
        MistakeCase{"synth 1\n  wave 0 32\n  fx average depth 3\n", 3, "fx has no \"depth\""},
        MistakeCase{"synth 1\n  wave 0 32\n  unused 01 02\n", 3, "9 unread bytes"},
        MistakeCase{"position 1 | 1 | 1 | 1\ntrack 1\n  H-3\n", 3, "no note"},
        MistakeCase{"position 1 | 1 | 1 | 1\ntrack 1\n  B-2\n", 3, "note 0"},
        MistakeCase{"position 1 | 1 | 1 | 1\ntrack 1\n  C-3 16\n", 3, "outside 0..15"},
        MistakeCase{"position 1 | 1 | 1 | 1\ntrack 1\n  C-3 1 X\n", 3, "no effect"},
        MistakeCase{"position 1 | 1 | 1 | 1\ntrack 1\n  C-3 1 1 123\n", 3, "no effect parameter"},
        MistakeCase{"position 1 | 1 | 1 | 1\ntrack 1\n  C-3 1 1 12 extra\n", 3, "a row is"},
        MistakeCase{"position 1 | 1 | 1 | 1\ntrack 1\n" "---\n---\n---\n---\n---\n---\n---\n---\n"
                    "---\n---\n---\n---\n---\n---\n---\n---\n---\n", 19, "16 rows"}));

}  // namespace
