/*
 * Checks the rig's mixer against PlainMixer, which renders the same rules frame by frame with
 * nothing cached. Both are fed the same seeded random stream of note starts, frequency, volume,
 * window, stop and master-volume changes. After each block the test compares every output byte,
 * each voice's 32-byte picture, and each voice's position, fraction and playing flag. Both mixers
 * read the module that BusyTune builds. They also hold the same two window buffers by pointer, so
 * an edit made in place reaches both at once.
 */
#include <gtest/gtest.h>

#include <random>

#include "tests/audio/LSoundPlayerTestRig.h"

// The mixer works out a voice's byte only where its position moves and publishes its
// pictures as a source and a volume. This test drives it and a plain frame-by-frame
// rendering of the same rules with the same random voice operations, and compares
// every output byte, every picture and the voices' positions after every block.
namespace {

// One voice in the model. side 1 is the left channel. position is 16 bits, so it wraps at 65536 as
// the mixer's does. fraction gains 8192 each frame and is spent in units of divisor, which decides
// how many positions a frame advances.
struct PlainVoice {
    const uint8_t* sample = nullptr;
    const uint8_t* window = nullptr;
    int windowStart = 0;
    int windowLength = 0;
    int length = 0;
    int loopStart = 0;
    int loopLength = 0;
    int64_t volume = 0;
    int side = 1;
    uint16_t position = 0;
    bool playing = false;
    uint32_t fraction = 0;
    uint32_t divisor = 0;
    // The number of bytes that may be read from sample's start; Step and Snapshot use 128 at or
    // beyond it.
    uint32_t readable = 0;
};

// Renders one voice byte at a time for 441 frames a block. master is read only when a note starts
// or a volume is set, so changing it alone alters nothing already playing.
class PlainMixer {
public:
    PlainMixer(const Module& module, bool stereo) : module(module), stereo(stereo) {}

    // Instruments outside 1..15 leave the voice untouched, matching the mixer's refusal. A synth
    // waveform loops over its whole length from 0, while a sample takes its length and loop from
    // the module. The window is cleared and the side is kept.
    void StartNote(int v, int instrument, int hz, int volume) {
        if (instrument < 1 || instrument > 15) return;
        PlainVoice& p = voices[v];
        uint16_t length = 0, loopStart = 0, loopLength = 0, ignored = 0;
        const uint8_t* data = nullptr;
        if (module.GetSynthWave(uint16_t(instrument), length, data)) {
            loopLength = length;
        } else {
            module.GetSample(uint16_t(instrument), length, loopStart, loopLength, ignored, data);
        }
        p.sample = data;
        p.readable = module.BytesFrom(data);
        p.length = length;
        p.loopStart = loopStart;
        p.loopLength = loopLength;
        p.position = 0;
        p.fraction = 0;
        p.window = nullptr;
        p.windowStart = p.windowLength = 0;
        SetVolume(v, volume);
        SetFrequency(v, hz);
        p.playing = true;
    }
    void StopVoice(int v) { voices[v].playing = false; }
    void SetFrequency(int v, int hz) {
        // divisor = 180633600 / hz. At 22050 Hz this gives 8192, one position per frame; at 44100
        // Hz it gives 4096, two per frame. Rates at or above 180633600 clamp to 1, and zero or
        // negative rates take the 1 Hz divisor.
        voices[v].divisor = hz > 0 ? std::max<uint32_t>(1, 180633600u / uint32_t(hz)) : 180633600u;
    }
    void SetVolume(int v, int volume) {
        // Caps the request at 64 but not from below, then scales it by master over 64. For
        // example, master 48 with volume 40 gives 30, and master 64 with -10 stays -10.
        voices[v].volume = int32_t((int64_t(master) * std::min(volume, 64)) >> 6);
    }
    void SetWindow(int v, const uint8_t* data, int start, int length) {
        voices[v].window = data;
        voices[v].windowStart = start;
        voices[v].windowLength = length;
    }
    // A negative pan, or any pan in mono, puts the voice on side 1 (left); otherwise it goes on
    // side 0 (right).
    void SetSide(int v, int pan) { voices[v].side = pan < 0 ? 1 : (stereo ? 0 : 1); }

    // Each frame sums every voice's signed offset from 128 per channel, multiplies by 128 and
    // stores little-endian 16 bits, left then right. Two voices at byte 0 on one side give -256 ×
    // 128 = -32768. The uint16_t cast keeps the low 16 bits.
    void MixBlock() {
        for (int f = 0; f < 441; ++f) {
            int left = 0, right = 0;
            for (PlainVoice& p : voices) {
                uint8_t l = 128, r = 128;
                Step(p, l, r);
                left += l - 128;
                right += r - 128;
            }
            const uint16_t a = uint16_t(left * 128), b = uint16_t(right * 128);
            out[4 * f] = uint8_t(a);
            out[4 * f + 1] = uint8_t(a >> 8);
            out[4 * f + 2] = uint8_t(b);
            out[4 * f + 3] = uint8_t(b >> 8);
        }
        // Refreshed after every frame; only the last frame's picture can be seen here.
        for (int v = 0; v < 4; ++v) Snapshot(voices[v], scope[v]);
    }

