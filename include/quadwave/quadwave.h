/* libquadwave: the Quadwave player's replay of four-voice tracker modules, in
 * their three layouts ("KVXA", "V.2" and "V.3"), as a C library. A host opens a
 * tune from the bytes of its file and renders it, in slices of any size, into
 * interleaved stereo frames, left then right:
 *
 *   - exact, at 22050 Hz: byte for byte what the player sends to its sound device;
 *   - hi-fi, at 48000 or 44100 Hz: the same replay band-limited, as a hardware DAC
 *     would play the voices; both rates have the same design (steps at twice the
 *     rate, decimated), so a host at 44.1 kHz needs no resampler.
 *
 * A tune plays until its song loops (once, by default), more times, or for ever.
 * It can be sought to any frame, and shows the four voices' scope pictures, its
 * title, its instruments' names, its layout and counts.
 *
 * Statuses. Calls that return an int return QW_OK (0) when they did what they were
 * asked, or a negative qw_status; qw_error() then gives the handle's last error as
 * a line of text. Calls given a null handle return QW_EARGUMENT, 0 or NULL and
 * never crash. No call blocks, and none but qw_open allocates memory.
 *
 * Threads. A handle is used by one thread at a time: calls on one handle from
 * several threads at once must be ordered by the host (a mutex). Different handles
 * are independent and may be used on different threads at the same time.
 * qw_probe() and qw_version() may be called from any thread at any time.
 *
 * Compile with `pkg-config --cflags quadwave`; link with `pkg-config --libs
 * quadwave` (the shared library libquadwave.so.1) or `pkg-config --static --libs
 * quadwave` (libquadwave.a, which needs the C++ runtime). docs/library.md has a
 * complete example.
 */
#ifndef QUADWAVE_QUADWAVE_H
#define QUADWAVE_QUADWAVE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the int-returning calls return. */
enum qw_status {
    QW_OK = 0,           /* done */
    QW_EARGUMENT = -1,   /* a null handle or pointer, or a value outside its range */
    QW_EFAILED = -2      /* the library could not do it; qw_error() says why */
};

/* The rates qw_open takes. */
enum qw_rates {
    QW_RATE_EXACT = 22050,   /* exact: the console's own sound */
    QW_RATE_HIFI_44100 = 44100,  /* hi-fi at CD rate: 882-frame blocks */
    QW_RATE_HIFI = 48000         /* hi-fi: 960-frame blocks */
};

/* What qw_mode() says. */
enum qw_mode {
    QW_MODE_EXACT = 0,   /* 22050 Hz, the console's exact mixer */
    QW_MODE_HIFI = 1     /* band-limited, at 44100 or 48000 Hz */
};

/* What qw_layout() says: the layout tag of the file as it was opened. */
enum qw_layout {
    QW_LAYOUT_KVXA = 1,  /* "KVXA", the oldest, without synth tables */
    QW_LAYOUT_V2 = 2,    /* "V.2" */
    QW_LAYOUT_V3 = 3     /* "V.3", the newest */
};

enum {
    QW_VOICES = 4,          /* voices 0..3; 0 and 3 sound left, 1 and 2 right */
    QW_SCOPE_BYTES = 32,    /* bytes of a voice's scope picture */
    QW_INSTRUMENTS = 15,    /* instruments 1..15 */
    QW_VOLUME_MAX = 64,     /* master volume 0..64 */
    QW_VOLUME_DEFAULT = 48, /* the player's volume at start-up */
    QW_REPEATS_FOREVER = -1
};

/* An open tune: its own copy of the file's bytes, its replay and its mixers. */
typedef struct qw_tune qw_tune;

qw_tune *qw_open(const void *data, size_t size, unsigned rate, char *why, size_t why_size);
    /* copies the bytes; rate 22050 = exact, 44100 or 48000 = hi-fi; NULL and a
       reason in why (when not NULL) on failure */
    /* Opens the `size` bytes of a tune file at `data`, which the caller may free
       at once. It plays from its first frame at volume 48, separation 100, once.
       On failure `why` (why_size bytes, when why is not NULL and why_size is not
       0) receives one line, cut to fit and always terminated: the loader's reason
       ("unknown layout tag (none of KVXA, V.2, V.3)", "too short for its sample
       data", ...), a rate the library does not take, or no memory. Opening also
       finds the song's length (qw_duration) by ticking it through without
       mixing, in under a millisecond; hi-fi adds a few milliseconds to set up
       its filters. */

void qw_close(qw_tune *tune);
    /* Frees the tune and everything it holds. NULL is allowed and does nothing. */

size_t qw_render_s16(qw_tune *tune, int16_t *out, size_t frames);
    /* interleaved stereo; returns the frames written, fewer only at the end */
    /* Writes the next `frames` frames to `out` (2 × frames values, left then
       right, in the machine's byte order). Slices of any size make the same
       stream. After the last frame (see qw_set_repeats) it writes nothing and
       returns 0, and qw_ended() says so. 0 also for a null tune or out. */

size_t qw_render_f32(qw_tune *tune, float *out, size_t frames);
    /* The same frames as qw_render_s16, each value divided by 32768
       (-1.0 <= value < 1.0). */

