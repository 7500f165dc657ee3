#include "module/Instrument.h"

#include <cstring>

void Instrument::Load(const uint8_t* r, const uint8_t* sampleData, const uint8_t* synthTables) {
    isSynth = r[0] == 255;
    if (!isSynth) {
        std::memcpy(name, r, sizeof name);
        length = uint16_t(2 * ReadBigEndian16(r + 24));
        loopStart = ReadBigEndian16(r + 26);
        loopLength = uint16_t(2 * ReadBigEndian16(r + 28));
        volume = ReadBigEndian16(r + 30);
        data = sampleData;
        return;
    }
    marker = r[0];
    waveTable = r[1];
    waveLength = uint16_t(2 * ReadBigEndian16(r + 2));
    adsrControl = r[4];
    adsrTable = r[5];
    adsrLength = ReadBigEndian16(r + 6);
    adsrSpeed = r[8];
    lfoControl = r[9];
    lfoTable = r[10];
    lfoDepth = r[11];
    lfoLength = ReadBigEndian16(r + 12);
    lfoDelay = r[14];
    lfoSpeed = r[15];
    egControl = r[16];
    egTable = r[17];
    egLength = ReadBigEndian16(r + 18);
    egDelay = r[20];
    egSpeed = r[21];
    fxControl = r[22];
    fxSpeed = r[23];
    fxDelay = r[24];
    modControl = r[25];
    modTable = r[26];
    modSpeed = r[27];
    modDelay = r[28];
    volume = r[29];
    modLength = ReadBigEndian16(r + 30);
    waveform = synthTables + 64 * r[1];
}
