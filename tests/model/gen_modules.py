"""Random module files of the three layouts, busy with every effect and every
synth modulator, and a few broken files that the player must refuse.

`make_tune(seed)` returns (file bytes, layout, why) where why is None for a tune
meant to play and names the fault of a file meant to be refused.
"""

import random
import struct

import qw_module

LAYOUTS = ("KVXA", "V.2", "V.3")


def pick(rng, weighted):
    """One value from [(weight, value or callable), ...]."""
    total = sum(w for w, _ in weighted)
    x = rng.uniform(0, total)
    for w, value in weighted:
        x -= w
        if x <= 0:
            break
    return value(rng) if callable(value) else value


def small(rng):
    return pick(rng, [(5, lambda r: r.randint(1, 4)), (1, 0), (1, lambda r: r.randint(5, 12))])


def control(rng):
    return pick(rng, [(3, 0), (3, 1), (3, 2), (1, lambda r: r.randint(3, 255))])


def table_number(rng, count):
    # Mostly the module's own tables; some run past them and past the file.
    return pick(rng, [(8, lambda r: r.randint(0, max(count - 1, 0))),
                      (1, lambda r: count + r.randint(0, 3)),
                      (1, lambda r: r.randint(0, 255))])


def table_length(rng):
    return pick(rng, [(4, lambda r: r.randint(1, 64)), (2, lambda r: r.randint(65, 200)),
                      (1, 0), (1, 1), (1, lambda r: r.randint(201, 65535))])


def volume8(rng):
    return pick(rng, [(6, lambda r: r.randint(0, 64)), (1, lambda r: r.randint(65, 255))])


def synth_record_v3(rng, count):
    r = bytearray(32)
    r[0] = 255
    r[1] = table_number(rng, count)
    struct.pack_into(">H", r, 2, pick(rng, [(6, 16), (2, lambda x: x.randint(1, 15)),
                                            (2, lambda x: x.randint(17, 100)), (1, 0)]))
    r[4], r[5] = control(rng), table_number(rng, count)
    struct.pack_into(">H", r, 6, table_length(rng))
    r[8] = small(rng)
    r[9], r[10], r[11] = control(rng), table_number(rng, count), rng.choice([0, 1, 2, 3, 8, 64, 255])
    struct.pack_into(">H", r, 12, table_length(rng))
    r[14], r[15] = small(rng), small(rng)
    r[16], r[17] = control(rng), table_number(rng, count)
    struct.pack_into(">H", r, 18, table_length(rng))
    r[20], r[21] = small(rng), small(rng)
    r[22] = pick(rng, [(2, 0), (6, lambda x: x.randint(1, 5)), (1, lambda x: x.randint(6, 255))])
    r[23] = pick(rng, [(5, lambda x: x.randint(1, 8)), (1, 0), (1, lambda x: x.randint(9, 255))])
    r[24] = small(rng)
    r[25], r[26], r[27], r[28] = control(rng), table_number(rng, count), small(rng), small(rng)
    r[29] = volume8(rng)
    struct.pack_into(">H", r, 30, table_length(rng))
    return r


def synth_record_v2(rng, count):
    """The older record: no FX and no MOD, EG and volume further on."""
    v3 = synth_record_v3(rng, count)
    r = bytearray(rng.randbytes(32))
    r[0:14] = v3[0:14]
    r[15], r[16] = v3[14], v3[15]          # LFO delay, speed
    r[17], r[18] = v3[16], v3[17]          # EG control, table
    r[20], r[21] = v3[18], v3[19]          # EG length
    r[23], r[24], r[25] = v3[20], v3[21], v3[29]  # EG delay, speed; volume
    return r


def sample_record(rng):
    """(record, data bytes it takes)."""
    r = bytearray(32)
    r[0:24] = bytes(rng.randint(0, 254) for _ in range(24))  # a first byte of 255 means synth
    words = pick(rng, [(6, lambda x: x.randint(1, 300)), (1, 0), (1, lambda x: x.randint(1, 8)),
                       (1, lambda x: 0x8000 + x.randint(0, 20)), (0.1, 0x7FFF)])
    length = (2 * words) & 0xFFFF
    loop_start = pick(rng, [(3, 0), (3, lambda x: x.randint(0, max(length, 1))),
                            (1, lambda x: x.randint(0, max(length, 1)) | 1),
                            (1, lambda x: length + x.randint(0, 100))])
    loop_words = pick(rng, [(3, 0), (2, 1), (4, lambda x: x.randint(2, max(words & 0x7FFF, 2))),
                            (1, lambda x: x.randint(2, 400))])
    if rng.random() < 0.08:
        # A loop that ends at or past position 65536: the position wraps to 0 first.
        loop_words = rng.randint(2, 400)
        loop_start = rng.choice([0x10000 - 2 * loop_words, rng.randint(0x10000 - 2 * loop_words, 0xFFFF)])
    volume = pick(rng, [(8, lambda x: x.randint(0, 64)), (1, lambda x: x.randint(65, 255)),
                        (1, lambda x: x.randint(256, 65535))])
    struct.pack_into(">HHHH", r, 24, words & 0xFFFF, loop_start & 0xFFFF, loop_words, volume)
    return r, length