    PlainVoice voices[4];
    uint8_t out[1764] = {};
    uint8_t scope[4][32] = {};
    // Master volume; at 64, master × volume >> 6 leaves a volume of 64 or less unchanged.
    int master = 64;

private:
    // A window replaces the voice's byte only when it has data and a nonzero length, and only
    // while the position lies in [windowStart, windowStart + windowLength).
    static bool Covers(const PlainVoice& p) {
        return p.windowLength != 0 && p.window && p.windowStart <= p.position &&
               p.position < p.windowStart + p.windowLength;
    }
    // The arithmetic shift rounds toward minus infinity. So volume 32 on byte 127 gives -32 >> 6 =
    // -1 (byte 127), while on 129 it gives 0.
    static uint8_t Scale(int64_t volume, int b) { return uint8_t(((volume * (b - 128)) >> 6) + 128); }

    // Idle or sample-less voices write nothing, leaving both channels at 128, which adds zero to
    // the mix.
    void Step(PlainVoice& p, uint8_t& left, uint8_t& right) {
        if (!p.playing || !p.sample) return;
        int s;
        // The window is checked first, so it sounds even where a non-looping sample has run past
        // its length.
        if (Covers(p)) {
            s = p.window[p.position - p.windowStart];
        } else if (p.loopLength <= 2 && p.position >= p.length) {
            s = 128;
        } else {
            s = p.position < p.readable ? p.sample[p.position] : 128;
        }
        (p.side == 1 ? left : right) = Scale(p.volume, s);
        p.fraction += 8192;
        // Several positions may pass in one frame when divisor < 8192. Setting playing false does
        // not end this loop, so a fast voice can finish past its length: at 66150 Hz a 64-byte
        // sample ends at position 66.
        while (p.fraction >= p.divisor) {
            p.fraction -= p.divisor;
            p.position += 1;
            // The sum is compared as int. A loop end above 65535 is therefore never reached, and
            // the 16-bit position wraps to 0 instead.
            if (p.loopLength > 2 && p.position >= p.loopStart + p.loopLength) p.position = uint16_t(p.loopStart);
            if (p.loopLength <= 2 && p.position >= p.length) p.playing = false;
        }
    }

    // Builds the 32-byte picture from the voice's state at block end, without looking at playing.
    // If the window covers the position, the picture starts at the window's first byte. Otherwise
    // it shows the sample from the position when the sample is longer than 128 bytes, and from
    // byte 0 when it is not. Bytes from available on, and all bytes when there is no source, show
    // as 128.
    void Snapshot(const PlainVoice& p, uint8_t* bytes) const {
        const uint8_t* source = nullptr;
        int64_t available = 0;
        if (Covers(p)) {
            source = p.window;
            available = std::min(p.windowLength, 32);
        } else if (p.sample) {
            const int from = p.length > 128 ? p.position : 0;
            source = p.sample + from;
            available = int64_t(p.readable) - from;
        }
        for (int k = 0; k < 32; ++k) {
            bytes[k] = source ? Scale(p.volume, k < available ? source[k] : 128) : 128;
        }
    }

