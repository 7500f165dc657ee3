/*
 * Converts between the tune text's words and the byte values of a tune, in both directions, so
 * that what the writer prints is read back to the same values. Note, effect, control and FX-type
 * spellings come from fixed name tables. ParseNamed falls back to a plain number when no name
 * matches, and the matching text functions print a number for any value the tables lack. The synth
 * lines are built once from file_layout::kSynthRecordFields by grouping neighbouring fields of the
 * same part. The reader looks them up by keyword and the writer walks them in order.
 */
#include "tools/tune/TuneSyntax.h"

#include <cstdio>

#include "library/WholeNumber.h"
#include "module/PeriodTable.h"

using file_layout::SynthRecordField;
using file_layout::SynthValue;

namespace {

// Tracker note spellings of the twelve semitones, C first.
const char* const kNoteNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};

// Short names for the sixteen effects, by number; "" where a digit is the only
// spelling (3 and 12 do nothing).
const char* const kEffectNames[16] = {"arp",  "vol",     "speed", "",   "up",    "down", "vib",  "jump",
                                      "slide", "autoarp", "trans", "fx", "",      "flip", "adsr", "legato"};

// Modulator control names, by value.
const char* const kControlNames[3] = {"off", "once", "loop"};

// FX type names, by value (type 5 acts as 3 and keeps its number).
const char* const kFxTypeNames[5] = {"off", "average", "invert", "back", "next"};

// Names are tried before numbers. Any number 0..255 is accepted, even one past the table: "7" as
// an FX type gives 7. A word that is neither a name nor such a number gives -1.
int ParseNamed(const std::string& word, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (word == names[i]) return i;
    int64_t value = 0;
    if (ReadWholeNumber(word, NumberSyntax::SignedOrHex, 0, 255, value) == NumberRead::Ok) return int(value);
    return -1;
}

// Builds the list of choices for messages: the three control names give "off, once, loop".
std::string Joined(const char* const* names, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(i == 0 ? "" : ", ") + names[i];
    return text;
}

// Both kinds are spelled by name, and Keyed uses this to spot a modulator line by its first field.
bool IsControl(const SynthRecordField& field) {
    return field.value == SynthValue::Control || field.value == SynthValue::FxType;
}

}  // namespace

bool TuneSyntax::ParseNote(const std::string& word, int8_t& note) {
    // Both spellings of an empty note read as 0, which NoteText writes back as "---".
    if (word == "---" || word == "...") {
        note = 0;
        return true;
    }
    // Octave digits stop at 6, so "C-7" falls through to the number reading below and fails there.
    // For "D#2", D# is semitone 3, so the note is kLowestNote + 24 + 3.
    if (word.size() == 3 && word[2] >= '0' && word[2] <= '6') {
        for (int semitone = 0; semitone < 12; ++semitone) {
            if (word.compare(0, 2, kNoteNames[semitone]) != 0) continue;
            note = int8_t(kLowestNote + 12 * (word[2] - '0') + semitone);
            return true;
        }
    }
    int64_t value = 0;
    // The range takes both the signed and the unsigned spelling of a byte: "200" and "-56" both
    // store -56 through the uint8_t cast.
    if (ReadWholeNumber(word, NumberSyntax::SignedOrHex, -128, 255, value) != NumberRead::Ok) return false;
    note = int8_t(uint8_t(value));
    return true;
}

std::string TuneSyntax::NoteText(int8_t note) {
    if (note == 0) return "---";
    // Bytes outside the named range print as signed numbers, which the number branch of ParseNote
    // reads back to the same byte.
    if (note < kLowestNote || note > kHighestNote) return std::to_string(note);
    int index = note - kLowestNote;
    return std::string(kNoteNames[index % 12]) + char('0' + index / 12);
}

int TuneSyntax::ParseEffect(const std::string& word) {
    // A lone hex digit is taken before the names, so "A" is effect 10 just as "trans" is.
    if (word.size() == 1 && HexDigitValue(word[0]) >= 0) return HexDigitValue(word[0]);
    for (int i = 0; i < 16; ++i)
        if (kEffectNames[i][0] != '\0' && word == kEffectNames[i]) return i;
    return -1;
}

