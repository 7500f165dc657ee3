#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads the samples of a mono PCM WAV file (8-bit unsigned or 16-bit signed) as
// signed 8-bit values, the form sample data takes in a module file.
class WavFile {
public:
    // Throws TuneError(0, …) naming what is wrong with the file.
    static std::vector<int8_t> Read(const std::string& path);
};
