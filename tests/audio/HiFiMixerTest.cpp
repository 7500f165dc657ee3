#include "audio/HiFiMixerAt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/audio/LSoundPlayerTestRig.h"

namespace {

// The exact mixer and the hi-fi mixer at one rate over the same voices, run as the
// replay runs them: the hi-fi block first, from the voices as the exact block will
// play them.
template <class Mixer>
struct HiFiRig : LSoundPlayerTestRig {
    using LSoundPlayerTestRig::LSoundPlayerTestRig;

    static constexpr int kFrames = Mixer::kBlockFrames;
    // Frames of a block that a step in the last one still reaches: the hi-fi output
    // runs half the filters' length behind the exact one (17 frames at 48 kHz, 31 at
    // 44.1 kHz), and a step's ringing lasts as long again.
    static constexpr int kTailFrames =
        2 * HalfBandDecimator<Mixer::kRate>::kPairs + BandLimitedSteps<Mixer::kRate>::kTaps / 2;

    void MixBlock() {
        hifi.MixBlock(mixer);
        mixer.MixBlock();
    }

    // Signed 16-bit sample of `frame` (0..kFrames-1) of the last hi-fi block; channel 0 left.
    int HiFiSample(int frame, int channel) const {
        const uint8_t* at = hifi.Output() + 4 * frame + 2 * channel;
        return int16_t(uint16_t(at[0] | at[1] << 8));
    }

    // The largest magnitude on `channel` over frames [from, to) of the last hi-fi block.
    int HiFiPeak(int channel, int from = 0, int to = kFrames) const {
        int peak = 0;
        for (int f = from; f < to; ++f) peak = std::max(peak, std::abs(HiFiSample(f, channel)));
        return peak;
    }

    bool ExactSounds() const {
        for (int f = 0; f < LSoundPlayer::kBlockFrames; ++f) {
            if (Sample(f, 0) != 0 || Sample(f, 1) != 0) return true;
        }
        return false;
    }

