#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "module/FileLayout.h"

// One line of a synth instrument in the tune text: the fields of the synth record
// that share a part (file_layout::kSynthRecordFields), in the table's order. A
// modulator's line, whose first field is its control, reads `PART CONTROL [KEY
// VALUE]…` with the other fields' names as keys; any other line `PART VALUE…`.
struct SynthLine {
    std::string keyword;                                       // the part: "wave", "adsr", ...
    std::vector<const file_layout::SynthRecordField*> fields;  // at least one

    // The fields after the first are KEY VALUE pairs.
    bool Keyed() const;
    // Every field of the line has a place in a record of `layout`.
    bool HeldBy(file_layout::Layout layout) const;
};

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

    // The lines of a synth instrument, in the order the writer gives them.
    static const std::vector<SynthLine>& SynthLines();
    // The line `keyword` opens; null for none.
    static const SynthLine* FindSynthLine(const std::string& keyword);
    // A synth record field's value as the text writes it: a control or FX type by
    // its name, anything else as a number.
    static std::string SynthValueText(const file_layout::SynthRecordField& field, uint16_t value);
    // The control (or FX type) `word` names for `field`, by name or number; -1 for neither.
    static int ParseSynthControl(const file_layout::SynthRecordField& field, const std::string& word);
    // The names ParseSynthControl knows for `field`: "off, once, loop".
    static std::string SynthControlNames(const file_layout::SynthRecordField& field);

    // Hex bytes, two digits each, any number of pairs in one word.
    static bool ParseHexBytes(const std::string& word, std::string& bytes);

    // `count` bytes as a quoted word that LineTokens reads back to the same bytes.
    static std::string Quote(const uint8_t* bytes, size_t count);
};
