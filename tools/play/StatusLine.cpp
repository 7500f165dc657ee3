/*
 * Formats a TuneStatus as text: StatusText for the line redrawn at a terminal, and StartText for
 * the plain line printed as each tune starts. Both build on Head for the tune's number, title and
 * layout, Clock for times and Mode for the rate. FitColumns cuts a finished line to the terminal's
 * width without splitting a UTF-8 character.
 */
#include "tools/play/StatusLine.h"

#include <cstdio>

#include "quadwave/quadwave.h"

namespace {

constexpr uint64_t kMsPerSecond = 1000;
constexpr uint64_t kSecondsPerMinute = 60;

// Minutes are not wrapped into hours, e.g. 3725000 ms gives "62:05".
std::string Clock(uint64_t ms) {
    const uint64_t seconds = ms / kMsPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu", (unsigned long long)(seconds / kSecondsPerMinute),
                  (unsigned long long)(seconds % kSecondsPerMinute));
    return text;
}

// Only 22050 Hz is called exact; any other rate is named hi-fi. The note in brackets appears only
// when the next tune's mode differs from this one's.
std::string Mode(const TuneStatus& status) {
    std::string mode = status.rate == QW_RATE_EXACT ? "exact" : "hi-fi";
    mode += " " + std::to_string(status.rate) + " Hz";
    const bool hifi = status.rate != QW_RATE_EXACT;
    if (status.hifiNext != hifi) mode += status.hifiNext ? " (hi-fi next)" : " (exact next)";
    return mode;
}

std::string Head(const TuneStatus& status) {
    return "[" + std::to_string(status.number) + "/" + std::to_string(status.count) + "] " + status.title + " | " +
           qw_layout_name(status.layout) + " | ";
}

}  // namespace

std::string StatusText(const TuneStatus& status) {
    // A tune that plays for ever shows the length of one pass, followed by "looping".
    const std::string length = status.lengthMs == UINT64_MAX ? Clock(status.passMs) + " looping" : Clock(status.lengthMs);
    std::string text = Head(status) + Clock(status.elapsedMs) + "/" + length + " | pos " +
                       std::to_string(status.position) + "/" + std::to_string(status.positions) + " row " +
                       std::to_string(status.row) + " | vol " + std::to_string(status.volume) + " | " + Mode(status);
    // Whether it plays comes first, where a narrow terminal does not cut it off.
    return (status.paused ? "|| " : "> ") + text;
}

std::string StartText(const TuneStatus& status) {
    const std::string length = status.lengthMs == UINT64_MAX ? Clock(status.passMs) + " looping" : Clock(status.lengthMs);
    return Head(status) + length + " | " + Mode(status);
}

// Counts code points by skipping continuation bytes, e.g. "héllo" cut to 2 columns gives "hé",
// which is three bytes. With 0 columns, any text gives an empty string.
std::string FitColumns(const std::string& text, size_t columns) {
    size_t characters = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        // A character starts at every byte but UTF-8's continuation bytes.
        if ((static_cast<unsigned char>(text[k]) & 0xc0) == 0x80) continue;
        // k is always the first byte of a character here, so a cut never splits one.
        if (characters == columns) return text.substr(0, k);
        ++characters;
    }
    return text;
}