    Mixer hifi;
};

// Every rate the hi-fi mixer renders: the same design, so the same behaviour.
template <class Mixer>
class HiFiMixerTest : public ::testing::Test {};
using Rates = ::testing::Types<HiFiMixer48, HiFiMixer44>;
TYPED_TEST_SUITE(HiFiMixerTest, Rates);

// `count` bytes of `value`, as instrument 1 (looped unless `loops` is false).
TuneBuilder FlatTune(uint8_t value, int count = 64, bool loops = true) {
    return TuneBuilder().Sample(1, std::vector<uint8_t>(count, value), 0,
                                         loops ? uint16_t(count) : 0);
}

TYPED_TEST(HiFiMixerTest, IdleVoicesGiveSilence) {
    using Rig = HiFiRig<TypeParam>;
    Rig rig(FlatTune(200));
    for (int block = 0; block < 3; ++block) {
        rig.MixBlock();
        for (int i = 0; i < TypeParam::kBlockBytes; ++i) ASSERT_EQ(rig.hifi.Output()[i], 0) << i;
    }
}

// A held byte comes out at the exact mixer's level on the voice's side, once the
// step of the note's start has passed through the filters.
TYPED_TEST(HiFiMixerTest, HeldByteSoundsAtTheExactLevel) {
    using Rig = HiFiRig<TypeParam>;
    struct Case {
        uint8_t byte;
        int volume;
        int pan;
    };
    const Case cases[] = {{192, 64, -1}, {0, 64, -1}, {255, 64, 1}, {64, 32, 1}, {160, 16, -1}};
    for (const Case& c : cases) {
        Rig rig(FlatTune(c.byte));
        rig.mixer.SetSide(0, c.pan);
        rig.mixer.StartNote(0, 1, 22050, c.volume);
        rig.MixBlock();
        rig.MixBlock();
        const int side = c.pan < 0 ? 0 : 1;
        const int exact = rig.Sample(100, side);
        ASSERT_NE(exact, 0);
        for (int f = 0; f < Rig::kFrames; ++f) {
            ASSERT_NEAR(rig.HiFiSample(f, side), exact, 1) << int(c.byte) << " frame " << f;
            ASSERT_EQ(rig.HiFiSample(f, 1 - side), 0) << int(c.byte) << " frame " << f;
        }
    }
}

// A note is heard in the block it starts in, after no more than the filters' delay,
// and one without a loop falls silent in the block where the exact mixer's does,
// but for the filters' tail at the start of the next.
TYPED_TEST(HiFiMixerTest, NotesStartAndEndInTheExactMixersBlocks) {
    using Rig = HiFiRig<TypeParam>;
    struct Case {
        int bytes;
        int hz;
    };
    const Case cases[] = {{2000, 22050}, {1000, 11025}, {3000, 44100}, {441, 22050}, {10, 8000}};
    for (const Case& c : cases) {
        Rig rig(FlatTune(255, c.bytes, false));
        rig.MixBlock();
        EXPECT_EQ(rig.HiFiPeak(0), 0);
        rig.mixer.StartNote(0, 1, c.hz, 64);
        bool sounded = false;  // the exact mixer's last block sounded
        for (int block = 0; block < 20; ++block) {
            rig.MixBlock();
            const bool exact = rig.ExactSounds();
            const int from = !exact && sounded ? Rig::kTailFrames : 0;
            ASSERT_EQ(rig.HiFiPeak(0, from) > 0, exact) << c.bytes << " bytes at " << c.hz << " Hz, block " << block;
            if (block == 0) {
                ASSERT_GT(rig.HiFiPeak(0, Rig::kTailFrames, 2 * Rig::kTailFrames), 0);
            }
            sounded = exact;
        }
    }
}

TYPED_TEST(HiFiMixerTest, VolumeChangeBetweenBlocksChangesTheLevel) {
    using Rig = HiFiRig<TypeParam>;
    Rig rig(FlatTune(192));
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.MixBlock();
    rig.MixBlock();
    EXPECT_NEAR(rig.HiFiSample(Rig::kFrames - 1, 0), 64 * 64 * 2, 1);
    rig.mixer.SetVolume(0, 16);
    rig.MixBlock();
    EXPECT_NEAR(rig.HiFiSample(Rig::kFrames - 1, 0), 16 * 64 * 2, 1);
}

TYPED_TEST(HiFiMixerTest, VoiceMovedToTheOtherSideLeavesTheFirstSilent) {
    using Rig = HiFiRig<TypeParam>;
    Rig rig(FlatTune(192));
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.MixBlock();
    rig.MixBlock();
    EXPECT_GT(rig.HiFiPeak(0), 0);
    rig.mixer.SetSide(0, 1);
    rig.MixBlock();
    rig.MixBlock();
    EXPECT_EQ(rig.HiFiPeak(0), 0);
    EXPECT_NEAR(rig.HiFiSample(Rig::kFrames - 1, 1), 64 * 64 * 2, 1);
}

// Separation P gives each side P% of its own voices and the rest of the other's,
// in both mixers; 100 keeps the sides apart.
TYPED_TEST(HiFiMixerTest, SeparationSharesTheSidesInBothMixers) {
    using Rig = HiFiRig<TypeParam>;
    struct Case {
        int percent;
        int own;    // expected left level per 8192 of the voice's own
        int other;  // expected right level
    };
    const Case cases[] = {{100, 8192, 0}, {0, 0, 8192}, {50, 4096, 4096}, {75, 6144, 2048}, {-5, 0, 8192}, {130, 8192, 0}};
    for (const Case& c : cases) {
        Rig rig(FlatTune(192));
        rig.mixer.separation = c.percent;
        rig.mixer.StartNote(0, 1, 22050, 64);  // left, level 64 × 64 × 2 = 8192
        rig.MixBlock();
        rig.MixBlock();
        EXPECT_NEAR(rig.Sample(200, 0), c.own, 1) << c.percent;
        EXPECT_NEAR(rig.Sample(200, 1), c.other, 1) << c.percent;
        EXPECT_NEAR(rig.HiFiSample(500, 0), c.own, 1) << c.percent;
        EXPECT_NEAR(rig.HiFiSample(500, 1), c.other, 1) << c.percent;
    }
}

// Loops that end within the first 256 positions are walked through per-block tables
// of their steps, longer ones byte by byte: the same bytes sound the same either
// way, through a loop that starts past the sample's start, slow and fast notes, and
// a frequency raised so far between blocks that thousands of moves are due at once.
TYPED_TEST(HiFiMixerTest, ShortLoopsSoundAsTheSameBytesInALongLoop) {
    using Rig = HiFiRig<TypeParam>;
    constexpr int kIntro = 8;        // bytes before the loop
    constexpr int kCycle = 16;       // bytes of the waveform
    constexpr int kLongCycles = 17;  // the long loop's waveforms: it ends past 256
    std::vector<uint8_t> bytes = Ramp(kIntro, 250, -3);
    for (int k = 0; k < kCycle * kLongCycles; ++k) bytes.push_back(uint8_t(40 + k % kCycle * 11));
    const std::vector<uint8_t> shortBytes(bytes.begin(), bytes.begin() + kIntro + kCycle);
    struct Case {
        int hz;     // the note's frequency for its first blocks
        int later;  // and from kChangeBlock on
    };
    constexpr int kChangeBlock = 3;
    const Case cases[] = {{22050, 22050}, {3000, 47000}, {60000, 8000}, {1, 50000}};
    for (const Case& c : cases) {
        Rig shortLoop(TuneBuilder().Sample(1, shortBytes, kIntro, kCycle));
        Rig longLoop(TuneBuilder().Sample(1, bytes, kIntro, kCycle * kLongCycles));
        for (Rig* rig : {&shortLoop, &longLoop}) rig->mixer.StartNote(0, 1, c.hz, 64);
        for (int block = 0; block < 8; ++block) {
            for (Rig* rig : {&shortLoop, &longLoop}) {
                if (block == kChangeBlock) rig->mixer.SetFrequency(0, c.later);
                rig->MixBlock();
            }
            for (int f = 0; f < Rig::kFrames; ++f) {
                ASSERT_NEAR(shortLoop.HiFiSample(f, 0), longLoop.HiFiSample(f, 0), 1)
                    << c.hz << " then " << c.later << " Hz, block " << block << " frame " << f;
            }
        }
        EXPECT_GT(shortLoop.HiFiPeak(0), 0);
    }
}

// Two full-scale square waves on one side ring past the 16-bit range at every
// edge: the hi-fi output is clipped there, never wrapped round to the other sign
// (a jump of about 65536; a band-limited edge of this height moves about 50000 from
// one frame to the next).
TYPED_TEST(HiFiMixerTest, OvershootIsClippedNotWrapped) {
    using Rig = HiFiRig<TypeParam>;
    std::vector<uint8_t> square(512, 255);
    std::fill(square.begin() + 256, square.end(), 0);
    Rig rig(TuneBuilder().Sample(1, square, 0, 512));
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.mixer.StartNote(3, 1, 22050, 64);
    int highest = 0;
    int lowest = 0;
    for (int block = 0; block < 6; ++block) {
        rig.MixBlock();
        for (int f = 1; f < Rig::kFrames; ++f) {
            const int now = rig.HiFiSample(f, 0);
            ASSERT_LT(std::abs(now - rig.HiFiSample(f - 1, 0)), 60000) << "block " << block << " frame " << f;
            highest = std::max(highest, now);
            lowest = std::min(lowest, now);
        }
    }
    EXPECT_EQ(highest, 32767);
    EXPECT_EQ(lowest, -32768);
}

}  // namespace
