// libFuzzer target: libquadwave's C API as a host drives it. Any bytes become a
// short program of calls and a tune file:
//   byte 0: the count of calls (low 4 bits) and the rate (bits 4..5: 22050,
//           48000, 44100, or 11025, which must be refused)
//   4 bytes per call: what to call (low 3 bits of the first) and a 24-bit argument
//   the rest: the tune file
// An accepted tune is rendered in slices of any size, in both sample forms, sought
// (within its first 400 blocks, to keep each run short), its repeats, volume and
// separation set in and out of their ranges, and read back. Every answer must keep
// the API's promises; AddressSanitizer watches every read of the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "include/quadwave/quadwave.h"

namespace {

constexpr size_t kCallBytes = 4;
constexpr uint32_t kMaxSlice = 3000;    // frames a render asks for, at most
constexpr uint64_t kSeekBlocks = 400;   // seeks reach this far
constexpr unsigned kRates[] = {22050, 48000, 44100, 11025};

#define CHECK(condition)                                                \
    do {                                                                \
        if (!(condition)) {                                             \
            std::fprintf(stderr, "ApiFuzzer: failed %s\n", #condition); \
            std::abort();                                               \
        }                                                               \
    } while (false)

// Status a setter must give for `value` in `low`..`high`.
int Expected(int value, int low, int high) { return value >= low && value <= high ? QW_OK : QW_EARGUMENT; }

void Render(qw_tune* tune, uint32_t argument, bool asFloat) {
    const size_t asked = 1 + argument % kMaxSlice;
    static int16_t samples[2 * kMaxSlice];
    static float floats[2 * kMaxSlice];
    const uint64_t before = qw_position(tune);
    const size_t got = asFloat ? qw_render_f32(tune, floats, asked) : qw_render_s16(tune, samples, asked);
    CHECK(got <= asked);
    CHECK(qw_position(tune) == before + got);
    if (got < asked) CHECK(qw_ended(tune) == 1);
    for (size_t i = 0; asFloat && i < 2 * got; ++i) CHECK(floats[i] >= -1.0f && floats[i] < 1.0f);
}

void Seek(qw_tune* tune, uint32_t argument) {
    const uint64_t frame = argument % (kSeekBlocks * qw_rate(tune) / 50);
    CHECK(qw_seek(tune, frame) == QW_OK);
    const uint64_t position = qw_position(tune);
    // Where the stream ends first, the seek stops at its end.
    CHECK(position == frame || (position < frame && qw_ended(tune) == 1));
}

void Look(qw_tune* tune, uint32_t argument) {
    uint8_t picture[QW_SCOPE_BYTES];
    const unsigned voice = argument % 6;
    CHECK(qw_scope(tune, voice, picture) == (voice < QW_VOICES ? QW_OK : QW_EARGUMENT));
    CHECK(qw_song_position(tune) < qw_positions(tune));
    CHECK(qw_song_row(tune) < 16);
    CHECK(qw_title(tune) != nullptr);
    const unsigned n = argument >> 8 & 15;
    CHECK((qw_instrument_name(tune, n) != nullptr) == (n >= 1));
    CHECK(qw_sampled_instruments(tune) + qw_synth_instruments(tune) <= QW_INSTRUMENTS);
    CHECK(std::strchr(qw_error(tune), '\n') == nullptr);
    // Counting a stream's length ticks through every pass: only for one pass.
    if (qw_repeats(tune) == 0) CHECK(qw_length(tune) == qw_duration(tune));
}

void Call(qw_tune* tune, const uint8_t* call) {
    const uint32_t argument = uint32_t(call[1]) << 16 | uint32_t(call[2]) << 8 | call[3];
    switch (call[0] & 7) {
        case 0:
            Render(tune, argument, false);
            break;
        case 1:
            Render(tune, argument, true);
            break;
        case 2:
            Seek(tune, argument);
            break;
        case 3: {
            const int repeats = int(argument % 5) - 2;
            CHECK(qw_set_repeats(tune, repeats) == (repeats >= -1 ? QW_OK : QW_EARGUMENT));
            if (repeats >= -1) CHECK(qw_repeats(tune) == repeats);
            break;
        }
        case 4: {
            const int volume = int(argument % 70) - 3;
            CHECK(qw_set_volume(tune, volume) == Expected(volume, 0, QW_VOLUME_MAX));
            break;
        }
        case 5: {
            const int separation = int(argument % 106) - 3;
            CHECK(qw_set_separation(tune, separation) == Expected(separation, 0, 100));
            break;
        }
        default:
            Look(tune, argument);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 16)) return 0;
    const size_t calls = data[0] & 15;
    const unsigned rate = kRates[data[0] >> 4 & 3];
    if (size < 1 + kCallBytes * calls) return 0;
    const uint8_t* program = data + 1;
    const uint8_t* file = program + kCallBytes * calls;
    const size_t fileSize = size - 1 - kCallBytes * calls;

    char why[64];
    qw_tune* tune = qw_open(file, fileSize, rate, why, sizeof why);
    CHECK(qw_probe(file, fileSize) == 1 || tune == nullptr);
    if (rate == 11025) CHECK(tune == nullptr);
    if (tune == nullptr) {
        CHECK(why[0] != '\0');
        return 0;
    }
    CHECK(qw_rate(tune) == rate);
    CHECK(qw_duration(tune) > 0 && qw_duration(tune) % (rate / 50) == 0);
    for (size_t k = 0; k < calls; ++k) Call(tune, program + kCallBytes * k);
    qw_close(tune);
    return 0;
}
