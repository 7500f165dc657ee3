#pragma once
#include <cstdint>
#include <string>

// The spellings the tune text shares between reading and writing: note names,
// effect names, modulator controls and quoted bytes. Its numbers are read as
// NumberSyntax::SignedOrHex (library/WholeNumber.h): decimal with an optional sign,
// or hex after "0x" or "$".
class TuneSyntax {
public:
    // "C-3" is note 1 (period 856), so "C-0" … "B-6" are the period table's notes
    // -35 … 48; "---" and "..." are no note; any other note byte is a signed number.
    static bool ParseNote(const std::string& word, int8_t& note);
    static std::string NoteText(int8_t note);

    // A hex digit 0..F or a name such as "vol" or "speed"; -1 when neither.
    static int ParseEffect(const std::string& word);
    static char EffectDigit(uint8_t effect);

    // ADSR, LFO, EG and MOD controls: "off" 0, "once" 1, "loop" 2, or a number.
    static int ParseControl(const std::string& word);
    static std::string ControlText(uint8_t control);
    // FX types: "off", "average", "invert", "back", "next", or a number.
    static int ParseFxType(const std::string& word);
    static std::string FxTypeText(uint8_t type);

    // Hex bytes, two digits each, any number of pairs in one word.
    static bool ParseHexBytes(const std::string& word, std::string& bytes);

    // `count` bytes as a quoted word that LineTokens reads back to the same bytes.
    static std::string Quote(const uint8_t* bytes, size_t count);
};
