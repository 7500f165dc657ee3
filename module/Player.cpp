/*
 * Plays a parsed tune tick by tick through a mixer. Each RenderBlock mixes one block and then
 * advances one tick. Every tick runs the per-voice effects. Every `speed` ticks, ReadRow decodes
 * one row for each voice (transposes, new notes, effect commands) and StartNotes starts the voices
 * it marked for restart. After the last row, the position advances or jumps, wrapping to 0. Notes
 * become periods through the period table and periods become frequencies.
 */
#include "module/Player.h"

#include "module/FileLayout.h"
#include "module/Module.h"
#include "module/PeriodTable.h"

using namespace file_layout;

namespace {

constexpr uint32_t kPeriodHz = 3506176;  // 856 × 4096: period 856 sounds at 4096 Hz

// A position slot naming track 0 plays this: a track of 16 rows without notes.
constexpr uint8_t kEmptyRow[kRowBytes] = {0, 0, 0};

enum Effect : uint8_t {
    kArpeggio = 0,
    kSetVolume = 1,
    kSetSpeed = 2,
    kPitchUp = 4,
    kPitchDown = 5,
    kVibrato = 6,
    kJump = 7,
    kAutoSlide = 8,
    kAutoArpeggio = 9,
    kTransposeControl = 10,
    kSetFx = 11,
    kFlipFxRestartAdsr = 13,
    kRestartAdsr = 14,
    kKeepVoice = 15,
};

// Instruments are 1-based. 0 means none, and values above 15, such as those produced by an
// instrument transpose, match no slot.
bool IsInstrumentNumber(uint8_t i) { return i >= 1 && i <= kInstruments; }

}  // namespace

Player::Player(const Module* module, bool stereo) : module(module), mixer(module), stereo(stereo) {
    // Effects 13 to 15 can bring a synth instrument to a voice that never started
    // one; it then reshapes and shows silence rather than stale bytes.
    for (auto& wave : waves) {
        for (uint8_t& b : wave) b = 128;
    }
}

int Player::Init() {
    // A mixer failure (2) is checked before an unparsed module (1), so it wins when both hold.
    if (!mixer.Init(kVoices, stereo)) return 2;
    // Voices 0 and 3 go to one side, and voices 1 and 2 to the other.
    mixer.SetSide(0, -1);
    mixer.SetSide(1, +1);
    mixer.SetSide(2, +1);
    mixer.SetSide(3, -1);
    return module->Parsed() ? 0 : 1;
}

bool Player::RenderBlock() {
    // The block is mixed with the settings of the previous tick. The tick then changes them for
    // the next block.
    mixer.MixBlock();
    return TickLoops();
}

bool Player::TickLoops() {
    const int32_t before = position;
    const bool lastRow = row == kRows - 1;
    Tick();
    // True when the last row of a position was just read and the new position is not after the old
    // one. On position 7, a jump to 2 gives true; a plain advance to 8 gives false.
    return lastRow && row == 0 && position <= before;
}

void Player::Tick() {
    TickEffects();
    // The counter is raised before the compare. With speed 6, a row is read every sixth tick;
    // speed 0 or 1 reads a row every tick.
    tick = static_cast<int16_t>(tick + 1);
    if (tick < speed) return;
    // ReadRow marks the voices to restart, and StartNotes must follow it in the same tick to start
    // them.
    ReadRow();
    StartNotes();
    ++row;
    tick = 0;
    if (row != kRows) return;
    row = 0;
    // A jump set anywhere in the position takes effect only once its last row is done. -1 means no
    // jump is pending.
    if (jumpTarget != -1) {
        position = jumpTarget;
        jumpTarget = -1;
    } else {
        ++position;
    }
    // A jump beyond the song restarts it, as running off its end does.
    if (position >= module->songLength) position = 0;
}

void Player::TickEffects() {
    // Both phases are shared by all voices. Arpeggio cycles 0, 1, 2 and vibrato cycles 0 to 7.
    if (++arpeggioPhase == 3) arpeggioPhase = 0;
    vibratoPhase = (vibratoPhase + 1) % 8;
    for (int v = 0; v < kVoices; ++v) {
        const VoiceState& s = voices[v];
        if (IsInstrumentNumber(s.instrument) && module->instruments[s.instrument - 1].isSynth) {
            ProcessSynth(v);
        }
        if (s.vibrato != 0) Vibrato(v);
        // An automatic arpeggio takes precedence over a row's effect-0 arpeggio, and a parameter
        // of 0 means none.
        if (s.autoArpeggio != 0) {
            Arpeggio(v, s.autoArpeggio);
        } else if (s.effect == kArpeggio && s.param != 0) {
            Arpeggio(v, s.param);
        }
        if (s.autoSlide != 0) Slide(v, s.autoSlide);
    }
}

