#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Assembles the bytes of a small tune file for the Module tests: header, records,
// positions, then tracks, synth tables and sample data sized as the file format
// implies. Area contents are recognisable patterns so tests can find them.
class ModuleImage {
public:
    ModuleImage(const char* tag, uint8_t synthTableCount) : tag(tag), tableCount(synthTableCount) {}

    ModuleImage& Sample(int n, uint16_t words, uint16_t loopStart, uint16_t loopWords,
                        uint16_t volume) {
        uint8_t* r = records[n - 1].data();
        Put16(r + 24, words);
        Put16(r + 26, loopStart);
        Put16(r + 28, loopWords);
        Put16(r + 30, volume);
        return *this;
    }

    // A raw 32-byte record; its first byte should be 255 for a synth instrument.
    ModuleImage& Record(int n, const std::array<uint8_t, 32>& record) {
        records[n - 1] = record;
        return *this;
    }

    ModuleImage& Position(uint16_t t0, uint16_t t1, uint16_t t2, uint16_t t3) {
        positions.push_back({t0, t1, t2, t3});
        return *this;
    }

    // Sample byte i of every sample is `sampleFill`, synth table bytes `tableFill`.
    std::vector<uint8_t> Build(uint8_t sampleFill = 0, uint8_t tableFill = 0) const {
        std::vector<uint8_t> bytes(512, 0);
        std::memcpy(bytes.data(), "Test tune", 9);
        std::memcpy(bytes.data() + 26, tag.data(), tag.size());
        if (tag != "KVXA") bytes[29] = tableCount;
        Put16(bytes.data() + 30, uint16_t(positions.size()));
        for (int n = 0; n < 15; ++n)
            std::memcpy(bytes.data() + 32 + 32 * n, records[n].data(), 32);
        uint16_t highest = 0;
        for (const auto& p : positions) {
            for (uint16_t t : p) {
                uint8_t slot[4] = {uint8_t(t >> 8), uint8_t(t), 0, 0};
                bytes.insert(bytes.end(), slot, slot + 4);
                if (t > highest) highest = t;
            }
        }
        bytes.resize(bytes.size() + 48 * highest, 0);
        bytes.resize(bytes.size() + 64 * (tag == "KVXA" ? 0 : tableCount), tableFill);
        for (const auto& r : records)
            if (r[0] != 255) bytes.resize(bytes.size() + uint16_t(2 * (r[24] << 8 | r[25])), sampleFill);
        return bytes;
    }

    static void Put16(uint8_t* p, uint16_t v) {
        p[0] = uint8_t(v >> 8);
        p[1] = uint8_t(v);
    }

private:
    std::string tag;                                  // "KVXA", "V.2", "V.3" or anything
    uint8_t tableCount;                               // synth tables, 0..255
    std::array<std::array<uint8_t, 32>, 15> records{};  // instrument records 1..15
    std::vector<std::array<uint16_t, 4>> positions;   // track numbers per voice
};
