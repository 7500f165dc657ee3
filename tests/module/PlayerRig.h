#pragma once
#include <cstdint>
#include <vector>

#include "audio/LSoundPlayer.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/support/TuneBuilder.h"

// Volume of sample instrument n in SampleTune: each volume names its instrument.
inline uint8_t SampleVolume(int n) { return uint8_t(10 + 2 * n); }

// A tune whose instruments 1..15 are looping samples of 1000 bytes; add positions
// and rows.
inline TuneBuilder SampleTune() {
    TuneBuilder tune;
    for (int n = 1; n <= 15; ++n) tune.SampleWords(n, 500, 0, 500, SampleVolume(n));
    return tune;
}

// A parsed tune with its Player after Init, master volume 64 so that the mixer's
// voice volumes read as the volumes the Player sent.
struct PlayerRig {
    explicit PlayerRig(const TuneBuilder& tune)
        : bytes(tune.Build()), module(bytes.data(), uint32_t(bytes.size())), player(&module, true) {
        player.mixer.masterVolume = 64;
        module.Parse();
        init = player.Init();
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) player.Tick();
    }
    // As the audio thread runs: a block, then a tick.
    void Blocks(int n) {
        for (int i = 0; i < n; ++i) player.RenderBlock();
    }
    const SoundVoice& Voice(int v) const { return *player.mixer.Voice(int16_t(v)); }
    VoiceState& State(int v) { return player.voices[v]; }

    // The mixer's divisor for a frequency, as SetFrequency and StartNote store it.
    static uint32_t DivisorOfHz(uint32_t hz) { return hz > 0 ? 180633600u / hz : 180633600u; }
    static uint32_t DivisorOfPeriod(uint16_t period) { return DivisorOfHz(Player::Frequency(period)); }

    std::vector<uint8_t> bytes;  // the tune file, converted in place by Parse
    Module module;
    Player player;
    int init = -1;               // Init's result
};
