#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the player shows of the tune it plays.
struct TuneStatus {
    size_t number = 1;          // the tune's place in the order, 1..count
    size_t count = 1;           // tunes in the order
    std::string title;          // the tune's title, or its file's name when it has none; printable
    int layout = 0;             // a qw_layout
    uint64_t elapsedMs = 0;     // milliseconds played, counted across repeats
    uint64_t lengthMs = 0;      // milliseconds to the end; UINT64_MAX when it plays for ever
    uint64_t passMs = 0;        // milliseconds of one pass of the song
    unsigned position = 0;      // the song's position sounding, 0..positions - 1
    unsigned positions = 1;     // positions in the song, 1..65535
    unsigned row = 0;           // the row sounding, 0..15
    int volume = 0;             // the master volume, 0..64
    unsigned rate = 0;          // frames per second: 22050 exact, 44100 or 48000 hi-fi
    bool hifiNext = false;      // hi-fi from the next tune, whatever this one plays
    bool paused = false;
};

// The status line, redrawn in place, "> " playing or "|| " paused first:
//   > [1/2] Title | V.3 | 0:12/1:30 | pos 3/8 row 12 | vol 48 | exact 22050 Hz
std::string StatusText(const TuneStatus& status);

// The line printed once as each tune starts where there is no terminal:
//   [1/2] Title | V.3 | 1:30 | exact 22050 Hz
std::string StartText(const TuneStatus& status);

// `text` (UTF-8) cut to at most `columns` characters.
std::string FitColumns(const std::string& text, size_t columns);
