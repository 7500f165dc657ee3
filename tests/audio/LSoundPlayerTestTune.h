#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Builds the bytes of a small "V.3" tune for the mixer and render tool tests. Sample
// and synth table bytes are given as the mixer sees them after parsing (128 = zero)
// and stored signed, as a file holds them.
class LSoundPlayerTestTune {
public:
    // Sample instrument n (1..15) with these bytes (an even count); loop in bytes.
    LSoundPlayerTestTune& Sample(int n, std::vector<uint8_t> bytes, uint16_t loopStart = 0,
                                 uint16_t loopLength = 0, uint16_t volume = 64) {
        Record& r = records[n - 1];
        r = {};
        Put16(&r[24], uint16_t(bytes.size() / 2));
        Put16(&r[26], loopStart);
        Put16(&r[28], uint16_t(loopLength / 2));
        Put16(&r[30], volume);
        samples[n - 1] = std::move(bytes);
        return *this;
    }

    // Synth instrument n playing `waveLength` bytes of synth table `table`; the
    // modulators are set through `record` (offsets of the instrument record).
    LSoundPlayerTestTune& Synth(int n, uint8_t table, uint16_t waveLength, uint8_t volume = 64) {
        Record& r = records[n - 1];
        r = {};
        r[0] = 255;
        r[1] = table;
        Put16(&r[2], uint16_t(waveLength / 2));
        r[29] = volume;
        samples[n - 1].clear();
        return *this;
    }

    // Byte `offset` of instrument n's record.
    LSoundPlayerTestTune& RecordByte(int n, int offset, uint8_t value) {
        records[n - 1][offset] = value;
        return *this;
    }

    // Appends a synth table of 64 bytes.
    LSoundPlayerTestTune& Table(const std::array<uint8_t, 64>& bytes) {
        tables.push_back(bytes);
        return *this;
    }

    // Appends a position playing these tracks (1..) on voices 0..3.
    LSoundPlayerTestTune& Position(uint16_t t0, uint16_t t1 = 1, uint16_t t2 = 1,
                                   uint16_t t3 = 1) {
        positions.push_back({t0, t1, t2, t3});
        return *this;
    }

    // Row `row` of track `track` (1..).
    LSoundPlayerTestTune& Row(int track, int row, uint8_t note, uint8_t instrument,
                              uint8_t effect = 0, uint8_t param = 0) {
        if (tracks.size() < size_t(track)) tracks.resize(track);
        uint8_t* r = &tracks[track - 1][3 * row];
        r[0] = note;
        r[1] = uint8_t(instrument << 4 | (effect & 15));
        r[2] = param;
        return *this;
    }

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> bytes(512, 0);
        const char title[] = "Mixer test";
        for (size_t i = 0; i + 1 < sizeof title; ++i) bytes[i] = uint8_t(title[i]);
        bytes[26] = 'V';
        bytes[27] = '.';
        bytes[28] = '3';
        bytes[29] = uint8_t(tables.size());
        const std::vector<std::array<uint16_t, 4>> song =
            positions.empty() ? std::vector<std::array<uint16_t, 4>>{{1, 1, 1, 1}} : positions;
        Put16(&bytes[30], uint16_t(song.size()));
        for (int n = 0; n < 15; ++n) {
            for (int k = 0; k < 32; ++k) bytes[32 + 32 * n + k] = records[n][k];
        }
        size_t highest = 0;
        for (const auto& p : song) {
            for (uint16_t t : p) {
                bytes.push_back(uint8_t(t >> 8));
                bytes.push_back(uint8_t(t));
                bytes.push_back(0);
                bytes.push_back(0);
                if (t > highest) highest = t;
            }
        }
        for (size_t t = 0; t < highest; ++t) {
            if (t < tracks.size()) {
                bytes.insert(bytes.end(), tracks[t].begin(), tracks[t].end());
            } else {
                bytes.resize(bytes.size() + 48, 0);
            }
        }
        for (const auto& table : tables) {
            for (uint8_t b : table) bytes.push_back(uint8_t(b ^ 0x80));
        }
        for (const auto& sample : samples) {
            for (uint8_t b : sample) bytes.push_back(uint8_t(b ^ 0x80));
        }
        return bytes;
    }

private:
    using Record = std::array<uint8_t, 32>;

    static void Put16(uint8_t* p, uint16_t v) {
        p[0] = uint8_t(v >> 8);
        p[1] = uint8_t(v);
    }

    std::array<Record, 15> records{};                  // instrument records 1..15
    std::array<std::vector<uint8_t>, 15> samples;      // sample bytes, 128 = zero
    std::vector<std::array<uint8_t, 64>> tables;       // synth tables, 128 = zero
    std::vector<std::array<uint16_t, 4>> positions;    // tracks of voices 0..3
    std::vector<std::array<uint8_t, 48>> tracks;       // 16 rows of 3 bytes
};
