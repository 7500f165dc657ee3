/*
 * Builds and draws the bottom text bands: Text formats the tune's times and state, Say cuts user
 * messages into screen-wide lines queued in messages, and Draw, once per frame, counts down the
 * status line's framesLeft and each message line, drawing every band through DrawBand.
 */
#include "screen/StatusLine.h"

#include <cstdio>

#include "library/Printable.h"
#include "library/PlainLetters.h"
#include "screen/Text8x8.h"

namespace {
constexpr int32_t kRowHeight = 8;     // lines of a row of the font
constexpr int32_t kLeft = 0;          // column of the lines' first character
constexpr uint32_t kSecondsPerMinute = 60;
}  // namespace

std::string StatusLine::Text(const StatusInfo& info) {
    char line[64];  // room for the longest times and every word
    // Minutes are whole divisions by 60 and seconds the remainder, zero-padded: elapsed 65 and
    // length 150 give "1:05/2:30".
    std::snprintf(line, sizeof line, "%u:%02u/%u:%02u VOL %d%s%s", unsigned(info.elapsed / kSecondsPerMinute),
                  unsigned(info.elapsed % kSecondsPerMinute), unsigned(info.length / kSecondsPerMinute),
                  unsigned(info.length % kSecondsPerMinute), int(info.volume), info.hifi ? " HI-FI" : "",
                  info.paused ? " PAUSED" : "");
    return line;
}

void StatusLine::Say(const std::string& message) {
    const std::string shown = PlainLetters(Printable(message));
    // A 100-character message becomes lines of 40, 40 and 20; past kMessageLines the oldest line
    // is dropped, so a 130-character one keeps only its last three.
    for (size_t from = 0; from < shown.size(); from += kColumns) {
        messages.push_back(MessageLine{shown.substr(from, kColumns), kMessageFrames});
        if (messages.size() > kMessageLines) messages.pop_front();
    }
}

void StatusLine::DrawBand(SDL_Surface* surface, const std::string& line, int32_t y) {
    SDL_Rect band{0, Sint16(y), Uint16(surface->w), Uint16(kRowHeight)};
    // The font's black is transparent, so the band is cleared first or whatever lies beneath would
    // show through the text.
    SDL_FillRect(surface, &band, 0);
    text->DrawString(surface, line.c_str(), kLeft, y);
}

void StatusLine::Draw(SDL_Surface* surface, const StatusInfo& info, bool keepOn) {
    if (framesLeft > 0) --framesLeft;
    if (framesLeft > 0 || keepOn) DrawBand(surface, Text(info), kLine);
    // Messages stack upward from the status line, newest lowest: with three lines the first starts
    // at 208.
    int32_t y = kLine - kRowHeight * int32_t(messages.size());
    for (MessageLine& message : messages) {
        DrawBand(surface, message.text, y);
        y += kRowHeight;
        --message.framesLeft;
    }
    while (!messages.empty() && messages.front().framesLeft <= 0) messages.pop_front();
}
