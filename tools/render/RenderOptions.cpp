#include "tools/render/RenderOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "library/WholeNumber.h"

const char* const kRenderUsage =
    "usage: quadwave-render [--blocks N | --seconds S] [--volume V] [--raw] [--scope] "
    "[-o OUT] MODULE";

namespace {

constexpr int kBlocksPerSecond = 50;
constexpr int kMaxVolume = 64;

// Seconds as a decimal number (digits, optionally a point and more digits), turned
// into the nearest whole count of blocks.
bool ParseSeconds(const char* text, int64_t& blocks) {
    const size_t digits = std::strspn(text, "0123456789.");
    if (digits == 0 || text[digits] != '\0' || std::strpbrk(text, "0123456789") == nullptr ||
        std::strchr(text, '.') != std::strrchr(text, '.')) {
        return false;
    }
    const double seconds = std::strtod(text, nullptr);
    const double count = std::round(seconds * kBlocksPerSecond);
    if (!(count <= double(RenderOptions::kMaxBlocks))) return false;
    blocks = int64_t(count);
    return true;
}

}  // namespace

OptionsResult ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                                 std::string& error) {
    bool lengthGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--blocks" || arg == "--seconds" || arg == "--volume" || arg == "-o";
        if (takesValue && i + 1 >= argc) {
            error = arg + " needs a value";
            return OptionsResult::Bad;
        }
        if (arg == "-h" || arg == "--help") return OptionsResult::Help;
        if (arg == "--blocks" || arg == "--seconds") {
            if (lengthGiven) {
                error = "give one of --blocks and --seconds";
                return OptionsResult::Bad;
            }
            lengthGiven = true;
            const char* value = argv[++i];
            const bool ok = arg == "--blocks"
                                ? ParseWhole(value, 0, RenderOptions::kMaxBlocks, options.blocks)
                                : ParseSeconds(value, options.blocks);
            if (!ok) {
                error = arg + " " + value + ": not a length from 0 up to " +
                        std::to_string(RenderOptions::kMaxBlocks) + " blocks";
                return OptionsResult::Bad;
            }
        } else if (arg == "--volume") {
            int64_t volume = 0;
            if (!ParseWhole(argv[++i], 0, kMaxVolume, volume)) {
                error = std::string("--volume ") + argv[i] + ": not a volume 0..64";
                return OptionsResult::Bad;
            }
            options.volume = int(volume);
        } else if (arg == "-o") {
            options.output = argv[++i];
            if (options.output.empty()) {
                error = "-o needs a file name";
                return OptionsResult::Bad;
            }
        } else if (arg == "--raw") {
            options.raw = true;
        } else if (arg == "--scope") {
            options.scope = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return OptionsResult::Bad;
        } else if (!options.modulePath.empty()) {
            error = "more than one module";
            return OptionsResult::Bad;
        } else {
            options.modulePath = arg;
        }
    }
    if (options.modulePath.empty()) {
        error = "no module";
        return OptionsResult::Bad;
    }
    return OptionsResult::Render;
}

std::string DefaultOutputPath(const RenderOptions& options) {
    if (options.raw || options.scope) return "-";
    const std::string& path = options.modulePath;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1);
    return (hasExtension ? path.substr(0, dot) : path) + ".wav";
}
