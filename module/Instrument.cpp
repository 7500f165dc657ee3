#include "module/Instrument.h"

#include <cstring>

#include "module/SynthRecord.h"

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
    for (const SynthRecordField& f : kSynthRecordFields) f.Load(*this, f.Read(r, f.offset));
    waveform = synthTables + 64 * waveTable;
}
