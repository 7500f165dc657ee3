#pragma once
#include <cstdint>

// One of the 15 instrument slots of a tune, read from its 32-byte record. A record
// whose first byte is 255 is a synth instrument (the fields after `isSynth` down to
// `waveform`); any other is a sample instrument (`name` … `data`). `volume` serves
// both kinds. Every pointer points into the tune file's bytes.
class Instrument {
public:
    // Reads one 32-byte record in the newest layout. `sampleData` is where this
    // instrument's sample bytes begin, `synthTables` the synth table area.
    void Load(const uint8_t* record, const uint8_t* sampleData, const uint8_t* synthTables);

    bool isSynth = false;        // record begins with 255

    // Sample instrument.
    uint8_t name[24] = {};       // not terminated
    uint16_t length = 0;         // bytes: record words × 2, low 16 bits
    uint16_t loopStart = 0;      // bytes
    uint16_t loopLength = 0;     // bytes: record words × 2, low 16 bits; 2 or less: no loop
    const uint8_t* data = nullptr;  // first sample byte

    uint16_t volume = 0;         // 0..64; a synth record's is 8-bit

    // Synth instrument, in record order.
    uint8_t marker = 0;          // 255
    uint8_t waveTable = 0;       // synth table of the waveform, base of the FX morphs
    uint16_t waveLength = 0;     // bytes: record words × 2, low 16 bits
    uint8_t adsrControl = 0;     // 0 off, 1 one pass, else repeat
    uint8_t adsrTable = 0;       // synth table number
    uint16_t adsrLength = 0;     // entries
    uint8_t adsrSpeed = 0;       // ticks per step
    uint8_t lfoControl = 0;      // 0 off, 1 one pass, else repeat
    uint8_t lfoTable = 0;        // synth table number
    uint8_t lfoDepth = 0;        // divisor, 0 acts as 1
    uint16_t lfoLength = 0;      // entries
    uint8_t lfoDelay = 0;        // ticks
    uint8_t lfoSpeed = 0;        // ticks per step
    uint8_t egControl = 0;       // 0 off, 1 one pass, else repeat
    uint8_t egTable = 0;         // synth table number
    uint16_t egLength = 0;       // entries
    uint8_t egDelay = 0;         // ticks
    uint8_t egSpeed = 0;         // ticks per step
    uint8_t fxControl = 0;       // FX type 0..5
    uint8_t fxSpeed = 0;         // ticks per step (averaging) or morph step size
    uint8_t fxDelay = 0;         // ticks
    uint8_t modControl = 0;      // 0 off, 1 one pass, else repeat
    uint8_t modTable = 0;        // synth table number
    uint8_t modSpeed = 0;        // ticks per step
    uint8_t modDelay = 0;        // ticks
    uint16_t modLength = 0;      // entries
    const uint8_t* waveform = nullptr;  // synth table `waveTable`
};