int qw_seek(qw_tune *tune, uint64_t frame);         /* 0 ok */
    /* Moves to `frame` (frames from the start, counted across repeats), after
       which rendering gives exactly what a render from the start gives from
       that frame on, in both modes. A frame past the end of the stream (see
       qw_set_repeats) moves to the end. A frame more than an hour in is refused
       (QW_EARGUMENT), nothing moved. A seek replays the song up to the frame,
       from where the tune stands when that is before it, else from the start,
       at about the cost of rendering the exact 22050 Hz stream that far. */

uint64_t qw_duration(const qw_tune *tune);          /* frames to the loop point, or to the cap */
    /* The frames of one pass of the song: up to and including the 20 ms block in
       which it first loops, or 10 minutes when it does not loop within 10
       minutes (qw_loops() then says 0). 0 for a null tune. */

uint64_t qw_position(const qw_tune *tune);          /* frames rendered since the start */

/* The frames from the start to the end of the stream with the repeats as set (see
   qw_set_repeats): qw_duration for once; UINT64_MAX for ever, and for a null tune.
   The song is ticked through without mixing, on a replay of its own: under a
   millisecond for each pass. */
uint64_t qw_length(const qw_tune *tune);

int qw_set_repeats(qw_tune *tune, int repeats);     /* 0 once (the default), N more, -1 for ever */
    /* How many more times the song plays after its first pass: the stream ends
       with the block in which the song loops for the repeats + 1-th time, or
       once a pass has played 10 minutes without looping. -1 (QW_REPEATS_FOREVER)
       plays on for ever, as the player does. Takes effect at once: a stream that
       had ended plays on if more repeats are given. QW_EARGUMENT below -1. */

int qw_set_volume(qw_tune *tune, int volume);       /* 0..64, default 48 */
    /* The master volume, as the player's volume keys set it: applied to each
       voice when its note or volume next changes. QW_EARGUMENT outside 0..64. */

int qw_set_separation(qw_tune *tune, int percent);  /* 0..100, default 100 */
    /* Each side gets `percent` of its own voices and the rest from the other
       side: 100 is the console's hard left and right, 50 is mono, 0 swaps the
       sides (70 suits headphones). QW_EARGUMENT outside 0..100. */

int qw_probe(const void *data, size_t size);        /* 1 when the bytes start a tune of the three layouts */
    /* Looks only at the layout tag (bytes 26..29), so the first 30 bytes of a
       file are enough; 0 for fewer, for NULL, or for any other tag. A file it
       accepts may still be refused by qw_open (cut short, an empty song). */

const char *qw_version(void);
    /* The library's version, "MAJOR.MINOR". */

/* The last error of the handle as one line ("" when none yet); "no tune" for
   NULL. Valid until the next call on the handle. */
const char *qw_error(const qw_tune *tune);

unsigned qw_rate(const qw_tune *tune);           /* frames per second: 22050, 44100 or 48000 */
int qw_mode(const qw_tune *tune);                /* QW_MODE_EXACT or QW_MODE_HIFI */
int qw_ended(const qw_tune *tune);               /* 1 once the last frame was rendered */
int qw_loops(const qw_tune *tune);               /* 1 when qw_duration is to a loop point */
int qw_repeats(const qw_tune *tune);             /* as set by qw_set_repeats */
int qw_volume(const qw_tune *tune);              /* as set by qw_set_volume */
int qw_separation(const qw_tune *tune);          /* as set by qw_set_separation */

/* Where the song stands at the last frame rendered: the position (0 .. positions
   - 1) and the row (0..15) of the row last read, which is what sounds then; 0 and
   0 before the first row. */
unsigned qw_song_position(const qw_tune *tune);
unsigned qw_song_row(const qw_tune *tune);

/* The scope picture of voice 0..3 as the last rendered 20 ms block left it: 32
   bytes, 128 the zero line, each the voice's sample byte at its volume, as the
   player's scope draws them. QW_EARGUMENT for another voice or a null picture. */
int qw_scope(const qw_tune *tune, unsigned voice, uint8_t picture[32]);

/* The title (the file's first 26 bytes) and the name of sampled instrument 1..15
   (its record's 24 bytes) as UTF-8 text: up to the first zero byte, read as
   Latin-1, control characters as spaces, trailing spaces dropped. "" for a synth
   instrument or an empty name; NULL for another number or a null tune. Valid
   until qw_close. */
const char *qw_title(const qw_tune *tune);
const char *qw_instrument_name(const qw_tune *tune, unsigned instrument);

int qw_layout(const qw_tune *tune);              /* a qw_layout; 0 for a null tune */
const char *qw_layout_name(int layout);          /* its tag: "KVXA", "V.2" or "V.3"; "" for another number */
unsigned qw_positions(const qw_tune *tune);      /* positions in the song, 1..65535 */
unsigned qw_sampled_instruments(const qw_tune *tune);  /* sampled instruments with sample data */
unsigned qw_synth_instruments(const qw_tune *tune);    /* synth instruments */

#ifdef __cplusplus
}
#endif

#endif /* QUADWAVE_QUADWAVE_H */
