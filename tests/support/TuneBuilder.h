#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "module/FileLayout.h"
#include "module/Instrument.h"

// One voice slot of a position; a bare track number is a slot without transposes.
struct Slot {
    Slot(uint16_t track = 0, int8_t instrumentTranspose = 0, int8_t noteTranspose = 0)
        : track(track), instrumentTranspose(instrumentTranspose), noteTranspose(noteTranspose) {}

    uint16_t track;               // 0 plays as an empty track
    int8_t instrumentTranspose;   // added to the row's instrument nibble
    int8_t noteTranspose;         // added to the row's note
};

// The fields of a synth instrument that tests start from: a 32-byte waveform from
// synth table `waveTable` at `volume`, every modulator off and every speed 0.
Instrument SynthInstrument(uint8_t waveTable = 0, uint16_t waveLength = 32, uint8_t volume = 64);

// Assembles the bytes of a tune file for the tests and the benchmarks: header,
// records, positions, then tracks, synth tables and sample data sized as the format
// implies. Sample and synth table bytes are given as the player reads them after
// loading (128 = zero); the file holds them signed, so the builder stores byte - 128.
// Every field is placed as module/FileLayout.h lays it out. For what
// no well-formed tune holds, `Record` and `RecordByte` write raw record bytes, and
// the built bytes may be changed at will.
class TuneBuilder {
public:
    // The title bytes, at most 26; none by default.
    TuneBuilder& Title(const std::string& title);
    // The layout tag: "V.3" (the default), "V.2", "KVXA" or any other bytes. A tag of
    // four bytes takes the place of the synth table count.
    TuneBuilder& Tag(const std::string& tag);

    // Sample instrument n (1..15) holding `bytes` (an even count); loop in bytes.
    TuneBuilder& Sample(int n, std::vector<uint8_t> bytes, uint16_t loopStart = 0,
                        uint16_t loopLength = 0, uint16_t volume = 64);
    // Sample instrument n given as its record holds it, lengths in words; its data
    // are 2 × `words` bytes (kept in 16 bits, as the loader keeps them) of the fill.
    TuneBuilder& SampleWords(int n, uint16_t words, uint16_t loopStart, uint16_t loopWords,
                             uint16_t volume);
    // The byte of every sample given by its record alone; 128 by default.
    TuneBuilder& SampleFill(uint8_t byte);
    // Synth instrument n with these fields (`isSynth` and `marker` are not read).
    TuneBuilder& Synth(int n, const Instrument& synth);
    // Raw record n; a first byte other than 255 makes it a sample record whose data
    // are its words of the fill.
    TuneBuilder& Record(int n, const std::array<uint8_t, file_layout::kRecordBytes>& record);
    // Byte `offset` of record n, set after the record was given.
    TuneBuilder& RecordByte(int n, int offset, uint8_t value);

    // Synth table k: `entries` first, then `fill` up to 64 bytes. Tables below k that
    // were not given hold 128.
    TuneBuilder& Table(int k, const std::vector<uint8_t>& entries, uint8_t fill = 128);
    // The same from an array (a braced list of entries picks the form above).
    template <size_t N>
    TuneBuilder& Table(int k, const std::array<uint8_t, N>& entries) {
        return Table(k, std::vector<uint8_t>(entries.begin(), entries.end()));
    }
    // Synth tables 0 … count - 1, every entry `fill`.
    TuneBuilder& Tables(int count, uint8_t fill = 128);

    // Appends a position. A tune given none plays track 1 on every voice.
    TuneBuilder& Position(Slot s0, Slot s1 = {}, Slot s2 = {}, Slot s3 = {});
    // Row `row` (0..15) of track `track` (1..): note (a signed note or its byte),
    // instrument nibble, effect nibble and parameter. Tracks not given are empty.
    TuneBuilder& Row(uint16_t track, int row, int note, int instrument, int effect = 0, int param = 0);

    std::vector<uint8_t> Build() const;

private:
    using RecordBytes = std::array<uint8_t, file_layout::kRecordBytes>;

    std::string title;                                  // up to 26 bytes
    std::string tag = "V.3";                            // 3 or 4 bytes
    std::array<RecordBytes, file_layout::kInstruments> records{};  // instrument records 1..15
    std::array<std::optional<std::vector<uint8_t>>, file_layout::kInstruments> samples;  // given sample bytes
    uint8_t sampleFill = 128;                                       // other sample bytes
    std::vector<std::array<uint8_t, file_layout::kSynthTableBytes>> tables;  // synth tables
    std::vector<std::array<Slot, file_layout::kVoices>> positions;  // the song
    std::map<uint16_t, std::array<uint8_t, file_layout::kTrackBytes>> tracks;  // rows of the tracks given
};
