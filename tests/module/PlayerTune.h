#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "audio/LSoundPlayer.h"
#include "module/Module.h"
#include "module/Player.h"

// One synth instrument record; every field as the "V.3" record holds it.
struct SynthSound {
    uint8_t waveTable = 0;    // synth table of the waveform, 0..255
    uint16_t waveWords = 16;  // waveform length, words
    uint8_t adsrControl = 0;  // 0 off, 1 one pass, else repeat
    uint8_t adsrTable = 0;    // synth table, 0..255
    uint16_t adsrLength = 0;  // entries
    uint8_t adsrSpeed = 0;    // ticks per step
    uint8_t lfoControl = 0;   // 0 off, 1 one pass, else repeat
    uint8_t lfoTable = 0;     // synth table, 0..255
    uint8_t lfoDepth = 0;     // divisor, 0 acts as 1
    uint16_t lfoLength = 0;   // entries
    uint8_t lfoDelay = 0;     // ticks before the first step, minus 1
    uint8_t lfoSpeed = 0;     // ticks per step
    uint8_t egControl = 0;    // 0 off, 1 one pass, else repeat
    uint8_t egTable = 0;      // synth table, 0..255
    uint16_t egLength = 0;    // entries
    uint8_t egDelay = 0;      // ticks before the first step, minus 1
    uint8_t egSpeed = 0;      // ticks per step
    uint8_t fxControl = 0;    // FX type, 0 off
    uint8_t fxSpeed = 0;      // ticks per average, or morph step
    uint8_t fxDelay = 0;      // ticks before the first step, minus 1
    uint8_t modControl = 0;   // 0 off, 1 one pass, else repeat
    uint8_t modTable = 0;     // synth table, 0..255
    uint8_t modSpeed = 0;     // ticks per step
    uint8_t modDelay = 0;     // ticks before the first step, minus 1
    uint16_t modLength = 0;   // entries
    uint8_t volume = 64;      // 0..64
};

// One voice slot of a position.
struct Slot {
    uint16_t track = 0;               // 0 plays as an empty track
    int8_t instrumentTranspose = 0;   // added to the row's instrument nibble
    int8_t noteTranspose = 0;         // added to the row's note
};

// Assembles a "V.3" tune in memory for the Player tests. Synth table entries are
// given as the Player reads them after loading (128 = zero); the file holds them
// signed, so the builder stores entry - 128.
class PlayerTune {
public:
    PlayerTune& Position(Slot s0, Slot s1 = {}, Slot s2 = {}, Slot s3 = {}) {
        positions.push_back({s0, s1, s2, s3});
        return *this;
    }

    // Row `row` of track `track`: note (a signed note or its byte), instrument
    // nibble, effect nibble and parameter.
    PlayerTune& Row(uint16_t track, int row, int note, int instrument, int effect, int param) {
        uint8_t* r = tracks[track].data() + 3 * row;
        r[0] = uint8_t(note);
        r[1] = uint8_t(instrument << 4 | (effect & 15));
        r[2] = uint8_t(param);
        return *this;
    }

    // Sample instrument n of `words` words looping over all of them.
    PlayerTune& Sample(int n, uint16_t words, uint16_t volume) {
        std::array<uint8_t, 32>& r = records[n - 1];
        r.fill(0);
        Put16(&r[24], words);
        Put16(&r[28], words);
        Put16(&r[30], volume);
        return *this;
    }

    PlayerTune& Synth(int n, const SynthSound& s) {
        std::array<uint8_t, 32>& r = records[n - 1];
        r[0] = 255;
        r[1] = s.waveTable;
        Put16(&r[2], s.waveWords);
        r[4] = s.adsrControl;
        r[5] = s.adsrTable;
        Put16(&r[6], s.adsrLength);
        r[8] = s.adsrSpeed;
        r[9] = s.lfoControl;
        r[10] = s.lfoTable;
        r[11] = s.lfoDepth;
        Put16(&r[12], s.lfoLength);
        r[14] = s.lfoDelay;
        r[15] = s.lfoSpeed;
        r[16] = s.egControl;
        r[17] = s.egTable;
        Put16(&r[18], s.egLength);
        r[20] = s.egDelay;
        r[21] = s.egSpeed;
        r[22] = s.fxControl;
        r[23] = s.fxSpeed;
        r[24] = s.fxDelay;
        r[25] = s.modControl;
        r[26] = s.modTable;
        r[27] = s.modSpeed;
        r[28] = s.modDelay;
        r[29] = s.volume;
        Put16(&r[30], s.modLength);
        return *this;
    }

