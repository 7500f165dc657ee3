/*
 * Checks the text of the player's status and start lines built from a TuneStatus, and that
 * FitColumns cuts by UTF-8 characters rather than bytes.
 */
#include "tools/play/StatusLine.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "quadwave/quadwave.h"

namespace {

// elapsedMs 72999 shows as 1:12, so time is truncated to whole seconds, and 125000 shows as 2:05.
TuneStatus Playing() {
    TuneStatus status;
    status.number = 2;
    status.count = 5;
    status.title = "Caf\xc3\xa9 tune";
    status.layout = QW_LAYOUT_V2;
    status.elapsedMs = 72999;
    status.lengthMs = 125000;
    status.passMs = 125000;
    status.position = 3;
    status.positions = 8;
    status.row = 12;
    status.volume = 48;
    status.rate = 22050;
    return status;
}

TEST(StatusLineTest, WhatItShows) {
    TuneStatus status = Playing();
    EXPECT_EQ(StatusText(status), "> [2/5] Caf\xc3\xa9 tune | V.2 | 1:12/2:05 | pos 3/8 row 12 | vol 48 | exact 22050 Hz");
    EXPECT_EQ(StartText(status), "[2/5] Caf\xc3\xa9 tune | V.2 | 2:05 | exact 22050 Hz");
    status.paused = true;
    status.hifiNext = true;
    // With lengthMs at UINT64_MAX the line shows passMs, 2:05, followed by looping.
    status.lengthMs = UINT64_MAX;
    status.layout = QW_LAYOUT_KVXA;
    EXPECT_EQ(StatusText(status),
              "|| [2/5] Caf\xc3\xa9 tune | KVXA | 1:12/2:05 looping | pos 3/8 row 12 | vol 48 | exact 22050 Hz (hi-fi next)");
    // The bracketed note names the other mode: at exact 22050, hifiNext adds "hi-fi next", while
    // at 44100 nothing is added until hifiNext turns false.
    status.rate = 44100;
    EXPECT_EQ(StartText(status), "[2/5] Caf\xc3\xa9 tune | KVXA | 2:05 looping | hi-fi 44100 Hz");
    status.hifiNext = false;
    EXPECT_EQ(StartText(status), "[2/5] Caf\xc3\xa9 tune | KVXA | 2:05 looping | hi-fi 44100 Hz (exact next)");
}

TEST(StatusLineTest, CutToTheColumnsByCharacters) {
    const std::string text = "ab\xc3\xa9" "cd";  // five characters, six bytes
    EXPECT_EQ(FitColumns(text, 0), "");
    EXPECT_EQ(FitColumns(text, 2), "ab");
    EXPECT_EQ(FitColumns(text, 3), "ab\xc3\xa9");
    EXPECT_EQ(FitColumns(text, 5), text);
    EXPECT_EQ(FitColumns(text, 80), text);
}

}  // namespace
