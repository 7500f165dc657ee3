#pragma once
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/tune/LineTokens.h"
#include "tools/tune/Tune.h"
#include "tools/tune/TuneSyntax.h"
#include "tools/tune/TuneText.h"

// Reads the tune text (docs/tune-format.md) into a Tune, line by line as it comes.
// Tables, instruments and tracks may be named where they are declared and referred
// to by name anywhere, also before the declaration: a text that does so is read a
// second time, once every name is known. A mistake anywhere else is found in the
// first reading, at its line, before the rest of the text is read.
//
// What the text may say but the player does not play as written (a transpose that
// turns a note into "no note", a volume above 64, ...) is a warning: the text is
// read all the same, and `warn` hears of it.
class TuneReader {
public:
    // Hears one warning: the line it concerns and what is odd there, in a few words.
    // It may throw a TuneError to make the warning a mistake.
    using Warn = std::function<void(int line, const std::string& what)>;

    // `sourceDir` is where the WAV files the text names are looked up.
    explicit TuneReader(std::string sourceDir, Warn warn = nullptr);

    // Throws TuneError(line, …) at the first mistake.
    Tune Read(TuneText& text);
    Tune Read(const std::string& text);

    // The WAV files the text read, as they were opened.
    const std::set<std::string>& WavFiles() const { return wavFiles; }

private:
    using Tokens = std::vector<LineTokens::Token>;
    enum class Section { None, Table, Sample, Synth, Track };

    // Where a track's lines are, for the messages about its rows.
    struct TrackLines {
        int declared = 0;            // the line that opened it
        std::array<int, file_layout::kTrackRows> rows{};  // the line of each row, 0 for rows not written
    };

    void ReadLines(TuneText& text);
    long Declare(const Tokens& words);
    void ReadLine(const Tokens& words);
    void OpenSection(const Tokens& words);
    void CloseSection();
    void ReadTitle(const Tokens& words);
    void ReadLayout(const Tokens& words);
    void ReadPosition(const Tokens& words);
    void ReadTableLine(const Tokens& words);
    void ReadSampleLine(const Tokens& words);
    void ReadSynthLine(const Tokens& words);
    void ReadSynthValues(const Tokens& words, const SynthLine& synthLine, Instrument& synth);
    void ReadModulator(const Tokens& words, const SynthLine& synthLine, Instrument& synth);
    void SetSynthField(const LineTokens::Token& word, const file_layout::SynthRecordField& field,
                       const std::string& what, Instrument& synth);
    void ReadRow(const Tokens& words);
    void AppendData(const Tokens& words, std::vector<int8_t>& bytes);
    std::vector<int8_t> ReadShape(const Tokens& words, double defaultCycle, bool needsLength);
    void Finish();
    void WarnOfTransposes(size_t position);
    void WarnOfJumps();

    // A warning about what line `at` says by itself; the second reading gives none,
    // as the first gave them all.
    void LineWarning(int at, const std::string& what);
    // A warning about line `at` that only the whole text shows.
    void Warning(int at, const std::string& what);

    long Number(const LineTokens::Token& word, long lowest, long highest, const std::string& what) const;
    long Reference(const LineTokens::Token& word, const std::map<std::string, long>& names, long lowest,
                   long highest, const std::string& what);
    void NeedWords(const Tokens& words, size_t lowest, size_t highest, const std::string& form) const;

    std::string sourceDir;                         // WAV files are relative to it
    Warn warn;                                     // hears the warnings; may be empty
    bool secondReading = false;                    // every name is known from the first
    bool nameAhead = false;                        // a name was used before its declaration
    Tune tune;                                     // what has been read so far
    int line = 0;                                  // current line, 1-based
    Section section = Section::None;               // what the property lines describe
    long sectionNumber = 0;                        // table, instrument or track number
    int sectionLine = 0;                           // line that opened the section
    long previousTable = -1;                       // last table number declared
    long previousInstrument = 0;                   // last instrument number declared
    long previousTrack = 0;                        // last track number declared
    std::map<std::string, long> tableNames;        // name → table number 0..254
    std::map<std::string, long> instrumentNames;   // name → instrument 1..15
    std::map<std::string, long> trackNames;        // name → track 1..65535
    std::map<long, std::vector<int8_t>> tables;    // table number → its values so far
    std::map<long, TuneTrack> tracks;              // track number → rows
    std::map<long, TrackLines> trackLines;         // track number → where it was written
    std::vector<int> positionLines;                // the line of each position
    std::set<std::string> wavFiles;                // WAV files read
    int rowCount = 0;                              // rows read in the open track, 0..16
    bool loopAll = false;                          // open sample loops over all its data
    std::map<std::string, int> synthLines;         // open synth: keyword → its last line
};
