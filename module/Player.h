#pragma once
#include <cstdint>

#include "audio/LSoundPlayer.h"
#include "module/FileLayout.h"

class Instrument;
class Module;

// Replay state of one voice; all zero until the first row touches it.
struct VoiceState {
    int8_t note = 0;             // last note after transposition, -128..127; 0 none yet
    uint8_t instrument = 0;      // last instrument after transposition, 0..255; 1..15 plays
    uint16_t period = 0;         // current period, 0..65535 (57..6848 from the table)
    uint8_t effect = 0;          // effect of the current row, 0..15
    uint8_t param = 0;           // its parameter, 0..255
    uint8_t autoSlide = 0;       // period change per tick, read as -128..127; 0 off
    uint8_t autoArpeggio = 0;    // arpeggio parameter, two note offsets 0..15; 0 off
    uint8_t vibrato = 0;         // vibrato divisor, 1..255; 0 off
    uint8_t volume = 0;          // note volume, 0..64 (a row or record may give up to 255)
    uint16_t adsrIndex = 0;      // ADSR table entry of the next step, 0..length-1
    uint16_t egIndex = 0;        // EG table entry of the next step
    uint16_t modIndex = 0;       // MOD table entry of the next step
    uint16_t lfoIndex = 0;       // LFO table entry of the next step
    uint8_t adsrCounter = 0;     // ticks until the next ADSR step, 0..255, wraps
    uint8_t egCounter = 0;       // ticks until the next EG step, 0..255, wraps
    uint8_t modCounter = 0;      // ticks until the next MOD step, 0..255, wraps
    uint8_t lfoCounter = 0;      // ticks until the next LFO step, 0..255, wraps
    uint8_t fxCounter = 0;       // ticks until the next FX step, 0..255, wraps
    uint8_t adsrControl = 0;     // 0 off, 1 one pass, else repeat
    uint8_t lfoControl = 0;      // 0 off, 1 one pass, else repeat
    uint8_t egControl = 0;       // 0 off, 1 one pass, else repeat
    uint8_t modControl = 0;      // 0 off, 1 one pass, else repeat
    uint8_t fxControl = 0;       // FX type: 0 off, 1 average, 2..5 morph, else idle steps
    bool restart = false;        // this row starts a note on the voice
    bool periodChanged = false;  // this row gave the voice a new note
};

// The replay routine: reads the tune tick by tick and drives its own mixer.
// Everything runs on one thread (the audio thread) once Init has returned.
class Player {
public:
    static constexpr int kVoices = file_layout::kVoices;   // one per slot of a position
    static constexpr int kRows = file_layout::kTrackRows;  // rows of a track
    static constexpr int kWaveBytes = 32;

    // `module` must have been parsed; the Player reads it and never parses it.
    Player(const Module* module, bool stereo);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // 0 ready; 1 the module was never parsed successfully; 2 no mixer. Call once
    // before the first block.
    int Init();

    // One 20 ms block, as every player of a tune renders it: the mixer renders the
    // block, then the tick runs. So the first block is silence and block k carries
    // what the first k ticks did. True when that tick made the song loop: it went on
    // from the last row of a position to one at or before it (the end wrapping to 0,
    // or a jump back). The block and the scope pictures are then in `mixer`.
    bool RenderBlock();

    // The tick of RenderBlock, without the mix: true when it made the song loop. The
    // replay never reads the mixer, so ticks alone find where a song loops.
    bool TickLoops();

    // One tick (20 ms): effects, then every `speed` ticks a row.
    void Tick();

    // The per-tick part of a tick: synth processing, vibrato, arpeggio, slide.
    void TickEffects();
    void Vibrato(int v);
    void Arpeggio(int v, uint8_t param);
    void Slide(int v, uint8_t amount);
    // Reads row `row` of position `position` into the four voices.
    void ReadRow();
    // Starts the notes ReadRow found and sends their new frequencies.
    void StartNotes();

    // One tick of the five synth modulators of voice v, whose instrument must be a
    // synth instrument (module/PlayerSynth.cpp).
    void ProcessSynth(int v);
    // Smooths waves[v] left to right in place; bytes 0 and 31 stay.
    void Average(int v);
    // Moves every byte of waves[v] by `step` towards synth table `table` (or its
    // inverse), wrapping at 0 and 255.
    void Morph(int v, uint8_t table, uint8_t step, bool inverted);

    // Period of a note, 0 where the table has none (below -35 or above 48).
    static uint16_t Period(int8_t note);
    // 3506176 / period in Hz, low 16 bits; 0 for period 0.
    static uint16_t Frequency(uint16_t period);

    const Module* module;          // the tune, parsed; not owned
    LSoundPlayer mixer;            // the voices this replay drives
    int32_t row = 0;               // row of the current position, 0..15
    int32_t position = 0;          // current position, 0..songLength-1
    int32_t jumpTarget = -1;       // position after the current track, 0..255; -1 none
    int16_t speed = 6;             // ticks per row, 0..255 (0 and 1: a row every tick)
    int16_t tick = 0;              // ticks since the last row, 0..255
    uint16_t arpeggioPhase = 0;    // 0..2, shared by all voices
    uint16_t vibratoPhase = 0;     // 0..7, shared by all voices
    VoiceState voices[kVoices];    // one per mixer voice
    uint8_t waves[kVoices][kWaveBytes];  // working synth waveform per voice, 128 = zero
    bool stereo;                   // passed to the mixer's Init

private:
    // waves[v] = the first 32 bytes of the synth instrument's waveform.
    void CopyWaveform(int v, const Instrument& synth);
};
