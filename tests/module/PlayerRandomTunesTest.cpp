// Random tunes, busy with every effect and modulator and with table numbers past
// the file's end, played as the audio thread plays them: no read may leave the file
// (the sanitizer build checks) and the song position stays inside the song.
#include <gtest/gtest.h>

#include <random>

#include "tests/module/PlayerRig.h"
#include "tests/support/RandomTune.h"

namespace {

TEST(PlayerRandomTunes, StayInsideTheFileAndTheSong) {
    std::mt19937 random(20240611);
    for (int n = 0; n < 100; ++n) {
        PlayerRig rig(RandomTune(random));
        ASSERT_EQ(rig.init, 0) << "tune " << n;
        for (int block = 0; block < 400; ++block) {
            rig.Blocks(1);
            ASSERT_LT(uint32_t(rig.player.position), rig.module.songLength) << "tune " << n;
            ASSERT_LT(uint32_t(rig.player.row), 16u) << "tune " << n;
            ASSERT_LT(rig.player.arpeggioPhase, 3) << "tune " << n;
            ASSERT_LT(rig.player.vibratoPhase, 8) << "tune " << n;
        }
    }
}

}  // namespace
