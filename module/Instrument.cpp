/*
 * Decodes one 32-byte instrument record into this Instrument. A first byte equal to the synth
 * marker selects the synth path, and any other byte selects the sample path.
 */
#include "module/Instrument.h"

#include <cstring>

#include "module/FileLayout.h"

using namespace file_layout;

void Instrument::Load(const uint8_t* r, const uint8_t* sampleData, const uint8_t* synthTables) {
    isSynth = r[0] == kSynthMarker;
    if (!isSynth) {
        const SampleRecord sample = ReadSampleRecord(r);
        std::memcpy(name, r + kSampleNameOffset, sizeof name);
        length = WordsToBytes(sample.words);
        loopStart = sample.loopStart;
        loopLength = WordsToBytes(sample.loopWords);
        volume = sample.volume;
        data = sampleData;
        return;
    }
    // Each table entry reads its bytes at its own record offset and stores the value in its
    // member.
    for (const SynthRecordField& f : kSynthRecordFields) f.Load(*this, f.Read(r, f.offset));
    waveform = synthTables + kSynthTableBytes * waveTable;
}
