#include "tools/tune/WavFile.h"

#include <algorithm>
#include <cstring>

#include "library/WholeFile.h"
#include "tools/InputLimit.h"
#include "tools/tune/TuneError.h"

namespace {

uint32_t Little32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Little16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::vector<int8_t> WavFile::Read(const std::string& path) {
    std::vector<uint8_t> file;
    std::string why;
    if (!ReadWholeFile(path, kMaxInputBytes, file, why)) throw TuneError(0, "cannot read WAV file " + path + ": " + why);
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        throw TuneError(0, path + " is not a WAV file");

    uint16_t bits = 0;
    bool formatSeen = false;
    // Chunks are padded to an even size.
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint8_t* chunk = file.data() + at;
        uint32_t size = Little32(chunk + 4);
        size_t body = at + 8;
        size_t available = file.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) throw TuneError(0, path + ": format chunk too short");
            if (Little16(chunk + 8) != 1) throw TuneError(0, path + ": not PCM");
            if (Little16(chunk + 10) != 1) throw TuneError(0, path + ": not mono");
            bits = Little16(chunk + 22);
            if (bits != 8 && bits != 16) throw TuneError(0, path + ": only 8- or 16-bit samples are read");
            formatSeen = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!formatSeen) throw TuneError(0, path + ": data before the format chunk");
            size_t count = std::min<size_t>(size, available);
            std::vector<int8_t> samples;
            if (bits == 8) {
                for (size_t i = 0; i < count; ++i) samples.push_back(int8_t(file[body + i] - 128));
            } else {
                // The high byte of a little-endian 16-bit sample is its signed 8-bit value.
                for (size_t i = 1; i < count; i += 2) samples.push_back(int8_t(file[body + i]));
            }
            return samples;
        }
        if (size >= available) break;
        at = body + size + (size & 1);
    }
    throw TuneError(0, path + ": no data chunk");
}