void Player::Vibrato(int v) {
    const VoiceState& s = voices[v];
    // A note of 0 means no note has sounded on this voice.
    if (s.note == 0) return;
    // The caller ensures the divisor is nonzero. With a parameter of 2 at phase 2, the swing is
    // 128 / 2 = 64. s.period is left unchanged, so the vibrato stays centred on it.
    const int swing = kVibratoCurve[vibratoPhase] / s.vibrato;
    mixer.SetFrequency(v, Frequency(static_cast<uint16_t>(s.period + swing)));
}

void Player::Arpeggio(int v, uint8_t param) {
    VoiceState& s = voices[v];
    uint8_t offset = 0;
    // Phase 0 plays the note itself, phase 1 adds the low nibble and phase 2 the high nibble: 0x47
    // gives offsets 0, 7 and 4.
    if (arpeggioPhase == 1) {
        offset = param & 15;
    } else if (arpeggioPhase == 2) {
        offset = param >> 4;
    }
    // s.period is rewritten here. A sum outside the table gives period 0 and frequency 0.
    s.period = Period(static_cast<int8_t>(s.note + offset));
    mixer.SetFrequency(v, Frequency(s.period));
}

void Player::Slide(int v, uint8_t amount) {
    VoiceState& s = voices[v];
    // The amount is signed. 0xFE lowers the period by 2 each tick, raising the pitch; 0x02 raises
    // the period by 2.
    s.period = static_cast<uint16_t>(s.period + static_cast<int8_t>(amount));
    mixer.SetFrequency(v, Frequency(s.period));
}

void Player::ReadRow() {
    const uint16_t pos = static_cast<uint16_t>(position);
    for (int v = 0; v < kVoices; ++v) {
        VoiceState& s = voices[v];
        const uint8_t* slot = module->positions + SlotAt(pos, v);
        const uint16_t track = module->GetTrack(pos, v);
        // Track 0 reads the shared empty row, so no file bytes are read for it.
        const TrackRow read = file_layout::ReadRow(track == 0 ? kEmptyRow : module->tracks + RowAt(track, row));
        const uint8_t instrumentTranspose = slot[kSlotInstrumentTransposeOffset];
        const uint8_t noteTranspose = slot[kSlotNoteTransposeOffset];

        int8_t note = read.note;
        uint8_t instrument = read.instrument;
        const uint8_t effect = read.effect;
        const uint8_t param = read.parameter;
        const bool transposeControl = effect == kTransposeControl;

        // Effect 10 blocks transposes. A nonzero high nibble blocks the note transpose and a
        // nonzero low nibble blocks the instrument transpose. The note sum wraps as int8, so note
        // 5 with transpose 0xFE gives 3.
        if (note != 0 && noteTranspose != 0 && !(transposeControl && (param & 0xF0) != 0)) {
            note = static_cast<int8_t>(note + noteTranspose);
        }
        if (instrument != 0 && instrumentTranspose != 0 &&
            !(transposeControl && (param & 0x0F) != 0)) {
            instrument = static_cast<uint8_t>(instrument + instrumentTranspose);
        }

        // Effects 13 to 15 glide to the new note on the sounding voice.
        const bool keepsVoice =
            effect == kFlipFxRestartAdsr || effect == kRestartAdsr || effect == kKeepVoice;
        s.restart = false;
        uint16_t period = 0;
        if (note != 0) {
            period = Period(note);
            // A note without an instrument reuses the voice's current instrument.
            if (instrument == 0) instrument = s.instrument;
            // A new note cancels automatic slide, arpeggio and vibrato. The effect switch below
            // may set one of them again.
            s.autoSlide = 0;
            s.autoArpeggio = 0;
            s.vibrato = 0;
            if (!keepsVoice) {
                s.restart = true;
                mixer.StopVoice(v);
                // The table positions are reset so a restarted synth reads its tables from the
                // start.
                s.adsrIndex = s.egIndex = s.modIndex = s.lfoIndex = 0;
                s.adsrCounter = 1;
            }
        }
        s.periodChanged = false;
        if (note != 0) {
            s.note = note;
            s.instrument = instrument;
            s.periodChanged = true;
            s.period = period;
            // The instrument's volume is taken even for a note that does not restart. A number out
            // of range gives volume 0.
            s.volume = IsInstrumentNumber(instrument)
                           ? static_cast<uint8_t>(module->instruments[instrument - 1].volume)
                           : 0;
        }
        s.effect = effect;
        s.param = param;

        switch (effect) {
            case kSetVolume:
                s.volume = param;
                mixer.SetVolume(v, param);
                break;
            case kSetSpeed:
                speed = param;
                break;
            case kPitchUp:
                // This is a one-time change when the row is read. It does not repeat on later
                // ticks, unlike effect 8.
                s.period = static_cast<uint16_t>(s.period - param);
                mixer.SetFrequency(v, Frequency(s.period));
                break;
            case kPitchDown:
                s.period = static_cast<uint16_t>(s.period + param);
                mixer.SetFrequency(v, Frequency(s.period));
                break;
            case kVibrato:
                s.vibrato = param;
                s.autoSlide = 0;
                s.autoArpeggio = 0;
                break;
            case kJump:
                // It is applied after this position's last row; see Tick.
                jumpTarget = param;
                break;
            case kAutoSlide:
                s.autoSlide = param;
                s.autoArpeggio = 0;
                s.vibrato = 0;
                break;
            case kAutoArpeggio:
                s.autoArpeggio = param;
                s.vibrato = 0;
                s.autoSlide = 0;
                break;
            case kSetFx:
                s.fxControl = param;
                break;
            case kFlipFxRestartAdsr:
                // Flips bit 0 of the voice's FX control, then continues into the ADSR restart and
                // the automatic arpeggio.
                s.fxControl ^= 1;
                [[fallthrough]];
            case kRestartAdsr:
                s.adsrIndex = 0;
                s.adsrCounter = 1;
                // An ADSR that was off is set to one pass; one that repeats keeps repeating.
                if (s.adsrControl == 0) s.adsrControl = 1;
                [[fallthrough]];
            case kKeepVoice:
                // All three keep-voice effects end by using the parameter as an automatic
                // arpeggio; 0 turns it off.
                s.autoArpeggio = param;
                break;
            default:  // 0 plays in TickEffects; 3, 10 and 12 do nothing here
                break;
        }
    }
}

