#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/tune/LineTokens.h"
#include "tools/tune/Tune.h"

// Reads the tune text (docs/tune-format.md) into a Tune. Tables, instruments and
// tracks may be named where they are declared and referred to by name anywhere,
// also before the declaration: a first pass collects the names and numbers.
class TuneReader {
public:
    // `sourceDir` is where the WAV files the text names are looked up.
    explicit TuneReader(std::string sourceDir);

    // Throws TuneError(line, …) at the first mistake.
    Tune Read(const std::string& text);

private:
    using Tokens = std::vector<LineTokens::Token>;
    enum class Section { None, Table, Sample, Synth, Track };

    void Declare(const Tokens& words);
    void ReadLine(const Tokens& words);
    void OpenSection(const Tokens& words);
    void CloseSection();
    void ReadTitle(const Tokens& words);
    void ReadLayout(const Tokens& words);
    void ReadPosition(const Tokens& words);
    void ReadTableLine(const Tokens& words);
    void ReadSampleLine(const Tokens& words);
    void ReadSynthLine(const Tokens& words);
    void ReadModulator(const Tokens& words, Instrument& synth);
    void ReadRow(const Tokens& words);
    void AppendData(const Tokens& words, std::vector<int8_t>& bytes);
    std::vector<int8_t> ReadShape(const Tokens& words, double defaultCycle, bool needsLength);
    void Finish();

    long Number(const LineTokens::Token& word, long lowest, long highest, const std::string& what) const;
    long Reference(const LineTokens::Token& word, const std::map<std::string, long>& names, long lowest,
                   long highest, const std::string& what) const;
    void NeedWords(const Tokens& words, size_t lowest, size_t highest, const std::string& form) const;

    std::string sourceDir;                         // WAV files are relative to it
    Tune tune;                                     // what has been read so far
    int line = 0;                                  // current line, 1-based
    Section section = Section::None;               // what the property lines describe
    long sectionNumber = 0;                        // table, instrument or track number
    int sectionLine = 0;                           // line that opened the section
    std::map<int, long> declaredNumbers;           // line of a declaration → its number
    long previousTable = -1;                       // last table number declared
    long previousInstrument = 0;                   // last instrument number declared
    long previousTrack = 0;                        // last track number declared
    std::map<std::string, long> tableNames;        // name → table number 0..254
    std::map<std::string, long> instrumentNames;   // name → instrument 1..15
    std::map<std::string, long> trackNames;        // name → track 1..65535
    std::map<long, std::vector<int8_t>> tables;    // table number → its values so far
    std::map<long, TuneTrack> tracks;              // track number → rows
    std::map<long, int> trackLines;                // track number → line that declared it
    int rowCount = 0;                              // rows read in the open track, 0..16
    bool loopAll = false;                          // open sample loops over all its data
    bool waveGiven = false;                        // open synth has its `wave` line
};
