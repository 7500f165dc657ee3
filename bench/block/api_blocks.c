/* quadwave-bench-api: renders BLOCKS blocks of 20 ms of a tune through libquadwave's
 * C API, a block a call, and throws them away; what bench/block/instructions.sh
 * counts the instructions of.
 *   quadwave-bench-api MODULE BLOCKS [RATE]   (RATE 22050 by default) */
#include <quadwave/quadwave.h>
#include <stdio.h>
#include <stdlib.h>

static unsigned char file[16 << 20];
static int16_t block[2 * 960];

int main(int argc, char **argv) {
    char why[160];
    FILE *in;
    size_t size, frames;
    unsigned long blocks, k;
    unsigned rate = argc == 4 ? (unsigned)strtoul(argv[3], NULL, 10) : QW_RATE_EXACT;
    qw_tune *tune;
    if (argc < 3 || argc > 4 || (in = fopen(argv[1], "rb")) == NULL) {
        fprintf(stderr, "usage: quadwave-bench-api MODULE BLOCKS [RATE]\n");
        return 2;
    }
    size = fread(file, 1, sizeof file, in);
    fclose(in);
    blocks = strtoul(argv[2], NULL, 10);
    tune = qw_open(file, size, rate, why, sizeof why);
    if (tune == NULL || qw_set_repeats(tune, QW_REPEATS_FOREVER) != QW_OK) {
        fprintf(stderr, "%s: %s\n", argv[1], why);
        return 1;
    }
    frames = rate / 50;
    for (k = 0; k < blocks; k++) qw_render_s16(tune, block, frames);
    qw_close(tune);
    return 0;
}
