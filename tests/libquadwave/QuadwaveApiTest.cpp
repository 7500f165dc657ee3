// The C API through the shared library, as a host uses it: what it renders is the
// audio thread's stream; failures are statuses with a line saying why, and a null
// handle or buffer is refused rather than followed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "include/quadwave/quadwave.h"
#include "tests/audio/StreamReference.h"
#include "tests/support/TestTune.h"

namespace {

// Deleter for the unique_ptr, so each handle is passed to qw_close when a test returns, including
// early returns from a failed ASSERT.
struct Closer {
    void operator()(qw_tune* tune) const { qw_close(tune); }
};
using Tune = std::unique_ptr<qw_tune, Closer>;

// Defaults to the exact rate; on failure the expectation prints the library's reason, and the
// empty Tune it returns makes later tune.get() calls pass a null handle.
Tune Open(const std::vector<uint8_t>& file, unsigned rate = QW_RATE_EXACT) {
    char why[160] = "";
    Tune tune(qw_open(file.data(), file.size(), rate, why, sizeof why));
    EXPECT_TRUE(tune) << why;
    return tune;
}

// For each of the three rates, the tune is pulled in slices of 1 to 2000 frames from a fixed seed,
// and must match the reference stream byte for byte whatever the slicing.
TEST(QuadwaveApi, RendersTheAudioThreadsStreamAtEveryRateAndForm) {
    const auto file = BundledTune("tidal-engine.mod");
    std::mt19937 random(3);
    for (const unsigned rate : {unsigned(QW_RATE_EXACT), unsigned(QW_RATE_HIFI), unsigned(QW_RATE_HIFI_44100)}) {
        SCOPED_TRACE(rate);
        const auto reference = RenderReference(file, 200, rate).sound;
        // The reference is 16-bit little-endian stereo, so 4 bytes per frame.
        const size_t frames = reference.size() / 4;
        Tune tune = Open(file, rate);
        ASSERT_EQ(qw_set_repeats(tune.get(), QW_REPEATS_FOREVER), QW_OK);
        EXPECT_EQ(qw_rate(tune.get()), rate);
        EXPECT_EQ(qw_mode(tune.get()), rate == QW_RATE_EXACT ? QW_MODE_EXACT : QW_MODE_HIFI);
        std::vector<int16_t> samples(2 * frames);
        for (size_t done = 0; done < frames;) {
            const size_t n = std::min<size_t>(frames - done, 1 + random() % 2000);
            ASSERT_EQ(qw_render_s16(tune.get(), samples.data() + 2 * done, n), n);
            done += n;
            // After each slice the position must equal the total frames rendered so far.
            EXPECT_EQ(qw_position(tune.get()), done);
        }
        EXPECT_EQ(LittleEndianBytes(samples.data(), samples.size()), reference);

        // Seeking to frame 1000 and rendering floats must give the int16 stream from that frame
        // scaled by 1/32768; frame 1000 starts at sample 2000 because each frame holds two
        // channels.
        ASSERT_EQ(qw_seek(tune.get(), 1000), QW_OK);
        std::vector<float> floats(2 * 5000);
        ASSERT_EQ(qw_render_f32(tune.get(), floats.data(), 5000), 5000u);
        for (size_t i = 0; i < floats.size(); ++i) ASSERT_EQ(floats[i], samples[2000 + i] / 32768.0f) << i;
    }
}

// With repeats at 0, rendering stops at the duration and the tune reports ended; asking for more
// gives 0 frames.
TEST(QuadwaveApi, ATunePlaysOnceToItsLoopUnlessToldOtherwise) {
    Tune tune = Open(JumpBackTune().Build(), QW_RATE_HIFI);
    EXPECT_EQ(qw_repeats(tune.get()), 0);
    EXPECT_EQ(qw_loops(tune.get()), 1);
    const uint64_t duration = qw_duration(tune.get());
    EXPECT_EQ(duration, 192u * 960);
    EXPECT_EQ(qw_length(tune.get()), duration);
    std::vector<int16_t> samples(2 * 200000);
    EXPECT_EQ(qw_render_s16(tune.get(), samples.data(), 200000), duration);
    EXPECT_EQ(qw_ended(tune.get()), 1);
    EXPECT_EQ(qw_render_s16(tune.get(), samples.data(), 200000), 0u);
    // Setting two repeats clears the ended state and adds two passes of 96 × 960 frames to the
    // length; repeating for ever makes the length UINT64_MAX.
    ASSERT_EQ(qw_set_repeats(tune.get(), 2), QW_OK);
    EXPECT_EQ(qw_ended(tune.get()), 0);
    EXPECT_EQ(qw_length(tune.get()), (192u + 96 + 96) * 960);
    ASSERT_EQ(qw_set_repeats(tune.get(), QW_REPEATS_FOREVER), QW_OK);
    EXPECT_EQ(qw_length(tune.get()), UINT64_MAX);
}

TEST(QuadwaveApi, OpenSaysWhyInTheBufferItIsGiven) {
    // Byte 26 lies in the layout tag, as the first case's message shows, so this copy has no known
    // layout.
    std::vector<uint8_t> unknown = MakeTestTune();
    unknown[26] = 'X';
    struct Case {
        const void* data;
        size_t size;
        unsigned rate;
        const char* why;
    };
    const std::vector<uint8_t> good = MakeTestTune();
    const Case cases[] = {
        {unknown.data(), unknown.size(), QW_RATE_EXACT, "not a playable module: unknown layout tag (none of KVXA, V.2, V.3)"},
        {good.data(), good.size(), 11025, "rate 11025 Hz not supported (22050 exact, 44100 or 48000 hi-fi)"},
        {good.data(), good.size(), 4000000000u, "rate 4000000000 Hz not supported"},
        {nullptr, 100, QW_RATE_EXACT, "no tune bytes"},
        {nullptr, 0, QW_RATE_EXACT, "not a playable module: shorter than the 512 bytes of header and instrument records"},
    };
    for (const Case& c : cases) {
        char why[160];
        // Filling with '*' first means a missing terminator would show up as trailing asterisks in
        // the comparison.
        std::memset(why, '*', sizeof why);
        EXPECT_EQ(qw_open(c.data, c.size, c.rate, why, sizeof why), nullptr);
        EXPECT_STREQ(why, c.why);
    }
    // Cut to fit and always terminated; no buffer, or no room, is left alone.
    char small[10];
    EXPECT_EQ(qw_open(unknown.data(), unknown.size(), QW_RATE_EXACT, small, sizeof small), nullptr);
    // A 10-byte buffer holds the first 9 characters of the reason plus the terminator.
    EXPECT_STREQ(small, "not a pla");
    char untouched[4] = "abc";
    // A size of 0 must leave the buffer as it was, and a null buffer must not be written even
    // though a size is given.
    EXPECT_EQ(qw_open(unknown.data(), unknown.size(), QW_RATE_EXACT, untouched, 0), nullptr);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(qw_open(unknown.data(), unknown.size(), QW_RATE_EXACT, nullptr, 100), nullptr);
}

// A fresh tune reports an empty error; each out-of-range call below must fail with QW_EARGUMENT
// and leave its own line in qw_error.
TEST(QuadwaveApi, ValuesOutOfRangeAreRefusedWithALine) {
    Tune tune = Open(MakeTestTune());
    qw_tune* t = tune.get();
    EXPECT_STREQ(qw_error(t), "");
    uint8_t picture[QW_SCOPE_BYTES];
    struct Case {
        std::function<int()> call;  // gives QW_EARGUMENT
        const char* error;          // and leaves this line
    };
    const Case cases[] = {
        {[&] { return qw_set_volume(t, 65); }, "volume 65 is outside 0..64"},
        {[&] { return qw_set_volume(t, -1); }, "volume -1 is outside 0..64"},
        {[&] { return qw_set_separation(t, 101); }, "separation 101 is outside 0..100"},
        {[&] { return qw_set_repeats(t, -2); }, "repeats -2 is outside -1 (for ever) and up"},
        {[&] { return qw_seek(t, uint64_t(22050) * 3600 + 1); }, "frame 79380001 is more than an hour in"},
        {[&] { return qw_scope(t, 4, picture); }, "no such voice (0..3)"},
        {[&] { return qw_scope(t, 0, nullptr); }, "no picture to fill"},
        {[&] { return qw_render_s16(t, nullptr, 10) == 0 ? QW_EARGUMENT : QW_OK; }, "no buffer to render into"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), QW_EARGUMENT) << c.error;
        EXPECT_STREQ(qw_error(t), c.error);
    }
    // The refused calls changed nothing, and the boundary values 64, 0 and voice 3 are still
    // accepted.
    EXPECT_EQ(qw_volume(t), QW_VOLUME_DEFAULT);
    EXPECT_EQ(qw_separation(t), 100);
    EXPECT_EQ(qw_repeats(t), 0);
    EXPECT_EQ(qw_position(t), 0u);
    EXPECT_EQ(qw_set_volume(t, 64), QW_OK);
    EXPECT_EQ(qw_set_separation(t, 0), QW_OK);
    EXPECT_EQ(qw_scope(t, 3, picture), QW_OK);
}

