#pragma once
#include <cstdint>

class LSoundPlayer;
class Module;

// Replay state of one voice; all zero until the first row touches it.
struct VoiceState {
    int8_t note = 0;             // last note after transposition, -128..127; 0 none yet
    uint8_t instrument = 0;      // last instrument after transposition
    uint16_t period = 0;         // current period
    uint8_t effect = 0;          // effect of the current row, 0..15
    uint8_t param = 0;           // its parameter
    uint8_t autoSlide = 0;       // signed amount per tick; 0 off
    uint8_t autoArpeggio = 0;    // arpeggio parameter; 0 off
    uint8_t vibrato = 0;         // vibrato divisor; 0 off
    uint8_t volume = 0;          // note volume, 0..64
    uint16_t adsrIndex = 0;      // synth table positions
    uint16_t egIndex = 0;
    uint16_t modIndex = 0;
    uint16_t lfoIndex = 0;
    uint8_t adsrCounter = 0;     // ticks until the next step, wraps
    uint8_t egCounter = 0;
    uint8_t modCounter = 0;
    uint8_t lfoCounter = 0;
    uint8_t fxCounter = 0;
    uint8_t adsrControl = 0;     // controls of the running note
    uint8_t lfoControl = 0;
    uint8_t egControl = 0;
    uint8_t modControl = 0;
    uint8_t fxControl = 0;       // FX type
    bool restart = false;        // this row starts a note on the voice
    bool periodChanged = false;  // this row gave the voice a new note
};

// The replay routine: reads the tune tick by tick and drives its own mixer.
class Player {
public:
    Player(Module* module, bool stereo);
    virtual ~Player();

    // 0 ready; 1 module refused; 2 no mixer. Call once before the first Tick.
    int Init();
    // One tick (20 ms): effects, then every `speed` ticks a row.
    void Tick();

    Module* module;
    LSoundPlayer* mixer;
    // ... the replay routine's remaining state is its own
};