    const Module& module;
    bool stereo;
};

// Builds a module meant to reach each case the mixer tells apart. It has three random 64-byte
// tables and synth waveforms of 32, 64 and 400 bytes, plus one naming table 40 and one of length
// 2, which does not loop. Its samples are empty, short, or longer than 128 bytes, with and without
// loops.
TuneBuilder BusyTune(std::mt19937& random) {
    auto noise = [&](int count) {
        std::vector<uint8_t> bytes(count);
        for (auto& b : bytes) b = uint8_t(random());
        return bytes;
    };
    TuneBuilder tune;
    for (int t = 0; t < 3; ++t) {
        std::array<uint8_t, 64> table;
        for (auto& b : table) b = uint8_t(random());
        tune.Table(t, table);
    }
    tune.Synth(1, SynthInstrument(0, 32)).Synth(2, SynthInstrument(1, 64)).Synth(3, SynthInstrument(2, 400));
    tune.Synth(4, SynthInstrument(40, 64)).Synth(5, SynthInstrument(1, 2));
    tune.Sample(6, {}).Sample(7, noise(10)).Sample(8, noise(130)).Sample(9, noise(300), 100, 200);
    // Sample takes bytes, loopStart and loopLength. The loops of 10, 11, 14 and 15 end beyond
    // their own bytes.
    tune.Sample(10, noise(64), 60, 20).Sample(11, noise(4), 0, 16).Sample(12, noise(256), 0, 256);
    tune.Sample(13, noise(128)).Sample(14, noise(200), 198, 4).Sample(15, noise(140), 100, 200);
    return tune;
}

// A quarter of the time this returns a value from the edge list: zero, a negative rate, rates that
// divide evenly, 1 Hz and one very high rate. Otherwise it returns 0..65535.
int RandomFrequency(std::mt19937& random) {
    const int special[] = {0, -3, 22050, 44100, 11025, 1, 100, 1000000};
    if (random() % 4 == 0) return special[random() % 8];
    return int(random() % 65536);
}

// One seed drives the tune, the windows and the operations, so the seed and block in a failure
// message reproduce it. ASSERT_EQ returns from this helper at the first mismatch, skipping the
// rest of that seed.
void CompareRenderings(uint32_t seed, bool stereo) {
    std::mt19937 random(seed);
    LSoundPlayerTestRig rig(BusyTune(random), stereo);
    PlainMixer plain(rig.module, stereo);
    // Voices 0 and 3 pan left, 1 and 2 right; in mono all four end up on the left.
    const int pans[] = {-1, 1, 1, -1};
    for (int16_t v = 0; v < 4; ++v) {
        rig.mixer.SetSide(v, pans[v]);
        plain.SetSide(v, pans[v]);
    }
    uint8_t windows[2][64];
    for (auto& w : windows) {
        for (auto& b : w) b = uint8_t(random());
    }
    for (int block = 0; block < 1500; ++block) {
        // Up to six operations, each on a random voice, precede every block.
        const int ops = int(random() % 7);
        for (int i = 0; i < ops; ++i) {
            const int16_t v = int16_t(random() % 4);
            switch (random() % 8) {
                case 0:
                case 1: {
                    // Drawing 0..16 includes 0 and 16, which exercise the refusal of out-of-range
                    // instruments.
                    const int instrument = int(random() % 17);
                    const int hz = RandomFrequency(random);
                    // The range -5..104 covers negative volumes and volumes above the cap of 64.
                    const int volume = int(random() % 110) - 5;
                    rig.mixer.StartNote(v, uint8_t(instrument), hz, volume);
                    plain.StartNote(v, instrument, hz, volume);
                    break;
                }
                case 2: {
                    const int hz = RandomFrequency(random);
                    rig.mixer.SetFrequency(v, hz);
                    plain.SetFrequency(v, hz);
                    break;
                }
                case 3: {
                    const int volume = int(random() % 110) - 5;
                    rig.mixer.SetVolume(v, volume);
                    plain.SetVolume(v, volume);
                    break;
                }
                case 4: {
                    // One time in eight the window is null. Start and length are either the usual
                    // 0 and 32 or random, so a window may lie off the position or have length 0.
                    const uint8_t* data = random() % 8 ? windows[random() % 2] : nullptr;
                    const int start = random() % 2 ? 0 : int(random() % 80);
                    const int length = random() % 2 ? 32 : int(random() % 65);
                    rig.mixer.SetWindow(v, data, uint16_t(start), uint16_t(length));
                    plain.SetWindow(v, data, start, length);
                    break;
                }
                case 5:
                    rig.mixer.StopVoice(v);
                    plain.StopVoice(v);
                    break;
                case 6:
                    // Edits a window buffer in place; since both mixers hold the same pointer, the
                    // next block must show the change in sound and picture alike.
                    windows[random() % 2][random() % 64] = uint8_t(random());
                    break;
                case 7: {
                    // Mostly 0..64 and now and then 100. It takes effect only through later
                    // StartNote and SetVolume calls.
                    const int master = random() % 16 ? int(random() % 65) : 100;
                    rig.mixer.masterVolume = master;
                    plain.master = master;
                    break;
                }
            }
        }
        rig.mixer.MixBlock();
        plain.MixBlock();
        for (int i = 0; i < LSoundPlayer::kBlockBytes; ++i) {
            ASSERT_EQ(rig.mixer.Output()[i], plain.out[i]) << "seed " << seed << " block " << block << " byte " << i;
        }
        for (int v = 0; v < 4; ++v) {
            const auto scope = rig.Scope(v);
            for (int k = 0; k < 32; ++k) {
                ASSERT_EQ(scope[k], plain.scope[v][k]) << "seed " << seed << " block " << block << " voice " << v << " byte " << k;
            }
            const SoundVoice& a = *rig.mixer.Voice(v);
            const PlainVoice& b = plain.voices[v];
            ASSERT_EQ(a.position, b.position) << "seed " << seed << " block " << block << " voice " << v;
            ASSERT_EQ(a.fraction, b.fraction) << "seed " << seed << " block " << block << " voice " << v;
            ASSERT_EQ(a.playing, b.playing) << "seed " << seed << " block " << block << " voice " << v;
        }
    }
}

TEST(LSoundPlayerModel, StereoMatchesFrameByFrameRendering) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) CompareRenderings(seed, true);
}

TEST(LSoundPlayerModel, MonoMatchesFrameByFrameRendering) {
    for (uint32_t seed : {5u, 6u}) CompareRenderings(seed, false);
}

}  // namespace
