/*
 * Parses the player's command line. A shared CommandLine describes the options, and
 * ParsePlayOptions hands it a callback that checks each value into PlayOptions. It then settles
 * the rate and hi-fi once every option has been seen. ParseStartTime turns "75.5" or "1:15.5" into
 * milliseconds, with ParseSeconds reading the part that has decimals. A bad value's message comes
 * back from the callback, and the checks made after parsing report through `why` with
 * Outcome::Bad.
 */
#include "tools/play/PlayOptions.h"

#include <string_view>

#include "library/WholeNumber.h"
#include "quadwave/quadwave.h"

namespace {

// The library's limits and rates, as the numbers the parser compares with.
constexpr int kMaxVolume = QW_VOLUME_MAX;
constexpr int kMaxSeparation = 100;  // per cent: qw_set_separation's range is 0..100
constexpr int64_t kExactRate = QW_RATE_EXACT;
constexpr int64_t kHiFiRate = QW_RATE_HIFI;
constexpr int64_t kOtherHiFiRate = QW_RATE_HIFI_44100;
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr int64_t kSecondsPerMinute = 60;
constexpr size_t kMillisecondDigits = 3;

// Ids handed to CommandLine with each option and given back as the callback's `id`.
enum OptionId { kDevice, kHiFi, kRate, kSeparation, kVolume, kRepeats, kLoop, kShuffle, kStart, kVersion };

// Seconds with up to three decimals, in milliseconds.
bool ParseSeconds(std::string_view text, int64_t highest, int64_t& milliseconds) {
    // "75.5" splits into "75" and "5", and the decimals are padded to "500", giving 75 * 1000 +
    // 500 = 75500 ms. A missing whole part (".5"), a trailing point ("75.") or four decimals are
    // refused.
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string decimals(point == std::string_view::npos ? "" : text.substr(point + 1));
    if (whole.empty() || decimals.size() > kMillisecondDigits) return false;
    if (point != std::string_view::npos && decimals.empty()) return false;
    int64_t seconds = 0;
    int64_t fraction = 0;
    if (!ParseWhole(whole, 0, highest, seconds)) return false;
    // The padding comes after the length check, so "05" becomes 50 ms, not 5.
    decimals.resize(kMillisecondDigits, '0');
    if (!ParseWhole(decimals, 0, kMillisecondsPerSecond - 1, fraction)) return false;
    milliseconds = seconds * kMillisecondsPerSecond + fraction;
    return true;
}

}  // namespace

bool ParseStartTime(const std::string& text, uint64_t& milliseconds) {
    // The start limit in whole seconds; it bounds the seconds-only form and, divided by 60, the
    // minutes.
    const int64_t hour = int64_t(PlayOptions::kMaxStartMs / kMillisecondsPerSecond);
    const size_t colon = text.find(':');
    int64_t minutes = 0;
    int64_t within = 0;
    if (colon == std::string::npos) {
        if (!ParseSeconds(text, hour, within)) return false;
    } else {
        const std::string_view seconds = std::string_view(text).substr(colon + 1);
        if (!ParseWhole(std::string_view(text).substr(0, colon), 0, hour / kSecondsPerMinute, minutes)) return false;
        // Two digits of seconds, as a clock shows them.
        if (seconds.size() < 2 || seconds.find('.') < 2) return false;
        // Seconds here stop at 59, so "1:75" is refused while "75" alone is accepted.
        if (!ParseSeconds(seconds, kSecondsPerMinute - 1, within)) return false;
    }
    // For "1:15.5": 1 * 60 * 1000 + 15500 = 75500 ms. The limit is checked on the sum, since
    // minutes at their highest plus seconds can pass it.
    const uint64_t total = uint64_t(minutes * kSecondsPerMinute * kMillisecondsPerSecond + within);
    if (total > PlayOptions::kMaxStartMs) return false;
    milliseconds = total;
    return true;
}

