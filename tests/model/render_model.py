"""What quadwave-render writes for a tune, computed by the Python model: per block
the 1764 sound bytes and the 4 x 32 snapshot bytes after the block's last frame."""

import qw_module
from qw_player import Player


class Rendering:
    """Steps a tune block by block; `describe` tells the state between blocks."""

    def __init__(self, file_bytes, volume=50):
        self.module = qw_module.parse(file_bytes)
        self.player = Player(self.module) if self.module is not None else None
        if self.player is not None:
            self.player.mixer.master_volume = volume
        self.block = 0

    @property
    def refused(self):
        return self.module is None

    def next_block(self):
        """Mixes one block, then ticks; returns (sound bytes, snapshot bytes)."""
        mixer = self.player.mixer
        sound = mixer.mix_block()
        scope = mixer.scope()
        self.player.do_tick()
        self.block += 1
        return sound, scope

    def describe(self):
        p = self.player
        lines = ["position=%d row=%d tick=%d speed=%d jump=%d arp=%d vib=%d" % (
            p.position, p.row, p.tick, p.speed, p.jump_target, p.arpeggio_phase, p.vibrato_phase)]
        for v, (state, voice) in enumerate(zip(p.voices, p.mixer.voices)):
            lines.append("voice %d replay: %s" % (v, state.describe()))
            sample = "-" if voice.sample is None else "%d" % voice.sample
            lines.append(
                "voice %d mixer: sample@%s len=%d loop=%d+%d vol=%d side=%d pos=%d frac=%d div=%d "
                "playing=%d window=%s" % (
                    v, sample, voice.length, voice.loop_start, voice.loop_length, voice.volume,
                    voice.side, voice.position, voice.fraction, voice.divisor, voice.playing,
                    "-" if voice.window is None else "%d+%d %s" % (
                        voice.window_start, voice.window_length, bytes(voice.window).hex())))
        return "\n".join(lines)


def render(file_bytes, blocks, volume=50):
    """Returns (sound, scope) as whole byte strings, or None for a refused tune."""
    rendering = Rendering(file_bytes, volume)
    if rendering.refused:
        return None
    sound, scope = [], []
    for _ in range(blocks):
        s, c = rendering.next_block()
        sound.append(s)
        scope.append(c)
    return b"".join(sound), b"".join(scope)
