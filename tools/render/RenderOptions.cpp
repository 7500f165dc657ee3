/*
 * Parses quadwave-render's command line into RenderOptions. The callback given to
 * CommandLine::Parse checks each option as it comes, and local flags catch conflicts whichever
 * order the options come in: a length with --repeats, two lengths, --raw with --scope, --hifi with
 * --rate. Once the options are read, it checks that exactly one module is named, picks the format
 * from --raw or --scope or else from the output's extension, and limits hi-fi WAV lengths to what
 * a WAV size field can count. ParseSeconds turns decimal seconds into blocks using whole numbers
 * only.
 */
#include "tools/render/RenderOptions.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "library/WholeNumber.h"

namespace {

// 50 blocks a second, i.e. blocks of 20 ms.
constexpr int64_t kBlocksPerSecond = 50;
constexpr int kMaxVolume = 64;
constexpr int kMaxSeparation = 100;
constexpr int kExactRate = 22050;
constexpr int kHiFiRate = 48000;
constexpr int kOtherHiFiRate = 44100;
constexpr int64_t kWavLimit = UINT32_MAX - 36;  // data bytes a WAV file's size fields count
// Decimals of --seconds that can still move the count: a count changes at odd
// hundredths of a second (half a 20 ms block), and digits past the ninth add less
// than a billionth, so they can never carry the value across such a step.
constexpr size_t kSecondsDecimals = 9;

// Ids given with each option's entry in the table and handed back to the callback; kOutput is the
// only one that reaches its default case.
enum OptionId { kBlocks, kSeconds, kRepeats, kVolume, kHiFi, kRate, kSeparation, kRaw, kScope, kOutput };

// Seconds as a decimal number (digits, optionally a point and more digits), turned
// into the nearest whole count of blocks, halves rounded up; worked out in whole
// numbers, so that "0.03" is 1.5 blocks exactly and gives 2.
bool ParseSeconds(std::string_view text, int64_t& blocks) {
    // Examples: "1.01" gives fraction 1 and scale 100, so 50 + (100 + 100) / 200 = 51 blocks;
    // "1.009" gives fraction 9 and scale 1000, so 50 + (900 + 1000) / 2000 = 50 blocks.
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
    // Only a lone "." is rejected here; "5." and ".5" are accepted, and an empty decimal part
    // counts as 0.
    if (whole.empty() && decimals.empty()) return false;
    int64_t seconds = 0;
    // The whole seconds are held to one past the longest allowed, so the multiplication below
    // stays small; the exact limit is checked on the count.
    if (!whole.empty() && !ParseWhole(whole, 0, RenderOptions::kMaxBlocks / kBlocksPerSecond + 1, seconds)) {
        return false;
    }
    int64_t fraction = 0;  // the first decimals as a whole number
    int64_t scale = 1;     // 10 to the number of those decimals
    // Only the first nine decimals are parsed as a number. The check on all of them after this
    // makes sure that the digits past the ninth are digits too.
    const std::string_view kept = decimals.substr(0, kSecondsDecimals);
    if (!decimals.empty() && (!ParseWhole(kept, 0, INT64_MAX, fraction) ||
                              decimals.find_first_not_of("0123456789") != std::string_view::npos)) {
        return false;
    }
    // The scale is at most 10^9, so 2 * fraction * 50 stays well inside int64_t.
    for (size_t i = 0; i < kept.size(); ++i) scale *= 10;
    // Adding scale to the numerator before dividing by 2 * scale rounds to the nearest block, with
    // halves going up.
    const int64_t count = seconds * kBlocksPerSecond + (2 * fraction * kBlocksPerSecond + scale) / (2 * scale);
    if (count > RenderOptions::kMaxBlocks) return false;
    blocks = count;
    return true;
}

// The longest --seconds as it is written: whole seconds and hundredths.
std::string MaxSeconds() {
    constexpr int64_t kHundredthsPerBlock = 100 / kBlocksPerSecond;
    const int64_t hundredths = RenderOptions::kMaxBlocks * kHundredthsPerBlock;
    // Pads the hundredths to two digits, e.g. 4 becomes "104" and then "04".
    const std::string cents = std::to_string(100 + hundredths % 100).substr(1);
    return std::to_string(hundredths / 100) + "." + cents;
}

}  // namespace

