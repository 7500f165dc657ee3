#include "tools/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kChunkBytes = 1 << 16;
// The largest tune the format can describe (65535 positions and tracks, 255 synth
// tables, 15 samples of 128 KiB) stays below 7 MiB; anything far beyond is no tune,
// and reading it whole (a device, say) would only exhaust memory.
constexpr size_t kMaxBytes = size_t(64) << 20;
}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    bytes.clear();
    uint8_t chunk[kChunkBytes];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= kMaxBytes) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        why = std::strerror(error);
        return false;
    }
    if (bytes.size() > kMaxBytes) {
        why = "larger than any tune (64 MiB)";
        return false;
    }
    return true;
}
