/* Renders a tune file once through, as the player plays it, to a WAV file of
 * 16-bit stereo at 22050 Hz:   render_wav TUNE OUT.wav
 * Build: cc render_wav.c $(pkg-config --cflags --libs quadwave) -o render_wav */
#include <quadwave/quadwave.h>
#include <stdio.h>

static unsigned char file[16 << 20]; /* more than any tune */

static void put(FILE *out, uint32_t value, int bytes) { /* little-endian */
    for (; bytes > 0; bytes--, value >>= 8) fputc((int)(value & 255), out);
}

int main(int argc, char **argv) {
    char why[128];
    int16_t frames[2 * 4096];
    size_t got, i, size;
    FILE *in, *out;
    qw_tune *tune;
    uint32_t bytes;
    if (argc != 3) { fprintf(stderr, "usage: render_wav TUNE OUT.wav\n"); return 2; }
    if ((in = fopen(argv[1], "rb")) == NULL) { perror(argv[1]); return 1; }
    size = fread(file, 1, sizeof file, in);
    fclose(in);
    tune = qw_open(file, size, QW_RATE_EXACT, why, sizeof why);
    if (tune == NULL) { fprintf(stderr, "%s: %s\n", argv[1], why); return 1; }
    out = fopen(argv[2], "wb");
    if (out == NULL) { perror(argv[2]); qw_close(tune); return 1; }
    bytes = (uint32_t)(qw_length(tune) * 4); /* 4 bytes a frame */
    fputs("RIFF", out); put(out, 36 + bytes, 4); fputs("WAVEfmt ", out); put(out, 16, 4);
    put(out, 1, 2); put(out, 2, 2); put(out, 22050, 4); put(out, 22050 * 4, 4); /* PCM, stereo */
    put(out, 4, 2); put(out, 16, 2); fputs("data", out); put(out, bytes, 4);
    while ((got = qw_render_s16(tune, frames, 4096)) > 0)
        for (i = 0; i < 2 * got; i++) put(out, (uint16_t)frames[i], 2);
    qw_close(tune);
    return fclose(out) == 0 ? 0 : 1;
}
