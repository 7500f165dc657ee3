// libFuzzer target: any bytes as a tune file. Parse must accept or refuse without
// reading outside the file, leave a refused file untouched, give the same answer
// twice and convert once; every accessor and bounds helper must stay inside; and
// the authoring tool's dump of an accepted file must be text it can read again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "module/Module.h"
#include "tools/tune/ModuleReader.h"
#include "tools/tune/ModuleWriter.h"
#include "tools/tune/TuneError.h"
#include "tools/tune/TuneReader.h"
#include "tools/tune/TuneWriter.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Reads every byte the mixer may read from `p` for `length` bytes, the way it must:
// no further than BytesFrom allows.
uint32_t Touch(const Module& module, const uint8_t* p, uint32_t length) {
    uint32_t sum = 0;
    uint32_t available = module.BytesFrom(p);
    for (uint32_t i = 0; i < length && i < available; ++i) sum += p[i];
    return sum;
}

void ReadEverything(const Module& module) {
    volatile uint32_t sink = 0;
    for (uint16_t n = 0; n <= 16; ++n) {
        uint16_t length = 0, loopStart = 0, loopLength = 0, volume = 0, w = 0;
        const uint8_t* data = nullptr;
        uint8_t a = 0, b = 0, c = 0, d = 0, e = 0;
        if (module.GetSample(n, length, loopStart, loopLength, volume, data)) {
            sink = sink + Touch(module, data, length);
            Check(module.BytesFrom(data) >= length);  // Parse vouched for the sample data
        }
        if (module.GetSynthWave(n, w, data)) sink = sink + Touch(module, data, w);
        module.GetSynthControls(n, a, b, c, d, e);
        module.GetSynthDelays(n, a, b, c, d);
        module.GetADSR(n, a, w, b);
        module.GetLFO(n, a, w, b, c);
        module.GetEG(n, a, w, b);
        module.GetFX(n, a, b);
        module.GetMOD(n, a, w, b);
    }
    for (uint32_t i = 0; i < 64u * 257; i += 7) sink = sink + module.SynthByte(i);
    for (uint32_t p = 0; p <= module.songLength; ++p)
        for (uint16_t v = 0; v < 5; ++v) sink = sink + module.GetTrack(uint16_t(p), v);
}

void DumpAndReadBack(const std::vector<uint8_t>& file) {
    try {
        Tune tune = ModuleReader::Read(file);
        Tune again = TuneReader(".").Read(TuneWriter::Write(tune));
        ModuleWriter::Write(again);
    } catch (const TuneError&) {
        // A foreign file may hold what the text cannot build (track 0, synths in KVXA).
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::vector<uint8_t> original(data, data + size);
    // A buffer of exactly the file's size, so that AddressSanitizer sees any read past it.
    std::vector<uint8_t> bytes = original;
    Module module(bytes.data(), uint32_t(size));
    int first = module.Parse();
    std::vector<uint8_t> afterFirst = bytes;
    int second = module.Parse();
    Check(first == second);
    Check(bytes == afterFirst);
    if (first != 0) {
        Check(bytes == original);
        Check(module.songLength == 0);
        return 0;
    }
    ReadEverything(module);
    DumpAndReadBack(original);
    return 0;
}
