"""The replay routine: rows, per-tick effects and the synth modulators, driving a
qw_mixer.Mixer."""

from qw_mixer import Mixer

PERIODS = [
    6848, 6464, 6080, 5760, 5440, 5120, 4832, 4576, 4320, 4064, 3840, 3616,
    3424, 3232, 3040, 2880, 2720, 2560, 2416, 2288, 2160, 2032, 1920, 1808,
    1712, 1616, 1520, 1440, 1360, 1280, 1208, 1144, 1080, 1016, 960, 904,
    856, 808, 760, 720, 680, 640, 604, 572, 540, 508, 480, 452,
    428, 404, 380, 360, 340, 320, 302, 286, 270, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
    107, 101, 95, 90, 85, 80, 76, 72, 68, 64, 60, 57,
]
LOWEST_NOTE = -35
VIBRATO = [0, 64, 128, 64, 0, -64, -128, -64]
CLOCK = 3506176   # 856 * 4096: note 1 sounds at 4096 Hz


def signed8(value):
    value &= 0xFF
    return value - 256 if value >= 128 else value


def period_of(note):
    index = note - LOWEST_NOTE
    return PERIODS[index] if 0 <= index < len(PERIODS) else 0


def frequency_of(period):
    return (CLOCK // period) & 0xFFFF if period else 0


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


class VoiceState:
    FIELDS = ("note instrument period effect param auto_slide auto_arpeggio vibrato volume "
              "adsr_index eg_index mod_index lfo_index adsr_counter eg_counter mod_counter "
              "lfo_counter fx_counter adsr_control lfo_control eg_control mod_control "
              "fx_control restart period_changed").split()

    def __init__(self):
        for name in self.FIELDS:
            setattr(self, name, 0)

    def describe(self):
        return " ".join("%s=%s" % (name, getattr(self, name)) for name in self.FIELDS)


def count_down(state, counter):
    """The modulators' counting rule: True when this tick is a step."""
    value = (getattr(state, counter) - 1) & 0xFF
    setattr(state, counter, value)
    return value == 0


def next_entry(state, index, control, length):
    """The table rule after a step."""
    value = (getattr(state, index) + 1) & 0xFFFF
    if value == length:
        value = 0
        if getattr(state, control) == 1:
            setattr(state, control, 0)
    setattr(state, index, value)


class Player:
    def __init__(self, module, stereo=True):
        self.module = module
        self.mixer = Mixer(module, 4, stereo)
        for v, pan in enumerate((-1, 1, 1, -1)):
            self.mixer.set_side(v, pan)
        self.row = 0
        self.position = 0
        self.jump_target = -1
        self.speed = 6
        self.tick = 0
        self.arpeggio_phase = 0
        self.vibrato_phase = 0
        self.voices = [VoiceState() for _ in range(4)]
        # Zero line until a synth note starts on the voice.
        self.waves = [[128] * 32 for _ in range(4)]

    # -- per tick -------------------------------------------------------------------

    def do_tick(self):
        self.tick_effects()
        self.tick = (self.tick + 1) & 0xFFFF
        if signed16(self.tick) < signed16(self.speed):
            return
        self.read_row()
        self.start_notes()
        self.row += 1
        self.tick = 0
        if self.row != 16:
            return
        self.row = 0
        if self.jump_target != -1:
            self.position = self.jump_target
            self.jump_target = -1
        else:
            self.position += 1
        if self.position >= self.module.song_length:
            self.position = 0

    def tick_effects(self):
        self.arpeggio_phase = (self.arpeggio_phase + 1) % 3
        self.vibrato_phase = (self.vibrato_phase + 1) % 8
        for v, state in enumerate(self.voices):
            if self.module.synth(state.instrument) is not None:
                self.process_synth(v)
            if state.vibrato:
                self.apply_vibrato(v)
            if state.auto_arpeggio:
                self.arpeggio(v, state.auto_arpeggio)
            elif state.effect == 0 and state.param:
                self.arpeggio(v, state.param)
            if state.auto_slide:
                state.period = (state.period + signed8(state.auto_slide)) & 0xFFFF
                self.mixer.set_frequency(v, frequency_of(state.period))

    def apply_vibrato(self, v):
        state = self.voices[v]
        if state.note == 0:
            return
        d = trunc_div(VIBRATO[self.vibrato_phase], state.vibrato)
        self.mixer.set_frequency(v, frequency_of((state.period + d) & 0xFFFF))

    def arpeggio(self, v, p):
        state = self.voices[v]
        offset = (0, p & 15, p >> 4)[self.arpeggio_phase]
        state.period = period_of(signed8(state.note + offset))
        self.mixer.set_frequency(v, frequency_of(state.period))

    # -- rows -----------------------------------------------------------------------

    def read_row(self):
        m = self.module
        for v, state in enumerate(self.voices):
            slot = m.positions + 16 * self.position + 4 * v
            track = m.track_number(self.position, v)
            instrument_transpose = m.memory[slot + 2]
            note_transpose = m.memory[slot + 3]
            note, info, param = m.row_bytes(track, self.row)
            instrument, effect = info >> 4, info & 15
            note = signed8(note)
            if note != 0 and note_transpose != 0 and not (effect == 10 and param & 0xF0):
                note = signed8(note + note_transpose)
            if instrument != 0 and instrument_transpose != 0 and not (effect == 10 and param & 0x0F):
                instrument = (instrument + instrument_transpose) & 0xFF
            state.restart = 0
            if note != 0:
                p = period_of(note)
                if instrument == 0:
                    instrument = state.instrument
                state.auto_slide = state.auto_arpeggio = state.vibrato = 0
                if effect not in (13, 14, 15):
                    state.restart = 1
                    self.mixer.stop_voice(v)
                    state.adsr_index = state.eg_index = state.mod_index = state.lfo_index = 0
                    state.adsr_counter = 1
            state.period_changed = 0
            if note != 0:
                state.note = note
                state.instrument = instrument
                state.period_changed = 1
                state.period = p
                inst = m.instrument(instrument)
                state.volume = inst.volume & 0xFF if inst is not None else 0
            state.effect, state.param = effect, param
            self.apply_effect(v, state, effect, param)

    def apply_effect(self, v, state, effect, param):
        if effect == 1:
            state.volume = param
            self.mixer.set_volume(v, param)
        elif effect == 2:
            self.speed = param
        elif effect in (4, 5):
            state.period = (state.period + (param if effect == 5 else -param)) & 0xFFFF
            self.mixer.set_frequency(v, frequency_of(state.period))
        elif effect == 6:
            state.vibrato, state.auto_slide, state.auto_arpeggio = param, 0, 0
        elif effect == 7:
            self.jump_target = param
        elif effect == 8:
            state.auto_slide, state.auto_arpeggio, state.vibrato = param, 0, 0
        elif effect == 9:
            state.auto_arpeggio, state.vibrato, state.auto_slide = param, 0, 0
        elif effect == 11:
            state.fx_control = param
        elif effect in (13, 14, 15):
            if effect == 13:
                state.fx_control ^= 1
            if effect in (13, 14):
                state.adsr_index = 0
                state.adsr_counter = 1
                if state.adsr_control == 0:
                    state.adsr_control = 1
            state.auto_arpeggio = param

    def start_notes(self):
        m = self.module
        for v, state in enumerate(self.voices):
            if state.restart:
                i = state.instrument
                w = state.volume
                synth = m.synth(i)
                if synth is not None:
                    self.waves[v][:] = [m.memory[synth.waveform + k] for k in range(32)]
                    state.eg_counter = (synth.eg_delay + 1) & 0xFF
                    state.mod_counter = (synth.mod_delay + 1) & 0xFF
                    state.lfo_counter = (synth.lfo_delay + 1) & 0xFF
                    state.fx_counter = (synth.fx_delay + 1) & 0xFF
                    state.adsr_control = synth.adsr_control
                    state.lfo_control = synth.lfo_control
                    state.eg_control = synth.eg_control
                    state.fx_control = synth.fx_control
                    state.mod_control = synth.mod_control
                    state.adsr_counter = synth.adsr_speed
                    if state.adsr_control:
                        w = (m.table_byte(synth.adsr_table, 0) * state.volume) >> 8
                self.mixer.start_note(v, i, frequency_of(state.period), w)
            if state.period != 0 and state.period_changed:
                self.mixer.set_frequency(v, frequency_of(state.period))
                state.period_changed = 0

    # -- synth modulators -----------------------------------------------------------

    def process_synth(self, v):
        m = self.module
        state = self.voices[v]
        inst = m.synth(state.instrument)
        wave = self.waves[v]
        changed = False
        if state.adsr_control and count_down(state, "adsr_counter"):
            state.adsr_counter = inst.adsr_speed
            entry = m.table_byte(inst.adsr_table, state.adsr_index)
            self.mixer.set_volume(v, (entry * state.volume) >> 8)
            next_entry(state, "adsr_index", "adsr_control", inst.adsr_length)
        if state.lfo_control and count_down(state, "lfo_counter"):
            state.lfo_counter = inst.lfo_speed
            depth = inst.lfo_depth or 1
            d = trunc_div(m.table_byte(inst.lfo_table, state.lfo_index) - 128, depth)
            self.mixer.set_frequency(v, frequency_of((state.period + d) & 0xFFFF))
            next_entry(state, "lfo_index", "lfo_control", inst.lfo_length)
        if state.eg_control and count_down(state, "eg_counter"):
            state.eg_counter = inst.eg_speed
            n = m.table_byte(inst.eg_table, state.eg_index) >> 3
            wave[:] = [m.memory[inst.waveform + k] for k in range(32)]
            for k in range(n):
                wave[k] = 255 - wave[k]
            changed = True
            next_entry(state, "eg_index", "eg_control", inst.eg_length)
        if state.fx_control and count_down(state, "fx_counter"):
            state.fx_counter = 1
            fx = state.fx_control
            if fx == 1:
                for k in range(1, 31):
                    wave[k] = (wave[k - 1] + wave[k + 1]) >> 1
                state.fx_counter = inst.fx_speed
            elif fx == 2:
                self.morph(wave, inst.wave_table, inst.fx_speed, True)
            elif fx in (3, 5):
                self.morph(wave, inst.wave_table, inst.fx_speed, False)
            elif fx == 4:
                self.morph(wave, (inst.wave_table + 1) & 0xFF, inst.fx_speed, False)
            changed = True
        if state.mod_control and count_down(state, "mod_counter"):
            state.mod_counter = inst.mod_speed
            wave[31] = m.table_byte(inst.mod_table, state.mod_index)
            changed = True
            next_entry(state, "mod_index", "mod_control", inst.mod_length)
        if changed:
            self.mixer.set_window(v, wave, 0, 32)

    def morph(self, wave, table, step, inverted):
        m = self.module
        for k in range(32):
            target = m.table_byte(table, k)
            if inverted:
                target = 255 - target
            wave[k] = (wave[k] - step if wave[k] >= target else wave[k] + step) & 0xFF


def signed16(value):
    value &= 0xFFFF
    return value - 65536 if value >= 32768 else value
