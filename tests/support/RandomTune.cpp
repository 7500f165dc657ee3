/*
 * Builds a random tune for tests from one std::mt19937, so the same seed always yields the same
 * TuneBuilder. It makes 1 to 6 tracks of 16 rows, 0 to 4 tables of 64 random bytes, instruments 1
 * to 15, each either sampled or synthesised, and 1 to 4 song positions of four slots. Many fields
 * mix small, in-range values with occasional arbitrary bytes, so that both normal and out-of-range
 * data get exercised.
 */
#include "tests/support/RandomTune.h"

TuneBuilder RandomTune(std::mt19937& random) {
    // Returns random() modulo n, a value in 0..n − 1; each call site passes n ≥ 1.
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    TuneBuilder tune;
    const int tracks = 1 + below(6);
    const int tables = below(5);
    for (int k = 0; k < tables; ++k) {
        std::vector<uint8_t> entries(64);
        for (uint8_t& e : entries) e = uint8_t(random());
        tune.Table(k, entries);
    }
    for (int n = 1; n <= 15; ++n) {
        // About one instrument in three is set up with SampleWords, using a word count of 0..39
        // and a volume of 0..79.
        if (below(3) == 0) {
            const uint16_t volume = uint16_t(below(80));
            const uint16_t words = uint16_t(below(40));
            tune.SampleWords(n, words, 0, words, volume);
            continue;
        }
        // Table numbers mostly near the tables there are, sometimes far beyond.
        auto table = [&]() { return uint8_t(below(4) == 0 ? random() : below(tables + 2)); };
        // This gives 0 with probability 1/3, an arbitrary byte with 2/9, and 1 or 2 with 4/9.
        auto control = [&]() { return uint8_t(below(3) == 0 ? 0 : below(3) == 0 ? random() : 1 + below(2)); };
        Instrument s = SynthInstrument();
        s.waveTable = table();
        // Always even, 0..78.
        s.waveLength = uint16_t(2 * below(40));
        s.adsrControl = control();
        s.adsrTable = table();
        // A quarter of the time this is a raw generator value cut to 16 bits, far beyond the usual
        // 0..129.
        s.adsrLength = uint16_t(below(4) == 0 ? random() : below(130));
        s.adsrSpeed = uint8_t(below(4));
        s.lfoControl = control();
        s.lfoTable = table();
        s.lfoDepth = uint8_t(below(5));
        s.lfoLength = uint16_t(below(130));
        s.lfoDelay = uint8_t(below(4));
        s.lfoSpeed = uint8_t(below(4));
        s.egControl = control();
        s.egTable = table();
        s.egLength = uint16_t(below(130));
        s.egDelay = uint8_t(below(4));
        s.egSpeed = uint8_t(below(4));
        s.fxControl = uint8_t(below(8));
        s.fxSpeed = uint8_t(random());
        s.fxDelay = uint8_t(below(4));
        s.modControl = control();
        s.modTable = table();
        s.modSpeed = uint8_t(below(4));
        s.modDelay = uint8_t(below(4));
        s.modLength = uint16_t(below(130));
        s.volume = uint8_t(below(80));
        tune.Synth(n, s);
    }
    const int songLength = 1 + below(4);
    for (int p = 0; p < songLength; ++p) {
        Slot slots[4];
        for (Slot& slot : slots) {
            // A slot's track can be 0 as well as any of the tracks 1..tracks built below.
            slot.track = uint16_t(below(tracks + 1));
            // Each transpose is 0 two times in three, and otherwise any value from −128 to 127.
            slot.instrumentTranspose = int8_t(below(3) == 0 ? random() : 0);
            slot.noteTranspose = int8_t(below(3) == 0 ? random() : 0);
        }
        tune.Position(slots[0], slots[1], slots[2], slots[3]);
    }
    for (int t = 1; t <= tracks; ++t) {
        for (int r = 0; r < 16; ++r) {
            const int effect = below(16);
            // Small speeds and jumps near the song keep the song moving.
            const int param = effect == 2 ? below(4) : effect == 7 ? below(songLength + 2) : int(random() % 256);
            // The third argument is 0 on half the rows and any byte on the rest.
            tune.Row(uint16_t(t), r, below(2) ? int(random() % 256) : 0, below(16), effect, param);
        }
    }
    return tune;
}