// Every call takes a null handle without following it.
TEST(QuadwaveApi, ANullTuneIsRefusedByEveryCall) {
    int16_t samples[4];
    float floats[4];
    uint8_t picture[QW_SCOPE_BYTES];
    EXPECT_EQ(qw_render_s16(nullptr, samples, 2), 0u);
    EXPECT_EQ(qw_render_f32(nullptr, floats, 2), 0u);
    EXPECT_EQ(qw_seek(nullptr, 0), QW_EARGUMENT);
    EXPECT_EQ(qw_set_repeats(nullptr, 0), QW_EARGUMENT);
    EXPECT_EQ(qw_set_volume(nullptr, 10), QW_EARGUMENT);
    EXPECT_EQ(qw_set_separation(nullptr, 10), QW_EARGUMENT);
    EXPECT_EQ(qw_scope(nullptr, 0, picture), QW_EARGUMENT);
    EXPECT_EQ(qw_duration(nullptr), 0u);
    // A null handle reports length UINT64_MAX, as an endless tune does, while its duration and
    // position are 0.
    EXPECT_EQ(qw_length(nullptr), UINT64_MAX);
    EXPECT_EQ(qw_position(nullptr), 0u);
    EXPECT_STREQ(qw_error(nullptr), "no tune");
    EXPECT_EQ(qw_title(nullptr), nullptr);
    EXPECT_EQ(qw_instrument_name(nullptr, 1), nullptr);
    EXPECT_EQ(qw_layout(nullptr), 0);
    EXPECT_STREQ(qw_layout_name(qw_layout(nullptr)), "");
    // ORing the results checks that every one of these queries gives 0 in a single expectation.
    EXPECT_EQ(qw_rate(nullptr) | qw_positions(nullptr) | qw_sampled_instruments(nullptr) |
                  qw_synth_instruments(nullptr) | qw_song_position(nullptr) | qw_song_row(nullptr),
              0u);
    EXPECT_EQ(qw_ended(nullptr) | qw_loops(nullptr) | qw_mode(nullptr), 0);
    qw_close(nullptr);
}

