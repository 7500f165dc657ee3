#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/OutputFile.h"

// Stereo 16-bit sound encoded as FLAC (lossless, the very samples) or Ogg Vorbis,
// written through an OutputFile as it is encoded. libsndfile encodes; a build
// without it (the console's cross build) writes neither and says so.
class EncodedSound {
public:
    enum class Codec { Flac, Vorbis };

    EncodedSound() = default;
    ~EncodedSound();  // an encoding not finished is abandoned
    EncodedSound(const EncodedSound&) = delete;
    EncodedSound& operator=(const EncodedSound&) = delete;

    // Starts encoding frames at `rate` into `out`, which is open and outlives this.
    // False, with the reason in `why`, when the encoder cannot start.
    bool Start(OutputFile& out, Codec codec, int rate, std::string& why);
    // Encodes `count` frames, left then right; false once anything has failed.
    bool Write(const int16_t* frames, size_t count);
    // Completes the file (FLAC's header, Vorbis's last page); `out` is finished by
    // its owner afterwards. False, with the reason in `why`, if the encoder failed;
    // a write that failed is left to `out`'s Finish, which gives the system's reason.
    bool Finish(std::string& why);

    // Where the encoder's calls write and seek; its state is here, not in globals.
    struct Sink {
        OutputFile* out = nullptr;  // where the bytes go
        int64_t position = 0;       // of the next byte, from the output's start
        int64_t length = 0;         // bytes written so far, the end of the file
        bool failed = false;        // a write or a seek failed
    };

private:
    void* file = nullptr;  // libsndfile's SNDFILE; null when none is open
    Sink sink;
};