EFFECT_PARAMS = {
    0: lambda r: pick(r, [(1, 0), (3, lambda x: x.randint(1, 255))]),
    1: lambda r: pick(r, [(5, lambda x: x.randint(0, 64)), (1, lambda x: x.randint(65, 255))]),
    2: lambda r: pick(r, [(2, 0), (4, 1), (4, 2), (2, 3), (1, lambda x: x.randint(4, 12))]),
    4: lambda r: r.randint(0, 255),
    5: lambda r: r.randint(0, 255),
    6: lambda r: pick(r, [(4, lambda x: x.randint(1, 8)), (1, 0), (1, lambda x: x.randint(9, 255))]),
    8: lambda r: pick(r, [(3, lambda x: x.randint(1, 20)), (3, lambda x: 256 - x.randint(1, 20)),
                          (1, lambda x: x.randint(0, 255))]),
    10: lambda r: r.choice([0x00, 0x10, 0x01, 0x11, 0xF0, 0x0F, r.randint(0, 255)]),
    11: lambda r: r.randint(0, 7),
}


def sparse_row(rng):
    """A row of a sustained tune: rare high notes, effects that keep the voice going."""
    note = rng.randint(30, 48) if rng.random() < 0.01 else 0
    effect, param = pick(rng, [(6, (3, 0)), (2, (12, 0)), (1, lambda x: (4, x.randint(0, 4))),
                               (1, lambda x: (8, 256 - x.randint(1, 2))), (1, lambda x: (1, x.randint(0, 64)))])
    return bytes([note, rng.randint(0, 15) << 4 | effect, param])


def track_row(rng, song_length):
    note = pick(rng, [(4, 0), (8, lambda x: x.randint(1, 48)), (1, lambda x: x.randint(49, 127)),
                      (1, lambda x: x.randint(128, 255))])
    instrument = pick(rng, [(3, 0), (6, lambda x: x.randint(1, 15))])
    effect = rng.randint(0, 15)
    if effect == 7:
        param = pick(rng, [(4, lambda x: x.randint(0, song_length - 1)), (1, song_length),
                           (1, lambda x: x.randint(song_length, 255))])
    else:
        param = EFFECT_PARAMS.get(effect, lambda r: r.randint(0, 255))(rng)
    return bytes([note, (instrument << 4) | effect, param])


def transpose(rng):
    return pick(rng, [(4, 0), (3, lambda x: x.randint(1, 24)), (3, lambda x: 256 - x.randint(1, 24)),
                      (1, lambda x: x.randint(0, 255))])


def make_playable(rng, layout):
    count = 0 if layout == "KVXA" else pick(rng, [(1, 0), (6, lambda x: x.randint(1, 6)),
                                                  (1, lambda x: x.randint(7, 20))])
    song_length = pick(rng, [(3, 1), (5, lambda x: x.randint(2, 4)), (1, lambda x: x.randint(5, 12))])
    track_count = rng.randint(1, 6)
    header = bytearray(rng.randint(32, 126) for _ in range(26))
    if layout == "KVXA":
        header += b"KVXA"
    else:
        header += layout.encode() + bytes([count])
    header += struct.pack(">H", song_length)

    records = bytearray()
    sample_bytes = 0
    for _ in range(15):
        synth = layout != "KVXA" and rng.random() < 0.6
        if synth:
            records += (synth_record_v2 if layout == "V.2" else synth_record_v3)(rng, count)
        else:
            record, length = sample_record(rng)
            records += record
            sample_bytes += length

    # A few tunes hold long high notes, so that voices run through long samples and
    # loops, up to the wrap of the position at 65536.
    sparse = rng.random() < 0.15
    positions = bytearray()
    for _ in range(song_length):
        for _ in range(4):
            track = pick(rng, [(12, lambda x: x.randint(1, track_count)), (1, 0)])
            if sparse:
                positions += struct.pack(">HBB", track, 0, 0)
            else:
                positions += struct.pack(">HBB", track, transpose(rng), transpose(rng))
    highest = max(struct.unpack_from(">H", positions, 4 * s)[0] for s in range(4 * song_length))

    tracks = bytearray()
    for t in range(highest):
        for row in range(16):
            if sparse and row == 0:
                tracks += bytes([rng.randint(40, 48), rng.randint(1, 15) << 4 | 4, rng.randint(0, 3)])
            elif sparse:
                tracks += sparse_row(rng)
            elif t == 0 and row == 0 and rng.random() < 0.7:
                # Speed up early so that a short render crosses positions and loops.
                tracks += bytes([rng.randint(1, 36), rng.randint(1, 15) << 4 | 2, rng.randint(0, 2)])
            else:
                tracks += track_row(rng, song_length)

    tables = rng.randbytes(64 * count)
    samples = rng.randbytes(sample_bytes)
    needed = bytes(header + records + positions + tracks + tables + samples)
    extra = rng.randbytes(pick(rng, [(4, 0), (1, lambda x: x.randint(1, 7)), (1, lambda x: x.randint(8, 300))]))
    return needed + extra, len(needed)


def make_broken(rng, layout):
    """(file bytes, fault) of a file the player must refuse."""
    good, needed = make_playable(rng, layout)
    good = bytearray(good)
    fault = rng.choice(["short", "tag", "song length 0", "truncated", "one byte short"])
    if fault == "one byte short":
        return bytes(good[:needed - 1]), fault
    if fault == "short":
        return bytes(good[:rng.randint(0, 511)]), fault
    if fault == "tag":
        good[26:30] = rng.choice([b"V.4\0", b"KVXB", b"v.3\0", b"\0\0\0\0"])
        return bytes(good), fault
    if fault == "song length 0":
        good[30:32] = b"\0\0"
        return bytes(good), fault
    # Cut inside the position table, the tracks, the tables or the sample data.
    while qw_module.parse(good) is not None:
        cut = rng.randint(512, len(good) - 1) if len(good) > 512 else 0
        good = good[:cut]
    return bytes(good), fault


def make_tune(seed):
    rng = random.Random(seed)
    layout = LAYOUTS[rng.randrange(3)]
    if rng.random() < 0.06:
        data, fault = make_broken(rng, layout)
        return data, layout, fault
    return make_playable(rng, layout)[0], layout, None