TEST(QuadwaveApi, NamesEachLayoutByItsTag) {
    const struct {
        int layout;
        const char* name;
    } cases[] = {{QW_LAYOUT_KVXA, "KVXA"}, {QW_LAYOUT_V2, "V.2"}, {QW_LAYOUT_V3, "V.3"}, {0, ""}, {4, ""}};
    for (const auto& c : cases) EXPECT_STREQ(qw_layout_name(c.layout), c.name) << c.layout;
}

TEST(QuadwaveApi, TellsWhatTheFileHolds) {
    TuneBuilder builder;
    builder.Tag("V.2").Title("Neon\x7f" "Drift").Tables(1).Synth(3, SynthInstrument()).Sample(5, {1, 2, 3, 4});
    std::vector<uint8_t> file = builder.Position(1).Position(1).Build();
    std::memcpy(&file[32 + 4 * 32], "Pad", 3);  // record 5's name
    Tune tune = Open(file);
    // The 0x7f byte in the stored title comes back as a space.
    EXPECT_STREQ(qw_title(tune.get()), "Neon Drift");
    EXPECT_STREQ(qw_instrument_name(tune.get(), 5), "Pad");
    EXPECT_STREQ(qw_instrument_name(tune.get(), 3), "");
    // Records are numbered 1 to 15, so 0 and 16 give null, while synth record 3 has an empty name.
    EXPECT_EQ(qw_instrument_name(tune.get(), 0), nullptr);
    EXPECT_EQ(qw_instrument_name(tune.get(), 16), nullptr);
    EXPECT_EQ(qw_layout(tune.get()), QW_LAYOUT_V2);
    EXPECT_STREQ(qw_layout_name(qw_layout(tune.get())), "V.2");
    EXPECT_EQ(qw_positions(tune.get()), 2u);
    EXPECT_EQ(qw_sampled_instruments(tune.get()), 1u);
    EXPECT_EQ(qw_synth_instruments(tune.get()), 1u);
}

TEST(QuadwaveApi, ProbeAndVersion) {
    const std::vector<uint8_t> tune = MakeTestTune();
    EXPECT_EQ(qw_probe(tune.data(), tune.size()), 1);
    // Thirty bytes are enough for probe to recognise the tune and 29 are not; a null pointer and
    // plain text are both rejected.
    EXPECT_EQ(qw_probe(tune.data(), 30), 1);
    EXPECT_EQ(qw_probe(tune.data(), 29), 0);
    EXPECT_EQ(qw_probe(nullptr, 1000), 0);
    const std::vector<uint8_t> text(600, 'a');
    EXPECT_EQ(qw_probe(text.data(), text.size()), 0);
    EXPECT_STREQ(qw_version(), QW_VERSION);
}

}  // namespace
