#include "QuadwaveInput.h"

#include <libaudcore/audstrings.h>
#include <libaudcore/i18n.h>
#include <libaudcore/runtime.h>
#include <quadwave/quadwave.h>

#include <cstdint>

namespace {

// The preferences' section in Audacious's configuration, and its keys.
constexpr char kSection[] = "quadwave";
constexpr char kHiFi[] = "hifi";            // band-limited (TRUE) or the exact 22050 Hz mixer
constexpr char kRate[] = "rate";            // frames a second in hi-fi: 48000 or 44100
constexpr char kSeparation[] = "separation";  // per cent of each side's own voices, 0..100
constexpr char kRepeats[] = "repeats";      // more passes after the first, -1 for ever
constexpr const char* kDefaults[] = {kHiFi, "TRUE", kRate, "48000", kSeparation, "100", kRepeats, "0", nullptr};

constexpr int kProbeBytes = 30;          // the title and the layout tag: all qw_probe reads
constexpr int64_t kLargestTune = 16 << 20;  // bytes: the largest file the player reads (a tune stays below 7 MiB)
constexpr size_t kSliceFrames = 1024;    // frames handed to the output at a time
constexpr int kWhyBytes = 160;

// The file's bytes, when it is small enough to be a tune.
bool ReadTune(VFSFile& file, Index<char>& data) {
    const int64_t size = file.fsize();
    if (size > kLargestTune || file.fseek(0, VFS_SEEK_SET) != 0) return false;
    data = file.read_all();
    return data.len() > 0;
}

// Opens the tune with the preferences' mode and settings; NULL (and the reason in
// Audacious's log) when the library refuses it.
qw_tune* OpenTune(const char* filename, VFSFile& file) {
    Index<char> data;
    if (!ReadTune(file, data)) return nullptr;
    const unsigned rate =
        aud_get_bool(kSection, kHiFi) ? unsigned(aud_get_int(kSection, kRate)) : unsigned(QW_RATE_EXACT);
    char why[kWhyBytes];
    qw_tune* tune = qw_open(data.begin(), size_t(data.len()), rate, why, sizeof why);
    if (tune == nullptr) {
        AUDERR("%s: %s\n", filename, why);
        return nullptr;
    }
    if (qw_set_separation(tune, aud_get_int(kSection, kSeparation)) != QW_OK ||
        qw_set_repeats(tune, aud_get_int(kSection, kRepeats)) != QW_OK) {
        AUDERR("%s: %s\n", filename, qw_error(tune));
        qw_close(tune);
        return nullptr;
    }
    return tune;
}

}  // namespace

__attribute__((visibility("default"))) QuadwaveInput aud_plugin_instance;

const char QuadwaveInput::kAbout[] =
    "Plays Quadwave's four-voice tracker modules (the KVXA, V.2 and V.3 layouts) through libquadwave: "
    "hi-fi (band-limited) at 48000 or 44100 Hz, or exactly as the GP2X console played them at 22050 Hz.";

const char* const QuadwaveInput::kExtensions[] = {"mod", nullptr};

const PreferencesWidget QuadwaveInput::kWidgets[] = {
    WidgetCheck("Hi-fi: band-limited, as a hardware DAC plays the voices (off: the console's exact 22050 Hz sound)",
                WidgetBool(kSection, kHiFi)),
    WidgetRadio("48000 Hz", WidgetInt(kSection, kRate), {QW_RATE_HIFI}, WIDGET_CHILD),
    WidgetRadio("44100 Hz", WidgetInt(kSection, kRate), {QW_RATE_HIFI_44100}, WIDGET_CHILD),
    WidgetSpin("Stereo separation:", WidgetInt(kSection, kSeparation),
               {0, 100, 1, "% (100 hard left and right, 50 mono)"}),
    WidgetSpin("Repeats:", WidgetInt(kSection, kRepeats), {-1, 99, 1, "more passes after the first (-1 for ever)"}),
};

const PluginPreferences QuadwaveInput::kPreferences = {{kWidgets}, nullptr, nullptr, nullptr};

bool QuadwaveInput::init() {
    aud_config_set_defaults(kSection, kDefaults);
    return true;
}

bool QuadwaveInput::is_our_file(const char* /*filename*/, VFSFile& file) {
    uint8_t head[kProbeBytes];
    if (file.fread(head, 1, kProbeBytes) != kProbeBytes || !qw_probe(head, kProbeBytes)) return false;
    // The tag is four bytes that text can hold: the whole file must open too.
    Index<char> data;
    if (!ReadTune(file, data)) return false;
    qw_tune* tune = qw_open(data.begin(), size_t(data.len()), QW_RATE_EXACT, nullptr, 0);
    qw_close(tune);
    return tune != nullptr;
}

bool QuadwaveInput::read_tag(const char* filename, VFSFile& file, Tuple& tuple, Index<char>* /*image*/) {
    qw_tune* tune = OpenTune(filename, file);
    if (tune == nullptr) return false;
    if (qw_title(tune)[0] != '\0') tuple.set_str(Tuple::Title, qw_title(tune));
    const uint64_t frames = qw_length(tune);
    if (frames != UINT64_MAX) tuple.set_int(Tuple::Length, int(frames * 1000 / qw_rate(tune)));
    tuple.set_str(Tuple::Codec, str_printf("Quadwave module (%s layout)", qw_layout_name(qw_layout(tune))));
    tuple.set_str(Tuple::Quality, qw_mode(tune) == QW_MODE_HIFI ? "hi-fi" : "exact");
    tuple.set_int(Tuple::Channels, 2);
    qw_close(tune);
    return true;
}

bool QuadwaveInput::play(const char* filename, VFSFile& file) {
    qw_tune* tune = OpenTune(filename, file);
    if (tune == nullptr) return false;
    const unsigned rate = qw_rate(tune);
    open_audio(FMT_S16_NE, int(rate), 2);
    int16_t frames[2 * kSliceFrames];
    while (!check_stop()) {
        const int seek = check_seek();  // milliseconds, or -1
        if (seek >= 0) qw_seek(tune, uint64_t(seek) * rate / 1000);
        const size_t got = qw_render_s16(tune, frames, kSliceFrames);
        if (got == 0) break;
        write_audio(frames, int(got * sizeof frames[0] * 2));
    }
    qw_close(tune);
    return true;
}
