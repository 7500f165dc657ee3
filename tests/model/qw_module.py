"""Loading of a module file: layout upgrade, sign conversion, area offsets and
the 15 instrument records, kept as offsets into one byte image.

Every pointer of the C++ Module becomes an offset into `memory`, the converted
file followed by a long run of 128 bytes: a table, waveform or sample read that
runs past the file's bytes then reads the zero line, as the player does.
"""

# Enough zero-line bytes after the file that no read can pass them: a table
# number of 255 with a 16-bit entry index, or a 16-bit position plus the 32
# bytes of a snapshot after the furthest data pointer.
TAIL_PADDING = 64 * 256 + 65536 * 2 + 64

FIRST_RECORD = 32    # offset of instrument record 1
RECORD_SIZE = 32     # bytes per instrument record
POSITIONS = 512      # offset of the position table
POSITION_SIZE = 16   # bytes per position table entry
TRACK_SIZE = 48      # bytes per track: 16 rows of 3 bytes
TABLE_SIZE = 64      # bytes per synth table


def be16(data, offset):
    return (data[offset] << 8) | data[offset + 1]


class SampleInstrument:
    is_synth = False

    def __init__(self, record, data):
        self.length = (2 * be16(record, 24)) & 0xFFFF       # bytes, 0..65534
        self.loop_start = be16(record, 26)                  # bytes
        self.loop_length = (2 * be16(record, 28)) & 0xFFFF  # bytes
        self.volume = be16(record, 30)                      # 0..65535, replay keeps the low 8 bits
        self.data = data                                    # offset of the first sample byte


class SynthInstrument:
    is_synth = True

    def __init__(self, record, synth_tables):
        r = record
        self.wave_table = r[1]
        self.wave_length = (2 * be16(r, 2)) & 0xFFFF  # bytes
        self.adsr_control, self.adsr_table = r[4], r[5]
        self.adsr_length, self.adsr_speed = be16(r, 6), r[8]
        self.lfo_control, self.lfo_table, self.lfo_depth = r[9], r[10], r[11]
        self.lfo_length, self.lfo_delay, self.lfo_speed = be16(r, 12), r[14], r[15]
        self.eg_control, self.eg_table = r[16], r[17]
        self.eg_length, self.eg_delay, self.eg_speed = be16(r, 18), r[20], r[21]
        self.fx_control, self.fx_speed, self.fx_delay = r[22], r[23], r[24]
        self.mod_control, self.mod_table = r[25], r[26]
        self.mod_speed, self.mod_delay = r[27], r[28]
        self.volume = r[29]
        self.mod_length = be16(r, 30)
        self.waveform = synth_tables + TABLE_SIZE * r[1]  # offset of the waveform


def upgrade_v2(buf):
    """Rewrites the synth records of a "V.2" file into the newer record layout."""
    buf[26:29] = b"V.3"
    for n in range(15):
        base = FIRST_RECORD + RECORD_SIZE * n
        r = bytes(buf[base:base + RECORD_SIZE])
        if r[0] != 255:
            continue
        new = bytearray(r[:14])
        new += bytes([r[15], r[16], r[17], r[18], r[20], r[21], r[23], r[24],
                      0, 1, 0, 0, 0, 1, 0, r[25], 0, 0])
        buf[base:base + RECORD_SIZE] = new


class Module:
    """The parsed tune, or refused (`parse` returns None)."""

    def __init__(self, buf, song_length, positions, tracks, synth_tables, instruments):
        self.song_length = song_length   # positions, 1..65535
        self.positions = positions       # offset of the position table
        self.tracks = tracks             # offset of the track area
        self.synth_tables = synth_tables # offset of the synth table area
        self.instruments = instruments   # index n - 1 for instrument n
        self.memory = bytes(buf) + b"\x80" * TAIL_PADDING

    def instrument(self, n):
        """Instrument n, or None outside 1..15."""
        if 1 <= n <= 15:
            return self.instruments[n - 1]
        return None

    def synth(self, n):
        inst = self.instrument(n)
        return inst if inst is not None and inst.is_synth else None

    def table_byte(self, table, index):
        return self.memory[self.synth_tables + TABLE_SIZE * table + index]

    def track_number(self, position, voice):
        return be16(self.memory, self.positions + POSITION_SIZE * position + 4 * voice)

    def row_bytes(self, track, row):
        if track == 0:
            return 0, 0, 0
        at = self.tracks + TRACK_SIZE * (track - 1) + 3 * row
        m = self.memory
        return m[at], m[at + 1], m[at + 2]


def parse(file_bytes):
    """Returns the Module a file gives, or None when the player must refuse it."""
    buf = bytearray(file_bytes)
    if len(buf) < POSITIONS:
        return None
    if buf[26:30] == b"KVXA":
        buf[26:30] = b"V.3\0"
    if buf[26:29] == b"V.2":
        upgrade_v2(buf)
    if buf[26:29] != b"V.3":
        return None
    synth_table_count = buf[29]
    song_length = be16(buf, 30)
    if song_length == 0:
        return None
    positions = POSITIONS
    tracks = positions + POSITION_SIZE * song_length
    if len(buf) < tracks:
        return None
    highest = 0
    for slot in range(4 * song_length):
        highest = max(highest, be16(buf, positions + 4 * slot))
    synth_tables = tracks + TRACK_SIZE * highest
    samples = synth_tables + TABLE_SIZE * synth_table_count
    if len(buf) < samples:
        return None
    instruments = []
    p = samples
    for n in range(15):
        record = bytes(buf[FIRST_RECORD + RECORD_SIZE * n:FIRST_RECORD + RECORD_SIZE * (n + 1)])
        if record[0] == 255:
            instruments.append(SynthInstrument(record, synth_tables))
        else:
            inst = SampleInstrument(record, p)
            instruments.append(inst)
            p += inst.length
    if len(buf) < p:
        return None
    for i in range(synth_tables, p):
        # Synth tables and the sample data are contiguous: both are flipped.
        buf[i] = (buf[i] - 128) & 0xFF
    return Module(buf, song_length, positions, tracks, synth_tables, instruments)
