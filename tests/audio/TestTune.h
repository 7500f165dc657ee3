#pragma once
#include <cstdint>
#include <vector>

// A small playable "V.3" tune built in memory: header and 15 records (512 bytes),
// one position (16 bytes) naming track 1 for all four voices with different note
// transposes, one 48-byte track with a note every four rows, and the 64-byte
// looping sawtooth of instrument 1. 640 bytes in all.
inline std::vector<uint8_t> MakeTestTune() {
    std::vector<uint8_t> tune(512 + 16 + 48 + 64, 0);
    const char title[] = "Playback test";
    for (unsigned i = 0; i + 1 < sizeof title; ++i) tune[i] = uint8_t(title[i]);
    tune[26] = 'V';
    tune[27] = '.';
    tune[28] = '3';
    tune[31] = 1;  // song length, one position

    uint8_t* sample = &tune[32];  // instrument 1
    sample[25] = 32;              // 32 words
    sample[29] = 32;              // looping over all of them
    sample[31] = 64;              // volume

    const int8_t noteTranspose[4] = {0, 7, 12, -12};
    for (int voice = 0; voice < 4; ++voice) {
        uint8_t* slot = &tune[512 + 4 * voice];
        slot[1] = 1;  // track 1
        slot[3] = uint8_t(noteTranspose[voice]);
    }

    uint8_t* track = &tune[512 + 16];
    const uint8_t notes[4] = {13, 20, 25, 8};
    for (int i = 0; i < 4; ++i) {
        track[3 * 4 * i] = notes[i];
        track[3 * 4 * i + 1] = 0x10;  // instrument 1, no effect
    }

    uint8_t* data = &tune[512 + 16 + 48];
    for (int i = 0; i < 64; ++i) data[i] = uint8_t(4 * i - 128);  // signed sawtooth
    return tune;
}