// A block holds rate / 50 stereo frames of 4 bytes each, e.g. 960 * 4 = 3840 bytes at 48000 Hz,
// giving 4294967259 / 3840 = 1118480 blocks; at 44100 Hz, 3528-byte blocks give 1217394.
int64_t RenderOptions::MaxBlocks(int rate) { return kWavLimit / (rate / kBlocksPerSecond * 4); }

const CommandLine& RenderCommandLine() {
    // Built once on first use and shared by every caller.
    static const CommandLine commandLine(
        "quadwave-render",
        "usage: quadwave-render [--blocks N | --seconds S | --repeats N] [--volume V] [--hifi] [--rate R] "
        "[--separation P] [--raw | --scope] [-o OUT] MODULE",
        "Plays the tune file MODULE as the player plays it and writes what it mixed: a WAV, FLAC or Ogg\n"
        "Vorbis file (22050 Hz, 48000 Hz with --hifi or R Hz with --rate R, 16-bit stereo), the bare\n"
        "blocks, or the scope pictures of every block.\n"
        "Without a length it renders until the song loops, at most 10 minutes (or until it has looped\n"
        "N + 1 times with --repeats N), and says on stderr how long that is.",
        {
            {kBlocks, "blocks", 0, "N", "render N blocks of 20 ms (0 up to " +
                                            std::to_string(RenderOptions::kMaxBlocks) + ")"},
            {kSeconds, "seconds", 0, "S", "render S seconds, decimals allowed, to the nearest block"},
            {kRepeats, "repeats", 0, "N",
             "without a length, play the song N more times (0.." + std::to_string(RenderOptions::kMaxRepeats) +
                 "); default 0"},
            {kVolume, "volume", 0, "V", "the player's volume 0..64 from the first block on; default 48"},
            {kHiFi, "hifi", 0, nullptr,
             "hi-fi: the same replay band-limited at 48000 Hz, 3840-byte blocks (WAV at 48 kHz)"},
            {kRate, "rate", 0, "R",
             "hi-fi at R frames a second, 44100 (3528-byte blocks) or 48000 (implies --hifi)"},
            {kSeparation, "separation", 0, "P",
             "each side gets P% (0..100) of its own voices, the rest from the other; default 100"},
            {kRaw, "raw", 0, nullptr, "write the bare 1764-byte blocks the player sends to the sound device"},
            {kScope, "scope", 0, nullptr, "write the four 32-byte scope pictures after each block"},
            {kOutput, nullptr, 'o', "OUT",
             "the output file, - for standard output; its extension chooses the format:\n"
             ".wav (or none), .flac, .ogg, .raw; default: MODULE with .wav for its\n"
             "extension, or standard output for --raw and --scope"},
        });
    return commandLine;
}