// Only the low four bits count, so 0x1F writes 'F'.
char TuneSyntax::EffectDigit(uint8_t effect) { return "0123456789ABCDEF"[effect & 15]; }

int TuneSyntax::ParseControl(const std::string& word) { return ParseNamed(word, kControlNames, 3); }

std::string TuneSyntax::ControlText(uint8_t control) {
    // Values past the names print as numbers, which ParseNamed accepts back.
    return control < 3 ? kControlNames[control] : std::to_string(control);
}

int TuneSyntax::ParseFxType(const std::string& word) { return ParseNamed(word, kFxTypeNames, 5); }

std::string TuneSyntax::FxTypeText(uint8_t type) {
    return type < 5 ? kFxTypeNames[type] : std::to_string(type);
}

// The line's fields are never empty, so front() is the control field when the line belongs to a
// modulator.
bool SynthLine::Keyed() const { return IsControl(*fields.front()); }

bool SynthLine::HeldBy(file_layout::Layout layout) const {
    // Only the V2 layout can lack fields; every other layout holds every line.
    if (layout != file_layout::Layout::V2) return true;
    for (const SynthRecordField* field : fields)
        if (!field->InV2()) return false;
    return true;
}

const std::vector<SynthLine>& TuneSyntax::SynthLines() {
    // Built on the first call and kept after that; the language runs a static's initializer once,
    // even with several threads.
    static const std::vector<SynthLine> lines = [] {
        std::vector<SynthLine> grouped;
        for (const SynthRecordField& field : file_layout::kSynthRecordFields) {
            // Marker fields are left out of every line.
            if (field.value == SynthValue::Marker) continue;
            // A new line starts whenever the part changes, so lines keep the table's order. A part
            // that came back later, not next to its first fields, would give a second line with
            // the same keyword, and FindSynthLine finds only the first.
            if (grouped.empty() || grouped.back().keyword != field.part) grouped.push_back({field.part, {}});
            grouped.back().fields.push_back(&field);
        }
        return grouped;
    }();
    return lines;
}

const SynthLine* TuneSyntax::FindSynthLine(const std::string& keyword) {
    for (const SynthLine& line : SynthLines())
        if (line.keyword == keyword) return &line;
    return nullptr;
}

std::string TuneSyntax::SynthValueText(const SynthRecordField& field, uint16_t value) {
    if (field.value == SynthValue::Control) return ControlText(uint8_t(value));
    if (field.value == SynthValue::FxType) return FxTypeText(uint8_t(value));
    return std::to_string(value);
}

int TuneSyntax::ParseSynthControl(const SynthRecordField& field, const std::string& word) {
    // Any field whose value is not FxType is read with the control names.
    return field.value == SynthValue::FxType ? ParseFxType(word) : ParseControl(word);
}

std::string TuneSyntax::SynthControlNames(const SynthRecordField& field) {
    return field.value == SynthValue::FxType ? Joined(kFxTypeNames, 5) : Joined(kControlNames, 3);
}

bool TuneSyntax::ParseHexBytes(const std::string& word, std::string& bytes) {
    // An empty word or an odd count of digits is refused before anything is appended.
    if (word.empty() || word.size() % 2 != 0) return false;
    for (size_t i = 0; i < word.size(); i += 2) {
        // Bytes are appended to what `bytes` already holds. A bad pair found late leaves the
        // earlier pairs appended: "0aZZ" adds 0x0a and then returns false.
        int high = HexDigitValue(word[i]), low = HexDigitValue(word[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += char(high * 16 + low);
    }
    return true;
}

std::string TuneSyntax::Quote(const uint8_t* bytes, size_t count) {
    std::string text = "\"";
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = bytes[i];
        // A quote or a backslash gets a backslash before it, so that it cannot be taken as the
        // word's end or as an escape.
        if (b == '"' || b == '\\') {
            text += '\\';
            text += char(b);
        } else if (b >= 0x20 && b < 0x7f) {
            text += char(b);
        } else {
            // Five chars hold "\x", two hex digits and the NUL. Any other byte outside printable
            // ASCII, such as 0x0a, becomes \x0a.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", b);
            text += escape;
        }
    }
    return text + "\"";
}