// Built once, on the first call, and shared by every later caller.
const CommandLine& PlayCommandLine() {
    static const CommandLine commandLine(
        "quadwave-play", "usage: quadwave-play [OPTIONS] FILE|FOLDER|PLAYLIST...",
        "Plays four-voice tracker modules (KVXA, V.2, V.3) in a terminal, through ALSA: the FILEs in\n"
        "their order, a FOLDER's tunes in natural order, and the files a PLAYLIST (.m3u, .m3u8) lists.\n"
        "Keys: space pauses, n and p go to the next and previous tune, the left and right arrows seek\n"
        "5 s, + and - step the volume, h switches hi-fi on or off from the next tune, q quits. When\n"
        "stdin or stdout is not a terminal it plays through and prints a line for each tune.",
        {
            {kDevice, "device", 0, "NAME", "the ALSA device to play on; default \"default\""},
            {kHiFi, "hifi", 0, nullptr, "band-limited sound at 48000 Hz, without the console's\n"
                                        "resampling noise"},
            {kRate, "rate", 0, "R", "22050 (exact, the default), or 44100 or 48000 (hi-fi)"},
            {kSeparation, "separation", 0, "P", "each side P per cent its own voices and the rest the\n"
                                                "other side's, 0 to 100; default 100, for headphones try 70"},
            {kVolume, "volume", 0, "V", "the master volume at each tune's start, 0 to 64; default 48"},
            {kRepeats, "repeats", 0, "N", "each song plays N more times after its first pass, 0 to 1000;\n"
                                          "default 0"},
            {kLoop, "loop", 0, nullptr, "each song plays on for ever (n goes on to the next)"},
            {kShuffle, "shuffle", 0, nullptr, "the tunes in a random order"},
            {kStart, "start", 0, "TIME", "each tune starts TIME in: seconds (75.5) or minutes and\n"
                                         "seconds (1:15.5)"},
            {kVersion, "version", 0, nullptr, "show the version and end"},
        });
    return commandLine;
}

CommandLine::Outcome ParsePlayOptions(int argc, const char* const* argv, PlayOptions& options, std::string& why) {
    // The rate is settled after parsing, because --hifi may come after --rate.
    int64_t rate = 0;  // as given; 0 when not
    const CommandLine::Outcome outcome = PlayCommandLine().Parse(
        argc, argv,
        [&](int id, const char* value) -> std::string {
            int64_t number = 0;
            switch (id) {
            case kDevice:
                if (*value == '\0') return "--device: an empty name";
                options.device = value;
                return "";
            case kHiFi: options.hifi = true; return "";
            case kRate:
                // The bound lets through any number up to the highest rate; only the three exact
                // rates pass the second test.
                if (!ParseWhole(value, 0, kHiFiRate, number) ||
                    (number != kExactRate && number != kOtherHiFiRate && number != kHiFiRate)) {
                    return std::string("--rate ") + value + ": not 22050, 44100 or 48000";
                }
                rate = number;
                return "";
            case kSeparation:
                if (!ParseWhole(value, 0, kMaxSeparation, number)) {
                    return std::string("--separation ") + value + ": not 0 to 100";
                }
                options.separation = int(number);
                return "";
            case kVolume:
                if (!ParseWhole(value, 0, kMaxVolume, number)) return std::string("--volume ") + value + ": not 0 to 64";
                options.volume = int(number);
                return "";
            case kRepeats:
                if (!ParseWhole(value, 0, PlayOptions::kMaxRepeats, number)) {
                    return std::string("--repeats ") + value + ": not 0 to 1000";
                }
                options.repeats = int(number);
                return "";
            // -1 stands for playing on for ever; --repeats and --loop each overwrite it, so the
            // later one counts.
            case kLoop: options.repeats = -1; return "";
            case kShuffle: options.shuffle = true; return "";
            case kStart:
                if (!ParseStartTime(value, options.startMs)) {
                    return std::string("--start ") + value + ": not a time from 0 to 60:00 (75.5 or 1:15.5)";
                }
                return "";
            case kVersion: options.version = true; return "";
            default: return "";
            }
        },
        options.tunes, why);
    // Any outcome other than Run returns before the checks below.
    if (outcome != CommandLine::Outcome::Run) return outcome;
    // Only an explicit --rate 22050 conflicts with --hifi; no --rate leaves `rate` at 0.
    if (rate == kExactRate && options.hifi) {
        why = "--rate 22050 is the exact sound; hi-fi plays at 44100 or 48000";
        return CommandLine::Outcome::Bad;
    }
    // A hi-fi rate turns hi-fi on by itself, with that rate.
    if (rate == kOtherHiFiRate || rate == kHiFiRate) {
        options.hifi = true;
        options.hifiRate = unsigned(rate);
    }
    // --hifi alone keeps whatever hifiRate already holds.
    options.rate = options.hifi ? options.hifiRate : unsigned(kExactRate);
    // --version alone needs no tune.
    if (options.tunes.empty() && !options.version) {
        why = "no FILE, FOLDER or PLAYLIST";
        return CommandLine::Outcome::Bad;
    }
    return CommandLine::Outcome::Run;
}
