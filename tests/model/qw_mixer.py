"""The four-voice mixer: 441-frame stereo blocks of 16-bit samples and the
32-byte per-voice snapshots."""

FRAMES = 441             # frames per block
PHASE_STEP = 8192        # phase added per output frame
PHASE_RATE = 180633600   # 22050 frames per second * PHASE_STEP


class Voice:
    def __init__(self):
        self.sample = None        # offset of the note's data in module memory, or None
        self.window = None        # list of bytes laid over the sample (a Player waveform), or None
        self.window_start = 0     # first position covered by the window
        self.window_length = 0    # positions covered; 0 means none
        self.length = 0           # bytes
        self.loop_start = 0       # bytes
        self.loop_length = 0      # bytes; 2 or less means no loop
        self.volume = 0           # 0..64, master volume applied
        self.side = 1             # 1 left, 0 right
        self.position = 0         # 0..65535
        self.playing = False
        self.fraction = 0         # phase accumulator
        self.divisor = 0          # PHASE_RATE / frequency

    def window_covers(self):
        return (self.window_length != 0 and self.window is not None
                and self.window_start <= self.position < self.window_start + self.window_length)


def divisor_for(frequency):
    return PHASE_RATE // frequency if frequency > 0 else PHASE_RATE


class Mixer:
    def __init__(self, module, voice_count=4, stereo=True):
        self.module = module
        self.master_volume = 50
        self.stereo = stereo
        self.voices = [Voice() for _ in range(voice_count)]

    def _voice(self, v):
        return self.voices[v] if 0 <= v < len(self.voices) else None

    def stop_voice(self, v):
        self.voices[v].playing = False

    def set_frequency(self, v, frequency):
        self.voices[v].divisor = divisor_for(frequency)

    def set_volume(self, v, volume):
        self.voices[v].volume = (self.master_volume * min(volume, 64)) >> 6

    def set_window(self, v, data, start, length):
        voice = self.voices[v]
        voice.window, voice.window_start, voice.window_length = data, start, length

    def set_side(self, v, pan):
        self.voices[v].side = 1 if pan < 0 or not self.stereo else 0

    def start_note(self, v, instrument, frequency, volume):
        voice = self._voice(v)
        inst = self.module.instrument(instrument)
        if voice is None or inst is None:
            return False
        if inst.is_synth:
            voice.sample, voice.length = inst.waveform, inst.wave_length
            voice.loop_start, voice.loop_length = 0, inst.wave_length
        else:
            voice.sample, voice.length = inst.data, inst.length
            voice.loop_start, voice.loop_length = inst.loop_start, inst.loop_length
        voice.position = 0
        voice.fraction = 0
        voice.window, voice.window_start, voice.window_length = None, 0, 0
        voice.volume = (self.master_volume * min(volume, 64)) >> 6
        voice.divisor = divisor_for(frequency)
        voice.playing = True
        return True

    def _mix_voice(self, voice, out, channel):
        """Adds one block of a voice's signed bytes into out[channel::2]."""
        memory = self.module.memory
        sample = voice.sample
        window = voice.window if voice.window_length != 0 else None
        w_start = voice.window_start
        w_end = w_start + voice.window_length
        length, loop_start, loop_length = voice.length, voice.loop_start, voice.loop_length
        loop_end = loop_start + loop_length
        loops = loop_length > 2
        volume, divisor = voice.volume, voice.divisor
        position, fraction = voice.position, voice.fraction
        index = channel
        for _ in range(FRAMES):
            if window is not None and w_start <= position < w_end:
                s = window[position - w_start]
            elif not loops and position >= length:
                s = 128
            else:
                s = memory[sample + position]
            out[index] += ((((volume * (s - 128)) >> 6) + 128) & 0xFF) - 128
            index += 2
            fraction += PHASE_STEP
            while fraction >= divisor:
                fraction -= divisor
                position = (position + 1) & 0xFFFF
                if loops:
                    if position >= loop_end:
                        position = loop_start
                elif position >= length:
                    voice.playing = False
            if not voice.playing:
                # A stopped voice neither sounds nor advances for the rest of the block.
                break
        voice.position, voice.fraction = position, fraction

    def mix_block(self):
        """Returns the block's 1764 bytes: left then right, signed 16-bit little-endian."""
        out = [0] * (2 * FRAMES)
        for voice in self.voices:
            if voice.playing and voice.sample is not None:
                self._mix_voice(voice, out, 0 if voice.side == 1 else 1)
        block = bytearray(4 * FRAMES)
        for i, value in enumerate(out):
            value = (value * 128) & 0xFFFF
            block[2 * i] = value & 0xFF
            block[2 * i + 1] = value >> 8
        return bytes(block)

    def snapshot(self, voice):
        if voice.window_covers():
            source = voice.window[:32]
        elif voice.sample is None:
            return bytes([128] * 32)
        else:
            start = voice.sample + (voice.position if voice.length > 128 else 0)
            source = self.module.memory[start:start + 32]
        return bytes((((voice.volume * (b - 128)) >> 6) + 128) & 0xFF for b in source)

    def scope(self):
        return b"".join(self.snapshot(voice) for voice in self.voices)
