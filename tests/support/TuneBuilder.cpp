#include "tests/support/TuneBuilder.h"

#include <algorithm>
#include <cstring>

#include "module/SynthRecord.h"

namespace {

constexpr size_t kHeaderAndRecords = 512;
constexpr size_t kRecordsOffset = 32;
constexpr size_t kTitleBytes = 26;
constexpr size_t kTagOffset = 26;
constexpr size_t kTableCountOffset = 29;
constexpr size_t kSongLengthOffset = 30;
constexpr uint8_t kSynthMarker = 255;

// The file's signed form of a byte the player reads as unsigned (128 = zero).
uint8_t Signed(uint8_t b) { return uint8_t(b - 128); }

}  // namespace

Instrument SynthInstrument(uint8_t waveTable, uint16_t waveLength, uint8_t volume) {
    Instrument synth;
    synth.isSynth = true;
    synth.marker = kSynthMarker;
    synth.waveTable = waveTable;
    synth.waveLength = waveLength;
    synth.volume = volume;
    return synth;
}

TuneBuilder& TuneBuilder::Title(const std::string& text) {
    title = text.substr(0, kTitleBytes);
    return *this;
}

TuneBuilder& TuneBuilder::Tag(const std::string& text) {
    tag = text;
    return *this;
}

TuneBuilder& TuneBuilder::Sample(int n, std::vector<uint8_t> bytes, uint16_t loopStart,
                                 uint16_t loopLength, uint16_t volume) {
    SampleWords(n, uint16_t(bytes.size() / 2), loopStart, uint16_t(loopLength / 2), volume);
    samples[n - 1] = std::move(bytes);
    return *this;
}

TuneBuilder& TuneBuilder::SampleWords(int n, uint16_t words, uint16_t loopStart, uint16_t loopWords,
                                      uint16_t volume) {
    RecordBytes& r = records[n - 1];
    r = {};
    Put16(&r[24], words);
    Put16(&r[26], loopStart);
    Put16(&r[28], loopWords);
    Put16(&r[30], volume);
    samples[n - 1].reset();
    return *this;
}

TuneBuilder& TuneBuilder::SampleFill(uint8_t byte) {
    sampleFill = byte;
    return *this;
}

TuneBuilder& TuneBuilder::Synth(int n, const Instrument& synth) {
    RecordBytes& r = records[n - 1];
    StoreSynthRecord(synth, r.data());
    r[0] = kSynthMarker;
    samples[n - 1].reset();
    return *this;
}

TuneBuilder& TuneBuilder::Record(int n, const RecordBytes& record) {
    records[n - 1] = record;
    samples[n - 1].reset();
    return *this;
}

TuneBuilder& TuneBuilder::RecordByte(int n, int offset, uint8_t value) {
    records[n - 1][offset] = value;
    return *this;
}

TuneBuilder& TuneBuilder::Table(int k, const std::vector<uint8_t>& entries, uint8_t fill) {
    std::array<uint8_t, kTableBytes> silence;
    silence.fill(128);
    if (tables.size() <= size_t(k)) tables.resize(k + 1, silence);
    std::array<uint8_t, kTableBytes>& table = tables[k];
    table.fill(fill);
    std::copy_n(entries.begin(), std::min(entries.size(), table.size()), table.begin());
    return *this;
}

TuneBuilder& TuneBuilder::Tables(int count, uint8_t fill) {
    for (int k = 0; k < count; ++k) Table(k, {}, fill);
    return *this;
}

TuneBuilder& TuneBuilder::Position(Slot s0, Slot s1, Slot s2, Slot s3) {
    positions.push_back({s0, s1, s2, s3});
    return *this;
}

TuneBuilder& TuneBuilder::Row(uint16_t track, int row, int note, int instrument, int effect, int param) {
    uint8_t* r = tracks[track].data() + 3 * row;
    r[0] = uint8_t(note);
    r[1] = uint8_t(instrument << 4 | (effect & 15));
    r[2] = uint8_t(param);
    return *this;
}

std::vector<uint8_t> TuneBuilder::Build() const {
    std::vector<uint8_t> bytes(kHeaderAndRecords, 0);
    std::memcpy(bytes.data(), title.data(), title.size());
    std::memcpy(bytes.data() + kTagOffset, tag.data(), tag.size());
    if (tag.size() < 4) bytes[kTableCountOffset] = uint8_t(tables.size());
    const std::array<Slot, 4> trackOne = {Slot(1), Slot(1), Slot(1), Slot(1)};
    const std::vector<std::array<Slot, 4>> song = positions.empty() ? std::vector{trackOne} : positions;
    Put16(&bytes[kSongLengthOffset], uint16_t(song.size()));
    for (int n = 0; n < 15; ++n) {
        std::copy(records[n].begin(), records[n].end(), &bytes[kRecordsOffset + kRecordBytes * n]);
    }

    uint16_t highest = 0;
    for (const auto& position : song) {
        for (const Slot& s : position) {
            const uint8_t slot[4] = {uint8_t(s.track >> 8), uint8_t(s.track), uint8_t(s.instrumentTranspose),
                                     uint8_t(s.noteTranspose)};
            bytes.insert(bytes.end(), slot, slot + 4);
            highest = std::max(highest, s.track);
        }
    }
    for (uint32_t t = 1; t <= highest; ++t) {
        const auto track = tracks.find(uint16_t(t));
        if (track == tracks.end()) {
            bytes.resize(bytes.size() + kTrackBytes, 0);
        } else {
            bytes.insert(bytes.end(), track->second.begin(), track->second.end());
        }
    }
    for (const auto& table : tables) {
        for (uint8_t entry : table) bytes.push_back(Signed(entry));
    }
    for (int n = 0; n < 15; ++n) {
        const RecordBytes& r = records[n];
        if (r[0] == kSynthMarker) continue;
        if (samples[n]) {
            for (uint8_t b : *samples[n]) bytes.push_back(Signed(b));
        } else {
            bytes.resize(bytes.size() + uint16_t(2 * ReadBigEndian16(&r[24])), Signed(sampleFill));
        }
    }
    return bytes;
}
