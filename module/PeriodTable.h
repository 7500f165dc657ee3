#pragma once
#include <cstdint>

// Amiga-style periods of the notes -35 … 48: note n has entry n + 35, note 1 (period
// 856) sounds at 4096 Hz. Note 0 (904) is only reached by an arpeggio from a negative
// note; a row note that becomes 0 counts as no note.
constexpr int kLowestNote = -35;
constexpr int kHighestNote = 48;
constexpr uint16_t kNotePeriods[kHighestNote - kLowestNote + 1] = {
    6848, 6464, 6080, 5760, 5440, 5120, 4832, 4576, 4320, 4064, 3840, 3616,  // -35 … -24
    3424, 3232, 3040, 2880, 2720, 2560, 2416, 2288, 2160, 2032, 1920, 1808,  // -23 … -12
    1712, 1616, 1520, 1440, 1360, 1280, 1208, 1144, 1080, 1016, 960,  904,   // -11 … 0
    856,  808,  760,  720,  680,  640,  604,  572,  540,  508,  480,  452,   // 1 … 12
    428,  404,  380,  360,  340,  320,  302,  286,  270,  254,  240,  226,   // 13 … 24
    214,  202,  190,  180,  170,  160,  151,  143,  135,  127,  120,  113,   // 25 … 36
    107,  101,  95,   90,   85,   80,   76,   72,   68,   64,   60,   57,    // 37 … 48
};

// Period offset of the vibrato for each of the 8 phases, before the voice's divisor.
constexpr int16_t kVibratoCurve[8] = {0, 64, 128, 64, 0, -64, -128, -64};