    // Synth table k: `entries` first, then `fill` up to 64 bytes. Tables below k
    // that were not given hold 128.
    PlayerTune& Table(int k, const std::vector<uint8_t>& entries, uint8_t fill = 128) {
        if (tables.size() <= size_t(k)) tables.resize(k + 1, Filled(128));
        std::array<uint8_t, 64> t = Filled(fill);
        for (size_t i = 0; i < entries.size() && i < 64; ++i) t[i] = entries[i];
        tables[k] = t;
        return *this;
    }

    // Every sample byte in the file (signed, as stored).
    PlayerTune& SampleByte(int8_t value) {
        sampleByte = value;
        return *this;
    }

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> bytes(512, 0);
        bytes[26] = 'V';
        bytes[27] = '.';
        bytes[28] = '3';
        bytes[29] = uint8_t(tables.size());
        Put16(&bytes[30], uint16_t(positions.size()));
        for (int n = 0; n < 15; ++n) {
            for (int i = 0; i < 32; ++i) bytes[32 + 32 * n + i] = records[n][i];
        }
        uint16_t highest = 0;
        for (const auto& p : positions) {
            for (const Slot& s : p) {
                bytes.push_back(uint8_t(s.track >> 8));
                bytes.push_back(uint8_t(s.track));
                bytes.push_back(uint8_t(s.instrumentTranspose));
                bytes.push_back(uint8_t(s.noteTranspose));
                if (s.track > highest) highest = s.track;
            }
        }
        for (uint16_t t = 1; t <= highest; ++t) {
            auto it = tracks.find(t);
            for (int i = 0; i < 48; ++i) bytes.push_back(it == tracks.end() ? 0 : it->second[i]);
        }
        for (const auto& t : tables) {
            for (uint8_t entry : t) bytes.push_back(uint8_t(entry - 128));
        }
        for (const auto& r : records) {
            if (r[0] != 255) bytes.resize(bytes.size() + 2 * (r[24] << 8 | r[25]), uint8_t(sampleByte));
        }
        return bytes;
    }

private:
    static void Put16(uint8_t* p, uint16_t v) {
        p[0] = uint8_t(v >> 8);
        p[1] = uint8_t(v);
    }
    static std::array<uint8_t, 64> Filled(uint8_t value) {
        std::array<uint8_t, 64> t;
        t.fill(value);
        return t;
    }

    std::vector<std::array<Slot, 4>> positions;           // the song
    std::map<uint16_t, std::array<uint8_t, 48>> tracks;   // rows of the tracks given
    std::vector<std::array<uint8_t, 64>> tables;          // synth tables, unsigned form
    std::array<std::array<uint8_t, 32>, 15> records{};    // instrument records 1..15
    int8_t sampleByte = 0;                                // every sample byte, signed
};

// Volume of sample instrument n in SampleTune: each volume names its instrument.
inline uint8_t SampleVolume(int n) { return uint8_t(10 + 2 * n); }

// A tune whose instruments 1..15 are looping samples of 1000 bytes; add positions
// and rows.
inline PlayerTune SampleTune() {
    PlayerTune tune;
    for (int n = 1; n <= 15; ++n) tune.Sample(n, 500, SampleVolume(n));
    return tune;
}

// A parsed tune with its Player after Init, master volume 64 so that the mixer's
// voice volumes read as the volumes the Player sent.
struct PlayerRig {
    explicit PlayerRig(const PlayerTune& tune)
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
