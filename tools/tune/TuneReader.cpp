/*
 * Turns tune text into a Tune. Each line is split into tokens and sent by its first word either to
 * a top-level statement (title, layout, position) or to the section opened by the last table,
 * sample, synth or track line. Sections collect into the member maps tables and tracks or straight
 * into tune.instruments, and CloseSection checks what needs the whole section once the next
 * section or top-level line arrives, or the text ends. A name used before its declaration makes
 * Reference return a placeholder and set nameAhead; Read then reads the text again with a fresh
 * reader that keeps only the name maps. Finish copies tracks and tables into the tune by number
 * and gives the warnings that need the whole song.
 */
#include "tools/tune/TuneReader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "library/WholeNumber.h"
#include "module/FileLayout.h"
#include "module/PeriodTable.h"
#include "tools/tune/TuneError.h"
#include "tools/tune/TuneSyntax.h"
#include "tools/tune/WavFile.h"
#include "tools/tune/Waveform.h"

using file_layout::SynthRecordField;
using file_layout::SynthValue;

namespace {

constexpr long kMaxSampleBytes = file_layout::kMostSampleBytes;
constexpr long kMaxTables = file_layout::kMostSynthTables;
constexpr long kFullVolume = 64;         // the loudest a voice plays: the mixer takes more as this

// The effects whose parameters a warning looks at.
constexpr uint8_t kVolumeEffect = 1;
constexpr uint8_t kSpeedEffect = 2;
constexpr uint8_t kJumpEffect = 7;
constexpr uint8_t kTransposeEffect = 10;  // its parameter's nibbles keep the note and the instrument

// Both bounds are inclusive; the transpose warnings call this range C-0..B-6, the notes that have
// a pitch.
bool InPeriodTable(int note) { return note >= kLowestNote && note <= kHighestNote; }

// "+11", "-1": a transpose as written.
std::string Signed(int value) { return (value > 0 ? "+" : "") + std::to_string(value); }

// An effect parameter as the text writes it: two hex digits.
std::string Hex(uint8_t value) {
    // Two hex digits and the terminating NUL; %02X pads, so 7 becomes "07".
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// Separates a name from a number: "lead-2" and "_x" are names, while "2" and "-2" fail the
// first-character test, so Declare and Reference read them as numbers.
bool IsIdentifier(const LineTokens::Token& word) {
    if (word.quoted || word.text.empty()) return false;
    if (!std::isalpha(static_cast<unsigned char>(word.text[0])) && word.text[0] != '_') return false;
    for (char c : word.text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// A line starting with one of these always closes the open section and opens another.
bool IsSectionKeyword(const std::string& word) {
    return word == "table" || word == "sample" || word == "synth" || word == "track";
}

// What a synth's omitted lines and keys leave: every speed 1 and the volume 64, so
// that an omitted modulator is off and steps on every tick once switched on (as the
// V.2 upgrade leaves FX and MOD), anything else 0.
void SetSynthDefaults(Instrument& synth) {
    // Resetting first leaves every field that kSynthRecordFields does not list at 0.
    synth = Instrument();
    synth.isSynth = true;
    for (const SynthRecordField& field : file_layout::kSynthRecordFields) {
        const SynthValue v = field.value;
        // The chain takes the first kind that matches: a Marker field gets kSynthMarker whatever
        // the text says, a Speed field 1, a Volume field 64.
        field.field.Set(synth, v == SynthValue::Marker ? file_layout::kSynthMarker
                               : v == SynthValue::Speed ? 1
                               : v == SynthValue::Volume ? kFullVolume
                                                         : 0);
    }
}

}  // namespace

// sourceDir is put in front of relative wav paths; warn may be empty, and then Warning drops every
// warning.
TuneReader::TuneReader(std::string sourceDir, Warn warn) : sourceDir(std::move(sourceDir)), warn(std::move(warn)) {}

// Wraps the string so both overloads share the two-reading logic below.
Tune TuneReader::Read(const std::string& text) {
    TuneText lines(text);
    return Read(lines);
}

Tune TuneReader::Read(TuneText& text) {
    ReadLines(text);
    // nameAhead means some reference got a placeholder number, so the tracks, positions and rows
    // built on it may be wrong and everything is read again.
    if (nameAhead) {
        // Everything the first reading built is dropped but the names, which now
        // stand for what they name wherever they are used.
        TuneReader again(sourceDir, warn);
        // The name maps are complete after the first reading, because Declare entered each
        // declared name in them.
        again.tableNames = std::move(tableNames);
        again.instrumentNames = std::move(instrumentNames);
        again.trackNames = std::move(trackNames);
        // With secondReading, Declare no longer enters names (it would find each one taken),
        // Reference no longer takes an unknown name as declared later, and LineWarning stays
        // silent so no warning is given twice.
        again.secondReading = true;
        *this = std::move(again);
        text.Rewind();
        ReadLines(text);
    }
    // Runs once, after the last reading, so its warnings are never repeated.
    Finish();
    return tune;
}

void TuneReader::ReadLines(TuneText& text) {
    std::string raw;
    // line is a member that every error and warning reads; it counts blank lines too, so the
    // numbers match the source.
    for (line = 1; text.NextLine(raw); ++line) {
        // A trailing CR is dropped so that CRLF text reads the same as LF text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const Tokens words = LineTokens(raw, line).tokens;
        // A line with no tokens is skipped, but it is still counted.
        if (!words.empty()) ReadLine(words);
    }
    // The last section has no following line to close it, so its whole-section checks run here.
    CloseSection();
}

// KIND NUMBER [NAME] or KIND NAME, the number then following the kind's previous one.
long TuneReader::Declare(const Tokens& words) {
    const std::string& kind = words[0].text;
    if (words.size() < 2) throw TuneError(line, kind + " needs a number or a name");
    // Tables are numbered from 0 up to kMaxTables - 1, tracks from 1 to 65535, instruments from 1
    // to kInstruments.
    long lowest = kind == "table" ? 0 : 1;
    long highest = kind == "table" ? kMaxTables - 1 : kind == "track" ? 65535 : long(file_layout::kInstruments);
    // A reference to the kind's counter, so a declaration without a number takes the previous
    // number plus one: "track 5" followed by "track bass" makes bass track 6.
    long& previous = kind == "table" ? previousTable : kind == "track" ? previousTrack : previousInstrument;
    // A word that is not a name is read as the number, and Number throws when it is not one.
    bool numbered = !IsIdentifier(words[1]);
    long number = numbered ? Number(words[1], lowest, highest, kind + " number") : previous + 1;
    // Only the implied previous + 1 can get here, since Number already keeps a written number in
    // range: after the highest number, the next unnumbered declaration fails.
    if (number > highest) throw TuneError(line, kind + " " + std::to_string(number) + " is above " + std::to_string(highest));
    previous = number;
    size_t nameAt = numbered ? 2 : 1;
    if (words.size() <= nameAt) return number;
    if (!IsIdentifier(words[nameAt]))
        throw TuneError(line, "\"" + words[nameAt].text + "\" is no name (a letter, then letters, digits, _ and -)");
    std::map<std::string, long>& names =
        kind == "table" ? tableNames : kind == "track" ? trackNames : instrumentNames;
    // On the second reading the maps already hold every name, so emplace would fail each time;
    // duplicate names are caught on the first reading only.
    if (!secondReading && !names.emplace(words[nameAt].text, number).second)
        throw TuneError(line, "the name " + words[nameAt].text + " is already used");
    if (words.size() > nameAt + 1)
        throw TuneError(line, "unexpected \"" + words[nameAt + 1].text + "\" after the name");
    return number;
}

void TuneReader::ReadLine(const Tokens& words) {
    // A quoted first word yields an empty keyword, so it is never taken as a section or top-level
    // keyword.
    const std::string& keyword = words[0].quoted ? std::string() : words[0].text;
    if (IsSectionKeyword(keyword)) {
        OpenSection(words);
        return;
    }
    if (keyword == "title" || keyword == "layout" || keyword == "position") {
        // A top-level line ends the open section first, so a position line after a track closes
        // that track and checks it.
        CloseSection();
        if (keyword == "title") ReadTitle(words);
        else if (keyword == "layout") ReadLayout(words);
        else ReadPosition(words);
        return;
    }
    // Any other line belongs to the open section; with no section open it is unknown.
    switch (section) {
        case Section::Table: return ReadTableLine(words);
        case Section::Sample: return ReadSampleLine(words);
        case Section::Synth: return ReadSynthLine(words);
        case Section::Track: return ReadRow(words);
        case Section::None: break;
    }
    throw TuneError(line, "unknown line \"" + words[0].text + "\" (expected title, layout, table, sample, synth, "
                          "track or position)");
}

void TuneReader::OpenSection(const Tokens& words) {
    CloseSection();
    const std::string& kind = words[0].text;
    // Saved before Declare so that CloseSection can point its errors at the section's first line.
    sectionLine = line;
    sectionNumber = Declare(words);
    if (kind == "table") {
        section = Section::Table;
        // tables is keyed by number; emplace fails on a number seen before.
        if (!tables.emplace(sectionNumber, std::vector<int8_t>()).second)
            throw TuneError(line, "table " + std::to_string(sectionNumber) + " is defined twice");
    } else if (kind == "track") {
        section = Section::Track;
        // Rows are filled in order from 0; rowCount restarts for each track.
        rowCount = 0;
        if (!tracks.emplace(sectionNumber, TuneTrack()).second)
            throw TuneError(line, "track " + std::to_string(sectionNumber) + " is defined twice");
        // Keeps the line of the declaration and, from ReadRow, of each row, for errors and
        // warnings given in Finish.
        trackLines[sectionNumber].declared = line;
    } else {
        // Instruments are numbered from 1 but indexed from 0; samples and synths share the
        // numbers, so "sample 3" after "synth 3" is defined twice.
        TuneInstrument& instrument = tune.instruments[sectionNumber - 1];
        if (instrument.kind != TuneInstrument::Kind::Empty)
            throw TuneError(line, "instrument " + std::to_string(sectionNumber) + " is defined twice");
        instrument.line = line;
        if (kind == "sample") {
            section = Section::Sample;
            instrument.kind = TuneInstrument::Kind::Sample;
            instrument.fields.volume = 64;
            // loopAll belongs to the sample being read, so it is reset to keep a previous sample's
            // "loop all" from carrying over.
            loopAll = false;
        } else {
            section = Section::Synth;
            instrument.kind = TuneInstrument::Kind::Synth;
            SetSynthDefaults(instrument.fields);
            // Maps each keyword of this synth to its latest line; CloseSection checks it for wave
            // and points the volume warning at it.
            synthLines.clear();
        }
    }
}

// Checks what only a whole section shows; errors point at the section's first line.
void TuneReader::CloseSection() {
    Section closing = section;
    section = Section::None;
    std::string number = std::to_string(sectionNumber);
    // A table must end with exactly kSynthTableBytes values; a table with no lines has 0 and fails
    // here too.
    if (closing == Section::Table && tables[sectionNumber].size() != file_layout::kSynthTableBytes) {
        throw TuneError(sectionLine, "table " + number + " has " + std::to_string(tables[sectionNumber].size()) +
                                         " values; a table has 64");
    }
    if (closing == Section::Sample) {
        TuneInstrument& sample = tune.instruments[sectionNumber - 1];
        // The size is checked again here because this is the final size; data and shape lines can
        // leave an odd count, which is refused next.
        if (sample.sampleData.size() > size_t(kMaxSampleBytes))
            throw TuneError(sectionLine, "sample " + number + " has " + std::to_string(sample.sampleData.size()) +
                                             " bytes; at most 65534 fit");
        if (sample.sampleData.size() % 2 != 0)
            throw TuneError(sectionLine, "sample " + number + " has an odd number of bytes; lengths are in words");
        // "loop all" is applied only here because the length is known only now: 1000 bytes give
        // loopStart 0 and loopLength 1000.
        if (loopAll) {
            sample.fields.loopStart = 0;
            sample.fields.loopLength = uint16_t(sample.sampleData.size());
        }
        // The length comes from the bytes collected, whatever the lines gave.
        sample.fields.length = uint16_t(sample.sampleData.size());
    }
    if (closing == Section::Synth && synthLines.count("wave") == 0)
        throw TuneError(sectionLine, "synth " + number + " needs a wave line (wave TABLE LENGTH)");
    if (closing == Section::Synth) {
        const Instrument& synth = tune.instruments[sectionNumber - 1].fields;
        // Only warned when adsrControl is 0; the warning points at the line recorded for "volume".
        if (synth.volume > kFullVolume && synth.adsrControl == 0) {
            LineWarning(synthLines["volume"], "volume " + std::to_string(synth.volume) +
                                                  " plays as 64, the loudest a voice plays: only an ADSR scales it");
        }
    }
}

void TuneReader::ReadTitle(const Tokens& words) {
    // The title is a single quoted word of at most tune.title.size() bytes.
    if (words.size() != 2 || !words[1].quoted) throw TuneError(line, "expected: title \"TEXT\"");
    if (words[1].text.size() > tune.title.size()) throw TuneError(line, "the title is longer than 26 bytes");
    // Zeroing first means a short title leaves the rest 0; a title that fills the array has no
    // terminator.
    tune.title.fill(0);
    std::memcpy(tune.title.data(), words[1].text.data(), words[1].text.size());
}

void TuneReader::ReadLayout(const Tokens& words) {
    // Exactly two words: the keyword and the layout name.
    NeedWords(words, 2, 2, "layout kvxa|v2|v3");
    const std::string& name = words[1].text;
    if (name == "kvxa") tune.layout = TuneLayout::Kvxa;
    else if (name == "v2") tune.layout = TuneLayout::V2;
    else if (name == "v3") tune.layout = TuneLayout::V3;
    else throw TuneError(line, "unknown layout \"" + name + "\" (kvxa, v2 or v3)");
}

// position TRACK [NOTE-TRANSPOSE [INSTRUMENT-TRANSPOSE]] | … for the four voices.
void TuneReader::ReadPosition(const Tokens& words) {
    // Checked before parsing, so the 65536th position line fails.
    if (tune.positions.size() == 65535) throw TuneError(line, "more than 65535 positions");
    TunePosition position;
    // voice indexes the slot being filled; field counts its words read so far: 0 track, 1 note
    // transpose, 2 instrument transpose.
    size_t voice = 0, field = 0;
    for (size_t i = 1; i < words.size(); ++i) {
        // An unquoted "|" ends a voice: a voice with no track is refused, and a fourth "|" would
        // open a fifth voice.
        if (!words[i].quoted && words[i].text == "|") {
            if (field == 0) throw TuneError(line, "voice " + std::to_string(voice) + " has no track");
            if (++voice == file_layout::kVoices) throw TuneError(line, "a position has four voices");
            field = 0;
            continue;
        }
        TuneSlot& slot = position[voice];
        // A track by name or number 1..65535; a name not yet declared gets 1 on the first reading.
        if (field == 0) slot.track = uint16_t(Reference(words[i], trackNames, 1, 65535, "track"));
        else if (field == 1) slot.noteTranspose = int8_t(Number(words[i], -128, 127, "note transpose"));
        else if (field == 2) slot.instrumentTranspose = int8_t(Number(words[i], -128, 127, "instrument transpose"));
        else throw TuneError(line, "a voice is TRACK [NOTE-TRANSPOSE [INSTRUMENT-TRANSPOSE]]");
        ++field;
    }
    // Passes only when the fourth voice was reached and has its track: "position 1 | 2 | 3" stops
    // at voice 2 and fails.
    if (voice != file_layout::kVoices - 1 || field == 0)
        throw TuneError(line, "expected four voices: position TRACK NT IT | TRACK NT IT | TRACK NT IT | TRACK NT IT");
    tune.positions.push_back(position);
    positionLines.push_back(line);
}

void TuneReader::ReadTableLine(const Tokens& words) {
    // The entry exists because OpenSection put it there.
    std::vector<int8_t>& values = tables[sectionNumber];
    const std::string& keyword = words[0].text;
    if (keyword == "shape") {
        // A table shape always makes kSynthTableBytes values, and its cycle defaults to that many
        // bytes.
        std::vector<int8_t> shape = ReadShape(words, file_layout::kSynthTableBytes, false);
        values.insert(values.end(), shape.begin(), shape.end());
    } else if (keyword == "data") {
        AppendData(words, values);
    } else if (keyword == "values") {
        for (size_t i = 1; i < words.size(); ++i) values.push_back(int8_t(Number(words[i], -128, 127, "value")));
    } else {
        throw TuneError(line, "unknown table line \"" + keyword + "\" (shape, data or values)");
    }
    // Lines can be mixed; overflow is checked after each line, the exact count at the close.
    if (values.size() > file_layout::kSynthTableBytes)
        throw TuneError(line, "table " + std::to_string(sectionNumber) + " gets more than 64 values");
}

void TuneReader::ReadSampleLine(const Tokens& words) {
    TuneInstrument& sample = tune.instruments[sectionNumber - 1];
    const std::string& keyword = words[0].text;
    if (keyword == "name") {
        if (words.size() != 2 || !words[1].quoted) throw TuneError(line, "expected: name \"TEXT\"");
        const std::string& name = words[1].text;
        if (name.size() > file_layout::kSampleNameBytes) throw TuneError(line, "a sample name is at most 24 bytes");
        // A first byte of 255 is refused, as the message says it marks a synth.
        if (!name.empty() && uint8_t(name[0]) == 255)
            throw TuneError(line, "a sample name cannot begin with byte 255 (that marks a synth)");
        // The whole field is zeroed so that a shorter name replaces a longer one completely.
        std::memset(sample.fields.name, 0, sizeof sample.fields.name);
        std::memcpy(sample.fields.name, name.data(), name.size());
    } else if (keyword == "volume") {
        NeedWords(words, 2, 2, "volume N");
        // Any 16-bit value is stored as written; only the warnings say how it plays.
        const long volume = Number(words[1], 0, 65535, "volume");
        sample.fields.volume = uint16_t(volume);
        // The player takes the field's low byte as the note's volume, and the mixer
        // anything above 64 as 64.
        if (volume > 255) {
            // For 300: 300 & 255 is 44, min(44, 64) is 44, so the warning says it plays as 44.
            LineWarning(line, "volume " + std::to_string(volume) + " plays as " +
                                  std::to_string(std::min(volume & 255, kFullVolume)) +
                                  ": the player reads only its low byte, and at most 64");
        } else if (volume > kFullVolume) {
            LineWarning(line, "volume " + std::to_string(volume) + " plays as 64, the loudest a voice plays");
        }
    } else if (keyword == "loop") {
        // Every loop line sets or clears loopAll, so a later loop line with numbers overrides an
        // earlier "loop all".
        loopAll = words.size() == 2 && words[1].text == "all";
        if (loopAll) return;
        if (words.size() == 2 && words[1].text == "off") {
            sample.fields.loopStart = sample.fields.loopLength = 0;
            return;
        }
        NeedWords(words, 3, 3, "loop START LENGTH (bytes), loop all or loop off");
        // The loop is not checked against the sample's length here: start may be any 16-bit value,
        // and length must be even and at most kMaxSampleBytes.
        sample.fields.loopStart = uint16_t(Number(words[1], 0, 65535, "loop start"));
        long length = Number(words[2], 0, kMaxSampleBytes, "loop length");
        if (length % 2 != 0) throw TuneError(line, "the loop length must be even (it is kept in words)");
        sample.fields.loopLength = uint16_t(length);
    } else if (keyword == "data") {
        AppendData(words, sample.sampleData);
    } else if (keyword == "shape") {
        // With no default cycle and needsLength set, a sample shape must give its length, and a
        // periodic shape its cycle or hz.
        std::vector<int8_t> shape = ReadShape(words, 0, true);
        sample.sampleData.insert(sample.sampleData.end(), shape.begin(), shape.end());
    } else if (keyword == "wav") {
        if (words.size() != 2) throw TuneError(line, "expected: wav FILE");
        std::string path = words[1].text;
        // Relative paths are taken from sourceDir; a path starting with '/' or an empty sourceDir
        // leaves the path as written.
        if (!path.empty() && path[0] != '/' && !sourceDir.empty()) path = sourceDir + "/" + path;
        // Each resolved path is recorded, including one that then fails to read.
        wavFiles.insert(path);
        std::vector<int8_t> samples;
        try {
            samples = WavFile::Read(path);
        } catch (const TuneError& error) {
            // The error from WavFile is thrown again with the current line.
            throw TuneError(line, error.what());
        }
        // 1001 samples become 1002 bytes, the last 0.
        if (samples.size() % 2 != 0) samples.push_back(0);  // lengths are whole words
        sample.sampleData.insert(sample.sampleData.end(), samples.begin(), samples.end());
    } else {
        throw TuneError(line, "unknown sample line \"" + keyword + "\" (name, volume, loop, data, shape or wav)");
    }
    // A running check after each line; CloseSection checks the final size again.
    if (sample.sampleData.size() > size_t(kMaxSampleBytes))
        throw TuneError(line, "sample " + std::to_string(sectionNumber) + " gets more than 65534 bytes");
}

void TuneReader::ReadSynthLine(const Tokens& words) {
    TuneInstrument& synth = tune.instruments[sectionNumber - 1];
    const std::string& keyword = words[0].text;
    if (keyword == "unused") {
        std::vector<int8_t> bytes;
        AppendData(words, bytes);
        if (bytes.size() != synth.v2Unused.size())
            throw TuneError(line, "unused takes the 9 unread bytes of a V.2 record");
        std::memcpy(synth.v2Unused.data(), bytes.data(), bytes.size());
        // Returns before synthLines is updated, so unused is never recorded there.
        return;
    }
    // Keywords and their fields come from TuneSyntax; an unknown one lists them all in the error.
    const SynthLine* synthLine = TuneSyntax::FindSynthLine(keyword);
    if (synthLine == nullptr) {
        std::string known;
        for (const SynthLine& l : TuneSyntax::SynthLines()) known += l.keyword + ", ";
        throw TuneError(line, "unknown synth line \"" + keyword + "\" (" + known + "unused)");
    }
    // Keyed lines take a control and KEY VALUE pairs; the rest take one value per field in order.
    if (synthLine->Keyed()) {
        ReadModulator(words, *synthLine, synth.fields);
    } else {
        ReadSynthValues(words, *synthLine, synth.fields);
    }
    // A repeated line sets its fields again and the later line is the one recorded.
    synthLines[keyword] = line;
}

// PART VALUE…, a value for each field of the line: wave TABLE LENGTH, volume N.
void TuneReader::ReadSynthValues(const Tokens& words, const SynthLine& synthLine, Instrument& synth) {
    std::string form = synthLine.keyword;
    bool inBytes = false;
    for (const SynthRecordField* field : synthLine.fields) {
        // A field named as its line shows as N; the others show their names in capitals, so a
        // volume line reads "volume N".
        std::string placeholder = field->name == synthLine.keyword ? "N" : field->name;
        std::transform(placeholder.begin(), placeholder.end(), placeholder.begin(), ::toupper);
        form += " " + placeholder;
        // When any field's unit is not 1 the usage notes that the values are in bytes.
        inBytes = inBytes || field->unit != 1;
    }
    // Exactly one word per field after the keyword.
    NeedWords(words, synthLine.fields.size() + 1, synthLine.fields.size() + 1, form + (inBytes ? " (bytes)" : ""));
    for (size_t i = 0; i < synthLine.fields.size(); ++i) {
        const SynthRecordField& field = *synthLine.fields[i];
        // Names the value in errors: "volume" for the volume line, "wave length" for a field of
        // another name.
        const std::string what = field.name == synthLine.keyword ? field.name : synthLine.keyword + " " + field.name;
        SetSynthField(words[i + 1], field, what, synth);
    }
}

// PART CONTROL [KEY VALUE]…, the keys being the names of the line's other fields.
void TuneReader::ReadModulator(const Tokens& words, const SynthLine& synthLine, Instrument& synth) {
    const std::string& kind = synthLine.keyword;
    const SynthRecordField& controlField = *synthLine.fields.front();
    // The keyword and control, then whole pairs: 2, 4 or 6 words, never 3.
    if (words.size() < 2 || words.size() % 2 != 0)
        throw TuneError(line, "expected: " + kind + " CONTROL followed by KEY VALUE pairs");
    // A negative result means the word is neither a control name nor a number 0..255, as the
    // message tells.
    int control = TuneSyntax::ParseSynthControl(controlField, words[1].text);
    if (control < 0) {
        throw TuneError(line, "\"" + words[1].text + "\" is no " + kind + " control (" +
                                  TuneSyntax::SynthControlNames(controlField) + " or 0..255)");
    }
    // The control is stored before the keys, and its value decides the length and depth checks
    // below.
    controlField.field.Set(synth, uint16_t(control));
    bool hasLength = false, lengthGiven = false;
    for (const SynthRecordField* field : synthLine.fields)
        hasLength = hasLength || field->value == SynthValue::Length;
    for (size_t i = 2; i < words.size(); i += 2) {
        const SynthRecordField* key = nullptr;
        std::string known;
        // The first field is the control, so keys are searched from the second; a repeated key is
        // allowed and its later value wins.
        for (size_t k = 1; k < synthLine.fields.size(); ++k) {
            known += std::string(known.empty() ? "" : ", ") + synthLine.fields[k]->name;
            if (words[i].text == synthLine.fields[k]->name) key = synthLine.fields[k];
        }
        if (key == nullptr) throw TuneError(line, kind + " has no \"" + words[i].text + "\" (it has " + known + ")");
        SetSynthField(words[i + 1], *key, key->name, synth);
        lengthGiven = lengthGiven || key->value == SynthValue::Length;
    }
    // Control 0 is off, so only a running modulator must give its length.
    if (hasLength && control != 0 && !lengthGiven) throw TuneError(line, "a running " + kind + " needs a length");
    for (const SynthRecordField* field : synthLine.fields) {
        // Checked after all keys, so a depth left at its default 0 warns just as one set to 0
        // does.
        if (field->value == SynthValue::Depth && control != 0 && field->field.Get(synth) == 0)
            LineWarning(line, kind + " " + field->name + " 0 acts as " + field->name + " 1, the widest swing");
    }
}

// A table by name or number, anything else a number the field holds: in its range,
// and a whole number of words where the record keeps words.
void TuneReader::SetSynthField(const LineTokens::Token& word, const SynthRecordField& field, const std::string& what,
                               Instrument& synth) {
    // A table field takes a table name or a number 0..Highest(); any other field a number
    // 0..Highest().
    const long value = field.value == SynthValue::Table ? Reference(word, tableNames, 0, field.Highest(), "table")
                                                        : Number(word, 0, field.Highest(), what);
    // With unit 2, a value of 33 leaves 1 and is refused.
    if (value % field.unit != 0) throw TuneError(line, "the " + what + " must be even (it is kept in words)");
    field.field.Set(synth, uint16_t(value));
}

// NOTE [INSTRUMENT [EFFECT [PARAMETER]]]
void TuneReader::ReadRow(const Tokens& words) {
    // At most kTrackRows rows (16 by the message); rows not written stay as a default TuneRow.
    if (rowCount == int(file_layout::kTrackRows)) throw TuneError(line, "a track has 16 rows");
    if (words.size() > 4) throw TuneError(line, "a row is NOTE INSTRUMENT EFFECT PARAMETER");
    // The line is recorded before parsing, so warnings in Finish can point at the row.
    trackLines[sectionNumber].rows[rowCount] = line;
    TuneRow& row = tracks[sectionNumber][rowCount++];
    if (words[0].quoted || !TuneSyntax::ParseNote(words[0].text, row.note))
        throw TuneError(line, "\"" + words[0].text + "\" is no note (C-3, C#3, ---, or a number)");
    // Only "---" or "..." may mean no note; a note 0 written any other way is refused.
    if (row.note == 0 && words[0].text != "---" && words[0].text != "...")
        throw TuneError(line, words[0].text + " is note 0, which a row cannot hold (it means no note)");
    // Placeholders that skip a column while keeping the ones after it, as in "C-3 . vol 20".
    auto blank = [](const std::string& w) { return w == "." || w == "-" || w == ".." || w == "--"; };
    if (words.size() > 1 && !blank(words[1].text))
        row.instrument = uint8_t(Reference(words[1], instrumentNames, 0, file_layout::kInstruments, "instrument"));
    if (words.size() > 2 && !blank(words[2].text)) {
        int effect = TuneSyntax::ParseEffect(words[2].text);
        if (effect < 0) throw TuneError(line, "\"" + words[2].text + "\" is no effect (0..F or a name)");
        row.effect = uint8_t(effect);
    }
    if (words.size() > 3 && !blank(words[3].text)) {
        std::string bytes;
        const std::string& p = words[3].text;
        // A single digit gets a leading 0, so "F" reads as 0F, 15; more than two characters are
        // refused.
        if (p.size() > 2 || !TuneSyntax::ParseHexBytes(p.size() == 1 ? "0" + p : p, bytes))
            throw TuneError(line, "\"" + p + "\" is no effect parameter (two hex digits, 00..FF)");
        row.parameter = uint8_t(bytes[0]);
    }
    // For example vol 50 sets volume 80 and warns.
    if (row.effect == kVolumeEffect && row.parameter > kFullVolume) {
        LineWarning(line, "vol " + Hex(row.parameter) + " sets volume " + std::to_string(row.parameter) +
                              ", above 64 (vol 40), the loudest a voice plays");
    }
    if (row.effect == kSpeedEffect && row.parameter == 0) {
        LineWarning(line, "speed 00 reads a row on every tick, as speed 01 does");
    }
}

// Each word must be unquoted hex; the decoded bytes are appended as signed values, so FF becomes
// -1.
void TuneReader::AppendData(const Tokens& words, std::vector<int8_t>& bytes) {
    for (size_t i = 1; i < words.size(); ++i) {
        std::string decoded;
        if (words[i].quoted || !TuneSyntax::ParseHexBytes(words[i].text, decoded))
            throw TuneError(line, "\"" + words[i].text + "\" is not hex bytes");
        for (char c : decoded) bytes.push_back(int8_t(uint8_t(c)));
    }
}

// shape NAME [cycle BYTES | hz FREQUENCY] [length BYTES] [amplitude A] [seed S]
std::vector<int8_t> TuneReader::ReadShape(const Tokens& words, double defaultCycle, bool needsLength) {
    Waveform::Shape shape;
    if (words.size() < 2 || !Waveform::ParseShape(words[1].text, shape)) {
        throw TuneError(line, "expected: shape sine|square|saw|triangle|noise|ramp-up|ramp-down|flat "
                              "[cycle BYTES|hz FREQUENCY] [length BYTES] [amplitude A] [seed S]");
    }
    double cycle = defaultCycle;
    // -1 marks a length still owed; a table shape's length is fixed, and "length" is refused for
    // it as a key it has no use for.
    long length = needsLength ? -1 : long(file_layout::kSynthTableBytes);
    // Flat defaults to amplitude 0 and takes -128..128; the other shapes default to 127 and take
    // 0..128.
    long amplitude = shape == Waveform::Shape::Flat ? 0 : 127, seed = 1;
    // The keyword and shape name, then whole KEY VALUE pairs.
    if (words.size() % 2 != 0) throw TuneError(line, "shape options come as KEY VALUE pairs");
    for (size_t i = 2; i < words.size(); i += 2) {
        const std::string& key = words[i].text;
        if (key == "cycle" || key == "hz") {
            double value = 0;
            std::istringstream number(words[i + 1].text);
            // The whole word must read as a number above 0 and no more than one million.
            if (!(number >> value) || !number.eof() || value <= 0 || value > 1e6)
                throw TuneError(line, "\"" + words[i + 1].text + "\" is no positive " + key);
            // Played as note C-3 a sample steps through 4096 bytes a second.
            cycle = key == "cycle" ? value : 4096.0 / value;
        } else if (key == "length" && needsLength) {
            length = Number(words[i + 1], 0, kMaxSampleBytes, "length");
            if (length % 2 != 0) throw TuneError(line, "the length must be even (it is kept in words)");
        } else if (key == "amplitude") {
            amplitude = Number(words[i + 1], shape == Waveform::Shape::Flat ? -128 : 0, 128, "amplitude");
        } else if (key == "seed") {
            seed = Number(words[i + 1], 0, 0x7fffffff, "seed");
        } else {
            throw TuneError(line, "shape has no \"" + key + "\"");
        }
    }
    // Only a sample shape can get here without a length, since a table's is preset.
    if (length < 0) throw TuneError(line, "a sample shape needs a length in bytes");
    // A table's cycle defaults to kSynthTableBytes, so only a sample shape with no cycle or hz
    // fails this.
    if (Waveform::IsPeriodic(shape) && cycle <= 0)
        throw TuneError(line, "a " + words[1].text + " sample needs a cycle (bytes) or hz");
    return Waveform::Generate(shape, uint32_t(length), cycle, int(amplitude), uint32_t(seed));
}

void TuneReader::Finish() {
    if (tune.positions.empty()) throw TuneError(0, "the song has no positions");
    uint16_t highest = tune.HighestTrack();
    // One entry per number from 1 to highest, stored at number - 1; numbers that positions use but
    // no section defines stay an empty TuneTrack.
    tune.tracks.assign(highest, TuneTrack());
    for (const auto& [number, rows] : tracks) {
        // A defined track above that number has no slot and is refused.
        if (number > highest) {
            throw TuneError(trackLines[number].declared, "track " + std::to_string(number) +
                                                    " is above the highest track the song plays (" +
                                                    std::to_string(highest) + "), so it would not be stored");
        }
        tune.tracks[number - 1] = rows;
    }
    // The map is ordered, so rbegin holds the highest number: tables 0 and 3 give four entries, 1
    // and 2 default.
    if (!tables.empty()) tune.tables.assign(tables.rbegin()->first + 1, SynthTable());
    for (const auto& [number, values] : tables)
        std::memcpy(tune.tables[number].data(), values.data(), file_layout::kSynthTableBytes);
    // These warnings run once per song and read the tracks map, not tune.tracks.
    for (size_t position = 0; position < tune.positions.size(); ++position) WarnOfTransposes(position);
    WarnOfJumps();
}

// The notes and instruments a position's transposes make of its tracks' rows, as
// the player transposes them, where the result does not play.
void TuneReader::WarnOfTransposes(size_t position) {
    for (uint32_t voice = 0; voice < file_layout::kVoices; ++voice) {
        const TuneSlot& slot = tune.positions[position][voice];
        const auto track = tracks.find(slot.track);
        // Slots without transposes, or whose track no section defines, cannot turn a row into
        // something that does not play.
        if ((slot.noteTranspose == 0 && slot.instrumentTranspose == 0) || track == tracks.end()) continue;
        const std::string on = "voice " + std::to_string(voice) + ": ";
        for (uint32_t r = 0; r < file_layout::kTrackRows; ++r) {
            const TuneRow& row = track->second[r];
            if (row.note == 0) continue;
            const std::string where = " (track " + std::to_string(slot.track) + ", row " + std::to_string(r) +
                                      ", line " + std::to_string(trackLines[slot.track].rows[r]) + ")";
            // A transpose effect's high nibble, when not 0, keeps the note from the position's
            // transpose, and its low nibble keeps the instrument: parameter 10 keeps the note but
            // not the instrument.
            const bool keepsNote = row.effect == kTransposeEffect && (row.parameter & 0xF0) != 0;
            const bool keepsInstrument = row.effect == kTransposeEffect && (row.parameter & 0x0F) != 0;
            if (slot.noteTranspose != 0 && !keepsNote) {
                // The sum wraps in 8 bits: note 1 with transpose -1 gives 0.
                const int8_t note = int8_t(uint8_t(row.note + slot.noteTranspose));
                const std::string turns = on + "note transpose " + Signed(slot.noteTranspose) + " turns " +
                                          TuneSyntax::NoteText(row.note) + where + " into ";
                // A note turned into 0 is dropped, so the row's instrument is not checked further.
                if (note == 0) {
                    Warning(positionLines[position], turns + "note 0 (B-2), which means no note: it is dropped");
                    continue;
                }
                // Only notes that had a pitch are reported; a note already outside the range is
                // not.
                if (InPeriodTable(row.note) && !InPeriodTable(note)) {
                    Warning(positionLines[position],
                            turns + "note " + std::to_string(note) + ", outside C-0..B-6: it has no pitch and is silent");
                }
            }
            // Also wraps in 8 bits: instrument 250 with +10 gives 4.
            const int instrument = uint8_t(row.instrument + slot.instrumentTranspose);
            // Instrument 0 means none and is skipped.
            if (row.instrument != 0 && slot.instrumentTranspose != 0 && !keepsInstrument &&
                instrument > int(file_layout::kInstruments)) {
                Warning(positionLines[position], on + "instrument transpose " + Signed(slot.instrumentTranspose) +
                                                     " turns instrument " + std::to_string(row.instrument) + where +
                                                     " into " + std::to_string(instrument) +
                                                     ", which is no instrument: the note is silent");
            }
        }
    }
}

// A jump past the last position starts the song again, as running off its end does.
void TuneReader::WarnOfJumps() {
    for (const auto& [number, rows] : tracks) {
        for (uint32_t r = 0; r < file_layout::kTrackRows; ++r) {
            // The parameter is a position index: with four positions, jump 03 is fine and jump 04
            // warns.
            if (rows[r].effect != kJumpEffect || rows[r].parameter < tune.positions.size()) continue;
            Warning(trackLines[number].rows[r], "jump " + Hex(rows[r].parameter) + " goes to position " +
                                                    std::to_string(rows[r].parameter) + ", past the song's last (" +
                                                    std::to_string(tune.positions.size() - 1) +
                                                    "): the song starts again at position 0");
        }
    }
}

// For warnings raised while reading lines, which the second reading would repeat.
void TuneReader::LineWarning(int at, const std::string& what) {
    if (!secondReading) Warning(at, what);
}

void TuneReader::Warning(int at, const std::string& what) {
    // Warnings from Finish come here directly, since it runs only once.
    if (warn) warn(at, what);
}

long TuneReader::Number(const LineTokens::Token& word, long lowest, long highest, const std::string& what) const {
    int64_t value = 0;
    // A quoted word is never a number; NoNumber and OutOfRange each get their own message.
    const NumberRead read = word.quoted ? NumberRead::NoNumber
                                        : ReadWholeNumber(word.text, NumberSyntax::SignedOrHex, lowest, highest, value);
    if (read == NumberRead::NoNumber) throw TuneError(line, "\"" + word.text + "\" is no number (" + what + ")");
    if (read == NumberRead::OutOfRange) {
        throw TuneError(line, what + " " + word.text + " is outside " + std::to_string(lowest) + ".." +
                                  std::to_string(highest));
    }
    return long(value);
}

long TuneReader::Reference(const LineTokens::Token& word, const std::map<std::string, long>& names, long lowest,
                           long highest, const std::string& what) {
    auto named = names.find(word.text);
    // A declared name wins; a quoted word is never taken as a name.
    if (!word.quoted && named != names.end()) return named->second;
    int64_t value = 0;
    if (!word.quoted && ReadWholeNumber(word.text, NumberSyntax::SignedOrHex, lowest, highest, value) !=
                            NumberRead::NoNumber) {
        // Any text that reads as a number, in range or not, goes to Number for its value or its
        // out-of-range message.
        return Number(word, lowest, highest, what);  // says why the number does not fit
    }
    // A name declared further down: the second reading knows it. Till then any
    // number in range stands for it.
    if (!secondReading && IsIdentifier(word)) {
        // For example, a position naming track "chorus" before "track chorus" gets 1 on the first
        // reading; on the second the map holds it, or the word is unknown.
        nameAhead = true;
        return lowest;
    }
    throw TuneError(line, "unknown " + what + " \"" + word.text + "\"");
}

void TuneReader::NeedWords(const Tokens& words, size_t lowest, size_t highest, const std::string& form) const {
    // The counts include the keyword.
    if (words.size() < lowest || words.size() > highest) throw TuneError(line, "expected: " + form);
}