CommandLine::Outcome ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                                        std::string& error) {
    bool lengthGiven = false;
    bool repeatsGiven = false;
    bool rateGiven = false;
    std::vector<std::string> operands;
    const CommandLine::Outcome outcome = RenderCommandLine().Parse(
        argc, argv,
        [&](int id, const char* value) -> std::string {
            switch (id) {
                case kBlocks:
                case kSeconds: {
                    const std::string option = id == kBlocks ? "--blocks" : "--seconds";
                    // A second length is rejected even when it is the same option given twice.
                    if (lengthGiven) return "give one of --blocks and --seconds";
                    if (repeatsGiven) return "give a length or --repeats, not both";
                    lengthGiven = true;
                    // Both length options write options.blocks, as whole blocks.
                    const bool ok = id == kBlocks ? ParseWhole(value, 0, RenderOptions::kMaxBlocks, options.blocks)
                                                  : ParseSeconds(value, options.blocks);
                    if (ok) return "";
                    if (id == kSeconds) {
                        return option + " " + value + ": not a number of seconds from 0 up to " + MaxSeconds();
                    }
                    return option + " " + value + ": not a length from 0 up to " +
                           std::to_string(RenderOptions::kMaxBlocks) + " blocks";
                }
                case kVolume: {
                    int64_t volume = 0;
                    if (!ParseWhole(value, 0, kMaxVolume, volume)) {
                        return std::string("--volume ") + value + ": not a volume 0..64";
                    }
                    options.volume = int(volume);
                    return "";
                }
                case kRepeats: {
                    if (lengthGiven) return "give a length or --repeats, not both";
                    repeatsGiven = true;
                    int64_t repeats = 0;
                    if (!ParseWhole(value, 0, RenderOptions::kMaxRepeats, repeats)) {
                        return std::string("--repeats ") + value + ": not a count 0.." +
                               std::to_string(RenderOptions::kMaxRepeats);
                    }
                    options.repeats = int(repeats);
                    return "";
                }
                case kHiFi:
                    // "--hifi" chooses 48000 only when no --rate has come before it, and a later
                    // --rate always sets the rate, so "--hifi --rate 44100" and "--rate 44100
                    // --hifi" both give 44100.
                    if (!rateGiven) options.rate = kHiFiRate;
                    return "";
                case kRate: {
                    int64_t rate = 0;
                    // The range check bounds the number first, then only the two hi-fi rates are
                    // let through.
                    if (!ParseWhole(value, 0, kHiFiRate, rate) || (rate != kHiFiRate && rate != kOtherHiFiRate)) {
                        return std::string("--rate ") + value + ": not a hi-fi rate, 44100 or 48000";
                    }
                    options.rate = int(rate);
                    rateGiven = true;
                    return "";
                }
                case kSeparation: {
                    int64_t separation = 0;
                    if (!ParseWhole(value, 0, kMaxSeparation, separation)) {
                        return std::string("--separation ") + value + ": not a per cent 0..100";
                    }
                    options.separation = int(separation);
                    return "";
                }
                case kRaw:
                    options.raw = true;
                    // Each of these sets its own flag before looking at the other's, so the
                    // conflict is reported whichever comes second.
                    return options.scope ? "give one of --raw and --scope" : "";
                case kScope:
                    options.scope = true;
                    return options.raw ? "give one of --raw and --scope" : "";
                default:
                    options.output = value;
                    // An empty -o value is rejected rather than left to pick the default name.
                    return options.output.empty() ? "-o needs a file name" : "";
            }
        },
        operands, error);
    // Help and Bad from the parser are passed on unchanged, with the parser's error.
    if (outcome != CommandLine::Outcome::Run) return outcome;
    if (operands.empty()) error = "no module";
    else if (operands.size() > 1) error = "more than one module";
    if (!error.empty()) return CommandLine::Outcome::Bad;
    // Reached only with exactly one operand, because an error returns first.
    options.modulePath = operands[0];
    // --raw and --scope choose the format whatever the output is called; otherwise the format
    // comes from the -o name or from the default name, e.g. "-o out.FLAC" gives FLAC.
    if (options.raw || options.scope) {
        options.format = options.raw ? RenderFormat::Raw : RenderFormat::Scope;
    } else if (const std::string path = options.output.empty() ? DefaultOutputPath(options) : options.output;
               !FormatNamed(path, options.format)) {
        error = path + ": not a name quadwave-render writes; name a .wav, .flac or .ogg file, or give --raw";
    // A WAV file's size field counts bytes in 32 bits, and hi-fi blocks are larger.
    } else if (options.format == RenderFormat::Wav && options.rate != kExactRate &&
               options.blocks > RenderOptions::MaxBlocks(options.rate)) {
        error = "hi-fi WAV files at " + std::to_string(options.rate) + " Hz hold at most " +
                std::to_string(RenderOptions::MaxBlocks(options.rate)) + " blocks";
    }
    return error.empty() ? CommandLine::Outcome::Run : CommandLine::Outcome::Bad;
}

// Replaces the module's extension with .wav. The dot must come after the first character of the
// file name, so "a.mod" gives "a.wav", while "dir/.hidden" gives "dir/.hidden.wav" and
// "songs.d/tune" gives "songs.d/tune.wav".
std::string DefaultOutputPath(const RenderOptions& options) {
    if (options.raw || options.scope) return "-";
    const std::string& path = options.modulePath;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1);
    return (hasExtension ? path.substr(0, dot) : path) + ".wav";
}

bool FormatNamed(const std::string& path, RenderFormat& format) {
    // The extensions, lower case, and what each asks for.
    static const struct {
        const char* extension;
        RenderFormat format;
    } kNamed[] = {{"", RenderFormat::Wav},       {"wav", RenderFormat::Wav}, {"flac", RenderFormat::Flac},
                  {"ogg", RenderFormat::Ogg},    {"oga", RenderFormat::Ogg}, {"raw", RenderFormat::Raw}};
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A name with no dot, a leading dot or a trailing dot has the empty extension and so means
    // WAV; "-" means WAV on standard output.
    std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
    // Lower-cased so that "OUT.OGG" matches "ogg"; an extension missing from the table, such as
    // "txt", makes the function return false.
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& named : kNamed) {
        if (extension == named.extension) {
            format = named.format;
            return true;
        }
    }
    return false;
}