void Player::StartNotes() {
    for (int v = 0; v < kVoices; ++v) {
        VoiceState& s = voices[v];
        if (s.restart) {
            const uint8_t i = s.instrument;
            int startVolume = s.volume;
            if (IsInstrumentNumber(i) && module->instruments[i - 1].isSynth) {
                const Instrument& synth = module->instruments[i - 1];
                CopyWaveform(v, synth);
                // Each counter starts one above its delay, so delay 3 stores 4. A delay of 255
                // wraps to 0.
                s.egCounter = static_cast<uint8_t>(synth.egDelay + 1);
                s.modCounter = static_cast<uint8_t>(synth.modDelay + 1);
                s.lfoCounter = static_cast<uint8_t>(synth.lfoDelay + 1);
                s.fxCounter = static_cast<uint8_t>(synth.fxDelay + 1);
                s.adsrControl = synth.adsrControl;
                s.lfoControl = synth.lfoControl;
                s.egControl = synth.egControl;
                s.fxControl = synth.fxControl;
                s.modControl = synth.modControl;
                // This replaces the 1 set in ReadRow with the instrument's ADSR speed.
                s.adsrCounter = synth.adsrSpeed;
                if (s.adsrControl != 0) {
                    // The start volume is scaled by the first ADSR table byte, where 128 is zero.
                    // Byte 192 with volume 64 gives 192·64 >> 8 = 48.
                    startVolume = (module->SynthByte(kSynthTableBytes * synth.adsrTable) * s.volume) >> 8;
                }
            }
            mixer.StartNote(v, i, Frequency(s.period), startVolume);
        }
        // A note read with effect 13 to 15 does not restart but is still retuned here. Period 0 is
        // skipped.
        if (s.period != 0 && s.periodChanged) {
            mixer.SetFrequency(v, Frequency(s.period));
            s.periodChanged = false;
        }
    }
}

uint16_t Player::Period(int8_t note) {
    // Out-of-range notes give 0. Note 1 maps to entry 36, which holds 856.
    if (note < kLowestNote || note > kHighestNote) return 0;
    return kNotePeriods[note - kLowestNote];
}

// Example: period 428 gives 3506176 / 428 = 8192 Hz, one octave above note 1.
uint16_t Player::Frequency(uint16_t period) {
    if (period == 0) return 0;
    // Periods below 54 exceed 65535 Hz and wrap, as the 16-bit original did.
    return static_cast<uint16_t>(kPeriodHz / period);
}
