#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The bytes of a tune file read whole into memory. The playing Module reads and
// rewrites them in place, so whoever plays a tune keeps its file until it stops.
struct TuneFile {
    std::unique_ptr<uint8_t[]> bytes;  // file contents
    uint32_t count = 0;                // byte count
};

// The regular file at `path`, read whole; null on any failure, with the reason in
// `why` when given.
std::unique_ptr<TuneFile> LoadTuneFile(const char* path, std::string* why = nullptr);
