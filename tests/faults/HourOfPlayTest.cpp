// An hour of playing, rendered offline as the audio thread renders it (RenderBlock
// 50 times a second): the replay and the mixer allocate nothing once
// the tune has started, the heap does not grow, and the song position, rows,
// phases and voice positions stay in their ranges on every block.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/LSoundPlayer.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/faults/LiveAllocations.h"
#include "tests/faults/ReplayInvariants.h"
#include "tests/faults/SanitizerBuild.h"
#include "tests/support/WorstCaseTune.h"

namespace {

constexpr int kBlocksPerSecond = 50;
constexpr int kHourBlocks = 3600 * kBlocksPerSecond;
// Sanitized builds play three minutes: enough for every path of a song to come
// round several times.
constexpr int kBlocks = kSanitizerBuild ? kHourBlocks / 20 : kHourBlocks;

std::vector<uint8_t> BundledTune(const std::string& name) {
    std::ifstream in(std::string(QW_SOURCE_DIR) + "/modules/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct HourCase {
    const char* name;                     // test name suffix
    std::vector<uint8_t> (*tune)();       // the tune's file bytes
};

const HourCase kHourCases[] = {
    // The bundled tune that uses every synth modulator and FX type.
    {"TidalEngine", [] { return BundledTune("tidal-engine.mod"); }},
    // Four synth voices with every modulator stepping on every tick, a row on every
    // tick and every per-tick effect running.
    {"BusiestTune", WorstCaseTune},
};

void PrintTo(const HourCase& c, std::ostream* out) { *out << c.name; }

class HourOfPlay : public ::testing::TestWithParam<HourCase> {};

TEST_P(HourOfPlay, AllocatesNothingAndKeepsEveryRange) {
    std::vector<uint8_t> bytes = GetParam().tune();
    ASSERT_FALSE(bytes.empty());
    Module module(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(module.Parse(), 0);
    Player player(&module, true);
    ASSERT_EQ(player.Init(), 0);

    const uint64_t allocationsBefore = AllocationsMade();
    const size_t heapBefore = mallinfo2().uordblks;
    int32_t furthestPosition = 0;
    int64_t loudBlocks = 0;
    for (int block = 0; block < kBlocks; ++block) {
        player.RenderBlock();
        const char* broken = BrokenReplayRule(module, player);
        ASSERT_EQ(broken, nullptr) << broken << " after block " << block;
        furthestPosition = std::max(furthestPosition, player.position);
        const uint8_t* out = player.mixer.Output();
        if (out[LSoundPlayer::kBlockBytes - 1] != 0 || out[LSoundPlayer::kBlockBytes - 3] != 0) ++loudBlocks;
    }
    EXPECT_EQ(AllocationsMade(), allocationsBefore);
    // The C library's figures mean nothing where a sanitizer owns the heap.
    if (!kSanitizerBuild) {
        EXPECT_EQ(mallinfo2().uordblks, heapBefore);
    }
    // It really played: through the whole song and with sound to the end.
    EXPECT_EQ(furthestPosition, module.songLength - 1);
    EXPECT_GT(loudBlocks, kBlocks / 2);
}

INSTANTIATE_TEST_SUITE_P(Tunes, HourOfPlay, ::testing::ValuesIn(kHourCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
