/* Renders a tune through the installed libquadwave in slices of random sizes and
 * writes the frames to standard output as 16-bit little-endian stereo:
 *   render_slices TUNE RATE VOLUME BLOCKS SEED
 * BLOCKS 20 ms blocks at volume VOLUME, playing on past the song's loop. */
#include <quadwave/quadwave.h>
#include <stdio.h>
#include <stdlib.h>

static unsigned char file[16 << 20];
static int16_t frames[2 * 5000];

int main(int argc, char **argv) {
    char why[160];
    FILE *in;
    qw_tune *tune;
    unsigned rate;
    unsigned long long left;
    unsigned long seed;
    size_t size, i;
    if (argc != 6 || (in = fopen(argv[1], "rb")) == NULL) return 2;
    size = fread(file, 1, sizeof file, in);
    fclose(in);
    rate = (unsigned)strtoul(argv[2], NULL, 10);
    left = strtoull(argv[4], NULL, 10) * (rate / 50);
    seed = strtoul(argv[5], NULL, 10);
    tune = qw_open(file, size, rate, why, sizeof why);
    if (tune == NULL) {
        fprintf(stderr, "%s: %s\n", argv[1], why);
        return 1;
    }
    if (qw_set_volume(tune, atoi(argv[3])) != QW_OK || qw_set_repeats(tune, QW_REPEATS_FOREVER) != QW_OK) return 1;
    while (left > 0) {
        size_t slice, got;
        seed = seed * 1103515245ul + 12345ul;
        slice = 1 + (size_t)(seed >> 8) % 5000;
        if (slice > left) slice = (size_t)left;
        got = qw_render_s16(tune, frames, slice);
        if (got != slice) {
            fprintf(stderr, "%s: %lu frames rendered of %lu\n", argv[1], (unsigned long)got, (unsigned long)slice);
            return 1;
        }
        for (i = 0; i < 2 * got; i++) {
            putchar(frames[i] & 255);
            putchar((frames[i] >> 8) & 255);
        }
        left -= got;
    }
    qw_close(tune);
    return 0;
}
