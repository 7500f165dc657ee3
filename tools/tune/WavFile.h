#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads the samples of a mono PCM WAV file (8-bit unsigned or 16-bit signed, in the
// plain or the extensible format) as signed 8-bit values, the form sample data takes
// in a module file. A data chunk that claims more bytes than the file holds is
// refused.
class WavFile {
public:
    // Throws TuneError(0, …) naming what is wrong with the file.
    static std::vector<int8_t> Read(const std::string& path);
};
