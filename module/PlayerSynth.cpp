// The Player's synth instrument processing: five modulators that reshape a voice's
// volume, pitch and 32-byte working waveform once per tick.
#include <cstring>

#include "module/FileLayout.h"
#include "module/Module.h"
#include "module/Player.h"

namespace {

enum FxType : uint8_t {
    kFxAverage = 1,
    kFxMorphToInverse = 2,
    kFxMorphBack = 3,
    kFxMorphToNext = 4,
    kFxMorphBackToo = 5,
};

// Entry `index` of synth table `table`; a length above 64 runs on into the
// following tables, and anything past the file reads as silence.
uint8_t TableEntry(const Module& module, uint8_t table, uint16_t index) {
    return module.SynthByte(file_layout::kSynthTableBytes * table + index);
}

// Counts a running modulator down one tick; true when it steps this tick. A reload
// of 0 makes the next step 256 ticks away, as the 8-bit counter wraps.
bool CountDown(uint8_t& counter) { return --counter == 0; }

// Moves a table position on after a step; a one-pass modulator (control 1) stops
// at the end of its table, any other control starts the table again.
void NextEntry(uint16_t& index, uint16_t length, uint8_t& control) {
    ++index;
    if (index != length) return;
    index = 0;
    if (control == 1) control = 0;
}

}  // namespace

void Player::CopyWaveform(int v, const Instrument& synth) {
    uint32_t readable = module->BytesFrom(synth.waveform);
    if (readable > kWaveBytes) readable = kWaveBytes;
    if (readable != 0) std::memcpy(waves[v], synth.waveform, readable);
    std::memset(waves[v] + readable, 128, kWaveBytes - readable);
}

// The modulators read their tables, lengths and speeds straight from the parsed
// record: TickEffects calls this only for a voice whose instrument is a synth.
void Player::ProcessSynth(int v) {
    VoiceState& s = voices[v];
    const Instrument& synth = module->instruments[s.instrument - 1];
    bool changed = false;

    if (s.adsrControl != 0 && CountDown(s.adsrCounter)) {
        s.adsrCounter = synth.adsrSpeed;
        mixer.SetVolume(v, (TableEntry(*module, synth.adsrTable, s.adsrIndex) * s.volume) >> 8);
        NextEntry(s.adsrIndex, synth.adsrLength, s.adsrControl);
    }

    if (s.lfoControl != 0 && CountDown(s.lfoCounter)) {
        s.lfoCounter = synth.lfoSpeed;
        const int divisor = synth.lfoDepth == 0 ? 1 : synth.lfoDepth;
        const int swing = (TableEntry(*module, synth.lfoTable, s.lfoIndex) - 128) / divisor;
        mixer.SetFrequency(v, Frequency(static_cast<uint16_t>(s.period + swing)));
        NextEntry(s.lfoIndex, synth.lfoLength, s.lfoControl);
    }

    if (s.egControl != 0 && CountDown(s.egCounter)) {
        s.egCounter = synth.egSpeed;
        // Each step starts from the instrument's own waveform, so it also discards
        // what FX and MOD did since the last EG step.
        const int inverted = TableEntry(*module, synth.egTable, s.egIndex) >> 3;
        CopyWaveform(v, synth);
        for (int k = 0; k < inverted; ++k) waves[v][k] = static_cast<uint8_t>(255 - waves[v][k]);
        changed = true;
        NextEntry(s.egIndex, synth.egLength, s.egControl);
    }

    if (s.fxControl != 0 && CountDown(s.fxCounter)) {
        const uint8_t base = synth.waveTable;
        const uint8_t speed = synth.fxSpeed;
        s.fxCounter = 1;
        switch (s.fxControl) {
            case kFxAverage:
                Average(v);
                s.fxCounter = speed;
                break;
            case kFxMorphToInverse:
                Morph(v, base, speed, true);
                break;
            case kFxMorphBack:
            case kFxMorphBackToo:
                Morph(v, base, speed, false);
                break;
            case kFxMorphToNext:
                Morph(v, static_cast<uint8_t>(base + 1), speed, false);
                break;
            default:  // unknown types step without touching the bytes
                break;
        }
        changed = true;
    }

    if (s.modControl != 0 && CountDown(s.modCounter)) {
        s.modCounter = synth.modSpeed;
        waves[v][kWaveBytes - 1] = TableEntry(*module, synth.modTable, s.modIndex);
        changed = true;
        NextEntry(s.modIndex, synth.modLength, s.modControl);
    }

    if (changed) mixer.SetWindow(v, waves[v], 0, kWaveBytes);
}

void Player::Average(int v) {
    uint8_t* wave = waves[v];
    for (int k = 1; k < kWaveBytes - 1; ++k) {
        wave[k] = static_cast<uint8_t>((wave[k - 1] + wave[k + 1]) >> 1);
    }
}

void Player::Morph(int v, uint8_t table, uint8_t step, bool inverted) {
    uint8_t* wave = waves[v];
    for (int k = 0; k < kWaveBytes; ++k) {
        const uint8_t entry = TableEntry(*module, table, static_cast<uint16_t>(k));
        const uint8_t target = inverted ? static_cast<uint8_t>(255 - entry) : entry;
        // A byte never settles: once at its target it keeps swinging by `step`.
        wave[k] = static_cast<uint8_t>(wave[k] >= target ? wave[k] - step : wave[k] + step);
    }
}
