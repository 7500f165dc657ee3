/*
 * Builds the tune text of a Tune as one string: title and layout, the positions, then each table,
 * each instrument that is not empty and each track that holds any row, with every block after a
 * blank line. Samples and tables write their bytes as "data" lines of hex. Synths write one line
 * for each SynthLine the layout holds, spelled by TuneSyntax so that the reader parses the same
 * values back.
 */
#include "tools/tune/TuneWriter.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tools/tune/TuneSyntax.h"

namespace {

constexpr size_t kBytesPerDataLine = 32;

void WriteData(std::ostream& out, const int8_t* bytes, size_t count) {
    // Each line holds up to 32 bytes, so 70 bytes give lines of 32, 32 and 6 bytes; no bytes give
    // no line.
    for (size_t i = 0; i < count; i += kBytesPerDataLine) {
        out << "  data";
        for (size_t k = i; k < std::min(count, i + kBytesPerDataLine); ++k) {
            char hex[4];
            // The uint8_t cast prints -1 as ff rather than as a sign-extended value.
            std::snprintf(hex, sizeof hex, " %02x", uint8_t(bytes[k]));
            out << hex;
        }
        out << '\n';
    }
}

// The bytes up to the last non-zero one, quoted.
std::string QuoteTrimmed(const uint8_t* bytes, size_t count) {
    while (count > 0 && bytes[count - 1] == 0) --count;
    return TuneSyntax::Quote(bytes, count);
}

void WriteSample(std::ostream& out, int n, const TuneInstrument& sample) {
    const Instrument& s = sample.fields;
    out << "sample " << n << '\n';
    out << "  name " << QuoteTrimmed(s.name, sizeof s.name) << '\n';
    out << "  volume " << s.volume << '\n';
    out << "  loop " << s.loopStart << ' ' << s.loopLength << '\n';
    WriteData(out, sample.sampleData.data(), sample.sampleData.size());
}

void WriteSynth(std::ostream& out, int n, const TuneInstrument& synth, TuneLayout layout) {
    out << "synth " << n << '\n';
    for (const SynthLine& line : TuneSyntax::SynthLines()) {
        // Lines with fields that a V2 record lacks are skipped for that layout.
        if (!line.HeldBy(layout)) continue;
        out << "  " << line.keyword;
        for (size_t i = 0; i < line.fields.size(); ++i) {
            const file_layout::SynthRecordField& field = *line.fields[i];
            out << ' ';
            // On a modulator line, every field after the control is preceded by its name as the
            // key.
            if (i > 0 && line.Keyed()) out << field.name << ' ';
            out << TuneSyntax::SynthValueText(field, field.field.Get(synth.fields));
        }
        out << '\n';
    }
    // The unused bytes are written only when any of them is non-zero, so a zeroed block gives no
    // line.
    if (std::any_of(synth.v2Unused.begin(), synth.v2Unused.end(), [](uint8_t b) { return b != 0; })) {
        out << "  unused";
        for (uint8_t b : synth.v2Unused) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", b);
            out << hex;
        }
        out << '\n';
    }
}

void WriteTrack(std::ostream& out, size_t number, const TuneTrack& track) {
    out << "track " << number << '\n';
    for (const TuneRow& row : track) {
        char text[32];
        // Fixed widths keep the columns aligned. A C-3 note with instrument 1, effect 12 and
        // parameter 0x40 gives "  C-3  1 C 40".
        std::snprintf(text, sizeof text, "  %3s %2d %c %02X\n", TuneSyntax::NoteText(row.note).c_str(),
                      row.instrument, TuneSyntax::EffectDigit(row.effect), row.parameter);
        out << text;
    }
}

}  // namespace

std::string TuneWriter::Write(const Tune& tune) {
    std::ostringstream out;
    static const char* const kLayoutNames[] = {"kvxa", "v2", "v3"};  // by TuneLayout
    out << "title " << QuoteTrimmed(tune.title.data(), tune.title.size()) << '\n';
    out << "layout " << kLayoutNames[int(tune.layout)] << '\n';
    if (tune.trailingBytes > 0)
        out << "# the file had " << tune.trailingBytes << " bytes after the sample data, which are left out\n";

    out << '\n';
    for (const TunePosition& position : tune.positions) {
        out << "position";
        for (size_t v = 0; v < file_layout::kVoices; ++v) {
            const TuneSlot& slot = position[v];
            // The int casts make the transposes print as numbers rather than as characters. A slot
            // playing track 2 with note transpose -12 writes "2 -12 0".
            out << (v == 0 ? " " : " | ") << slot.track << ' ' << int(slot.noteTranspose) << ' '
                << int(slot.instrumentTranspose);
        }
        out << '\n';
    }
    for (size_t t = 0; t < tune.tables.size(); ++t) {
        // Tables are numbered from 0, while instruments and tracks (t + 1) are numbered from 1.
        out << "\ntable " << t << '\n';
        WriteData(out, tune.tables[t].data(), tune.tables[t].size());
    }
    for (int n = 1; n <= int(file_layout::kInstruments); ++n) {
        const TuneInstrument& instrument = tune.instruments[n - 1];
        // Empty instruments get no block, and any kind other than Sample is written as a synth.
        if (instrument.kind == TuneInstrument::Kind::Empty) continue;
        out << '\n';
        if (instrument.kind == TuneInstrument::Kind::Sample) WriteSample(out, n, instrument);
        else WriteSynth(out, n, instrument, tune.layout);
    }
    // Empty tracks need no lines: every track up to the highest the song plays is stored.
    for (size_t t = 0; t < tune.tracks.size(); ++t) {
        const TuneTrack& track = tune.tracks[t];
        // A track is left out only when each of its rows is zero in all four columns.
        bool empty = std::all_of(track.begin(), track.end(), [](const TuneRow& r) {
            return r.note == 0 && r.instrument == 0 && r.effect == 0 && r.parameter == 0;
        });
        if (empty) continue;
        out << '\n';
        WriteTrack(out, t + 1, track);
    }
    return out.str();
}
