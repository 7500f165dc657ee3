#pragma once
#include <SDL.h>
#include <cstdint>
#include <deque>
#include <string>

class Text8x8;

// What the status line tells of the playing tune.
struct StatusInfo {
    uint32_t elapsed = 0;  // seconds of the tune played
    uint32_t length = 0;   // seconds of one pass of it; 0: nothing plays
    int32_t volume = 0;    // master volume, 0..64
    bool hifi = false;     // it plays in hi-fi
    bool paused = false;   // it is paused
};

// The desktop's line of news in the 8×8 font, below the scroller on lines
// 232..239, where nothing else draws: the elapsed time and length, the volume,
// "HI-FI" and "PAUSED", for two seconds after anything changes or while kept on.
// Above it, over the scroller, the messages the user is told, each for five
// seconds, cut into lines of the screen's width on a black band.
class StatusLine {
public:
    static constexpr int32_t kShowFrames = 100;     // 2 s at 50 frames a second
    static constexpr int32_t kMessageFrames = 250;  // 5 s
    static constexpr int32_t kLine = 232;           // top line of the status line
    static constexpr size_t kColumns = 40;          // characters across the screen
    static constexpr size_t kMessageLines = 3;      // message lines at most, above the status line

    explicit StatusLine(Text8x8* text) : text(text) {}

    // Something changed: the line shows for the next kShowFrames frames.
    void Show() { framesLeft = kShowFrames; }
    // A message for the user, shown as stderr shows it (control bytes as \xNN),
    // with letters outside the font as their plain letters.
    void Say(const std::string& message);
    // Draws what shows in this frame and counts it; the status line also while
    // `keepOn`.
    void Draw(SDL_Surface* surface, const StatusInfo& info, bool keepOn);

    // The status line's text, e.g. "1:05/2:30 VOL 48 HI-FI PAUSED".
    static std::string Text(const StatusInfo& info);

private:
    // One line of a message on the screen.
    struct MessageLine {
        std::string text;      // at most kColumns characters of the font
        int32_t framesLeft;    // frames it still shows, 1..kMessageFrames
    };

    // Draws `line` on a black band with its top at `y`.
    void DrawBand(SDL_Surface* surface, const std::string& line, int32_t y);

    Text8x8* text;                     // the font; not owned
    int32_t framesLeft = 0;            // frames the status line still shows, 0..kShowFrames
    std::deque<MessageLine> messages;  // newest last, at most kMessageLines
};
