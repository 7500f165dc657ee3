#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/HiFiMixerAt.h"
#include "audio/LSoundPlayer.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/support/TuneBuilder.h"

// quadwave-render run as a user runs it, its output checked against the replay
// routine and the mixer driven directly, block by block.
namespace {

constexpr int kBlockBytes = LSoundPlayer::kBlockBytes;
constexpr int kStartVolume = 48;  // the player's at start-up, and the tool's default

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A sawtooth lead over two positions; the second jumps back to itself, so the song
// loops after 2 × 16 rows × 6 ticks = 192 blocks.
TuneBuilder LoopingTune() {
    std::vector<uint8_t> saw(64);
    for (int i = 0; i < 64; ++i) saw[i] = uint8_t(i * 4);
    std::array<uint8_t, 64> wave;
    for (int i = 0; i < 64; ++i) wave[i] = i < 32 ? 40 : 220;
    TuneBuilder tune;
    Instrument lead = SynthInstrument(0, 32);
    lead.adsrControl = 2;
    lead.adsrTable = 1;
    lead.adsrLength = 8;
    lead.adsrSpeed = 2;
    lead.fxControl = 1;  // averaging
    lead.fxSpeed = 2;
    tune.Sample(1, saw, 0, 64).Table(0, wave).Table(1, wave).Synth(2, lead);
    tune.Position(1, 2, 1, 2).Position(2, 1, 2, 1);
    for (int r = 0; r < 16; r += 2) tune.Row(1, r, uint8_t(13 + r / 2), 1);
    tune.Row(2, 0, 20, 2, 1, 32).Row(2, 8, 25, 2, 0, 0x37).Row(2, 15, 0, 0, 7, 1);
    return tune;
}

// Eight positions at 255 ticks a row: longer than the 10 minutes the tool waits for.
TuneBuilder EndlessTune() {
    TuneBuilder tune;
    tune.Sample(1, {100, 150}, 0, 2);
    for (int p = 0; p < 8; ++p) tune.Position(1, 1, 1, 1);
    tune.Row(1, 0, 13, 1, 2, 255);
    return tune;
}

class RenderTool : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quadwave-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_TRUE(Exists(tool)) << tool << " is built with the quadwave-render target";
        // A cross build runs this test under an emulator, whose shell cannot start
        // the tool; the cross build's own stage compares its renders instead.
        if (Run("--help") != 0) GTEST_SKIP() << "quadwave-render does not run on this machine";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Runs the tool in the test folder; standard output goes to `out`, errors to `err`.
    int Run(const std::string& args) {
        const std::string command =
            "cd '" + dir + "' && '" + tool + "' " + args + " > out 2> err";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<uint8_t> Out() { return ReadAll(dir + "/out"); }
    std::string Err() {
        const auto bytes = ReadAll(dir + "/err");
        return std::string(bytes.begin(), bytes.end());
    }

    // What the audio thread would produce at master volume `volume`: block k mixed
    // after k ticks, with the snapshots as each mix left them. With `hifi` the
    // sound is the hi-fi mixer's.
    void Direct(const std::vector<uint8_t>& file, int blocks, int volume,
                std::vector<uint8_t>& sound, std::vector<uint8_t>& scope, bool hifi = false) {
        std::vector<uint8_t> bytes = file;
        Module module(bytes.data(), uint32_t(bytes.size()));
        ASSERT_EQ(module.Parse(), 0);
        Player player(&module, true);
        ASSERT_EQ(player.Init(), 0);
        player.mixer.masterVolume = volume;
        HiFiMixer48 hifiMixer;
        for (int k = 0; k < blocks; ++k) {
            if (hifi) hifiMixer.MixBlock(player.mixer);
            player.RenderBlock();
            const uint8_t* block = hifi ? hifiMixer.Output() : player.mixer.Output();
            sound.insert(sound.end(), block, block + (hifi ? HiFiMixer48::kBlockBytes : kBlockBytes));
            uint8_t pictures[128];
            for (int v = 0; v < 4; ++v) player.mixer.ReadScope(v, pictures + 32 * v);
            scope.insert(scope.end(), pictures, pictures + 128);
        }
    }

    std::string dir;
    const std::string tool = std::string(QW_BIN_DIR) + "/quadwave-render";
};

TEST_F(RenderTool, WavHeaderDescribesStereo16BitAt22050) {
    Write("tune.mod", LoopingTune().Build());
    ASSERT_EQ(Run("--blocks 7 tune.mod"), 0) << Err();
    const auto wav = ReadAll(dir + "/tune.wav");
    ASSERT_EQ(wav.size(), 44u + 7 * kBlockBytes);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(Le32(wav, 4), 36u + 7 * kBlockBytes);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le32(wav, 16), 16u);     // fmt chunk size
    EXPECT_EQ(Le16(wav, 20), 1);       // PCM
    EXPECT_EQ(Le16(wav, 22), 2);       // channels
    EXPECT_EQ(Le32(wav, 24), 22050u);  // frames a second
    EXPECT_EQ(Le32(wav, 28), 88200u);  // bytes a second
    EXPECT_EQ(Le16(wav, 32), 4);       // bytes a frame
    EXPECT_EQ(Le16(wav, 34), 16);      // bits a sample
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(Le32(wav, 40), uint32_t(7 * kBlockBytes));
    EXPECT_TRUE(Out().empty());
}

TEST_F(RenderTool, HiFiWritesBlocksOf960FramesAt48000) {
    const auto file = LoopingTune().Build();
    Write("tune.mod", file);
    ASSERT_EQ(Run("--hifi --blocks 7 tune.mod"), 0) << Err();
    const auto wav = ReadAll(dir + "/tune.wav");
    constexpr int kHiFiBlockBytes = HiFiMixer48::kBlockBytes;
    ASSERT_EQ(wav.size(), 44u + 7 * kHiFiBlockBytes);
    EXPECT_EQ(Le32(wav, 4), 36u + 7 * kHiFiBlockBytes);
    EXPECT_EQ(Le16(wav, 22), 2);        // channels
    EXPECT_EQ(Le32(wav, 24), 48000u);   // frames a second
    EXPECT_EQ(Le32(wav, 28), 192000u);  // bytes a second
    EXPECT_EQ(Le16(wav, 32), 4);        // bytes a frame
    EXPECT_EQ(Le32(wav, 40), uint32_t(7 * kHiFiBlockBytes));

    // The bare blocks are the WAV data and what the player's hi-fi mixer renders.
    ASSERT_EQ(Run("--hifi --raw --blocks 300 tune.mod"), 0) << Err();
    const auto raw = Out();
    std::vector<uint8_t> sound, scope;
    Direct(file, 300, kStartVolume, sound, scope, true);
    EXPECT_EQ(raw, sound);
    EXPECT_TRUE(std::equal(wav.begin() + 44, wav.end(), raw.begin()));
    EXPECT_NE(std::count(raw.begin(), raw.end(), 0), long(raw.size()));
}

// Separation 100 is the sides as they are; 0 swaps them, in both modes.
TEST_F(RenderTool, SeparationZeroSwapsTheSidesAndHundredChangesNothing) {
    Write("tune.mod", LoopingTune().Build());
    for (const std::string mode : {"", "--hifi "}) {
        ASSERT_EQ(Run(mode + "--raw --blocks 200 tune.mod"), 0) << Err();
        const auto plain = Out();
        ASSERT_EQ(Run(mode + "--separation 100 --raw --blocks 200 tune.mod"), 0) << Err();
        EXPECT_EQ(Out(), plain) << mode;
        ASSERT_EQ(Run(mode + "--separation 0 --raw --blocks 200 tune.mod"), 0) << Err();
        const auto swapped = Out();
        ASSERT_EQ(swapped.size(), plain.size());
        for (size_t frame = 0; frame < plain.size(); frame += 4) {
            ASSERT_TRUE(std::equal(plain.begin() + frame, plain.begin() + frame + 2, swapped.begin() + frame + 2) &&
                        std::equal(plain.begin() + frame + 2, plain.begin() + frame + 4, swapped.begin() + frame))
                << mode << "frame " << frame / 4;
        }
        ASSERT_EQ(Run(mode + "--separation 50 --raw --blocks 200 tune.mod"), 0) << Err();
        const auto mono = Out();
        for (size_t frame = 0; frame < mono.size(); frame += 4) {
            ASSERT_TRUE(std::equal(mono.begin() + frame, mono.begin() + frame + 2, mono.begin() + frame + 2))
                << mode << "frame " << frame / 4;
        }
    }
}

TEST_F(RenderTool, RawBlocksAreTheWavDataAndWhatTheAudioThreadMixes) {
    const auto file = LoopingTune().Build();
    Write("tune.mod", file);
    ASSERT_EQ(Run("--raw --blocks 300 tune.mod"), 0) << Err();
    const auto raw = Out();
    ASSERT_EQ(Run("--blocks 300 -o song.wav tune.mod"), 0) << Err();
    const auto wav = ReadAll(dir + "/song.wav");
    ASSERT_EQ(wav.size(), 44 + raw.size());
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), wav.begin() + 44));

    std::vector<uint8_t> sound, scope;
    Direct(file, 300, kStartVolume, sound, scope);
    EXPECT_EQ(raw, sound);
    for (int i = 0; i < kBlockBytes; ++i) ASSERT_EQ(raw[i], 0) << "block 0 is silent, byte " << i;
    EXPECT_NE(std::count(raw.begin() + 6 * kBlockBytes, raw.end(), 0), long(raw.size() - 6 * kBlockBytes));
}

TEST_F(RenderTool, VolumeIsSetAfterTheStart) {
    const auto file = LoopingTune().Build();
    Write("tune.mod", file);
    for (int volume : {0, 17, kStartVolume, 50, 64}) {
        ASSERT_EQ(Run("--volume " + std::to_string(volume) + " --raw --blocks 100 -o - tune.mod"), 0) << Err();
        std::vector<uint8_t> sound, scope;
        Direct(file, 100, volume, sound, scope);
        EXPECT_EQ(Out(), sound) << volume;
    }
}

// Without --volume the tune sounds as the player plays it from start-up.
TEST_F(RenderTool, DefaultVolumeIsThePlayersStartUpVolume) {
    Write("tune.mod", LoopingTune().Build());
    ASSERT_EQ(Run("--raw --blocks 100 tune.mod"), 0) << Err();
    const auto plain = Out();
    ASSERT_EQ(Run("--raw --blocks 100 --volume 48 tune.mod"), 0) << Err();
    EXPECT_EQ(Out(), plain);
    ASSERT_EQ(Run("--raw --blocks 100 --volume 50 tune.mod"), 0) << Err();
    EXPECT_NE(Out(), plain);
}

TEST_F(RenderTool, ScopeGivesFourPicturesPerBlockAfterEachMix) {
    const auto file = LoopingTune().Build();
    Write("tune.mod", file);
    ASSERT_EQ(Run("--scope --seconds 2.5 tune.mod"), 0) << Err();
    const auto pictures = Out();
    ASSERT_EQ(pictures.size(), 125u * 128);
    std::vector<uint8_t> sound, scope;
    Direct(file, 125, kStartVolume, sound, scope);
    EXPECT_EQ(pictures, scope);
    EXPECT_FALSE(Exists(dir + "/tune.wav"));
}

TEST_F(RenderTool, WithoutALengthItRendersUntilTheSongLoops) {
    Write("tune.mod", LoopingTune().Build());
    ASSERT_EQ(Run("--raw -o loop.raw tune.mod"), 0) << Err();
    EXPECT_EQ(ReadAll(dir + "/loop.raw").size(), 192u * kBlockBytes);
    EXPECT_EQ(Err(), "tune.mod: 0:03.84 (192 blocks) until it loops\n");
}

// The song's first pass is 192 blocks; every later one 96, for its last position
// jumps back to itself.
TEST_F(RenderTool, RepeatsPlayOnUntilTheSongHasLoopedOnceMoreEach) {
    const auto file = LoopingTune().Build();
    Write("tune.mod", file);
    ASSERT_EQ(Run("--repeats 2 --raw -o three.raw tune.mod"), 0) << Err();
    EXPECT_EQ(Err(),
              "tune.mod: 0:03.84 (192 blocks) until it loops\n"
              "tune.mod: 0:07.68 (384 blocks) until it has looped 3 times\n");
    std::vector<uint8_t> sound, scope;
    Direct(file, 384, kStartVolume, sound, scope);
    EXPECT_EQ(ReadAll(dir + "/three.raw"), sound);
    ASSERT_EQ(Run("--repeats 0 --raw -o once.raw tune.mod"), 0) << Err();
    EXPECT_EQ(ReadAll(dir + "/once.raw").size(), 192u * kBlockBytes);
}

// --rate 48000 is --hifi; 44100 gives a WAV file at that rate, of 882-frame blocks.
TEST_F(RenderTool, RateChoosesTheHiFiRate) {
    Write("tune.mod", LoopingTune().Build());
    ASSERT_EQ(Run("--hifi --raw --blocks 50 tune.mod"), 0) << Err();
    const auto hifi = Out();
    ASSERT_EQ(Run("--rate 48000 --raw --blocks 50 tune.mod"), 0) << Err();
    EXPECT_EQ(Out(), hifi);
    ASSERT_EQ(Run("--rate 48000 --hifi --raw --blocks 50 tune.mod"), 0) << Err();
    EXPECT_EQ(Out(), hifi);
    ASSERT_EQ(Run("--rate 44100 --blocks 10 tune.mod"), 0) << Err();
    const auto wav = ReadAll(dir + "/tune.wav");
    EXPECT_EQ(Le32(wav, 24), 44100u);
    EXPECT_EQ(Le32(wav, 40), 10u * 882 * 4);
}

TEST_F(RenderTool, SongsThatDoNotLoopStopAfterTenMinutes) {
    Write("long.mod", EndlessTune().Build());
    ASSERT_EQ(Run("--scope -o long.scope long.mod"), 0) << Err();
    EXPECT_EQ(ReadAll(dir + "/long.scope").size(), 30000u * 128);
    EXPECT_EQ(Err(), "long.mod: no loop within 10:00.00 (30000 blocks)\n");
}

TEST_F(RenderTool, UnreadableOrRefusedFilesLeaveNoOutput) {
    std::vector<uint8_t> unknown = LoopingTune().Build();
    unknown[26] = 'X';
    std::vector<uint8_t> cut = LoopingTune().Build();
    cut.resize(cut.size() - 1);
    Write("unknown.mod", unknown);
    Write("cut.mod", cut);
    Write("empty.mod", {});
    const char* names[] = {"missing.mod", "unknown.mod", "cut.mod", "empty.mod"};
    for (const char* name : names) {
        const std::string stem = std::string(name).substr(0, std::string(name).size() - 4);
        for (const std::string options : {"", "-o given.wav", "--raw -o given.raw", "--scope"}) {
            EXPECT_EQ(Run(options + " " + name), 1) << name << " " << options;
            const std::string err = Err();
            EXPECT_EQ(err.rfind(std::string("quadwave-render: ") + name + ": ", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_TRUE(Out().empty());
            EXPECT_FALSE(Exists(dir + "/" + stem + ".wav")) << name << " " << options;
            EXPECT_FALSE(Exists(dir + "/given.wav"));
            EXPECT_FALSE(Exists(dir + "/given.raw"));
        }
    }
}

TEST_F(RenderTool, DirectoriesAndEndlessDevicesAreRefused) {
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    for (const std::string path : {".", "/dev/zero", "fifo"}) {  // a FIFO without a writer is not waited on
        EXPECT_EQ(Run("--raw -o x.raw " + path), 1) << path;
        EXPECT_EQ(Err().rfind("quadwave-render: " + path + ": ", 0), 0u) << Err();
        EXPECT_FALSE(Exists(dir + "/x.raw"));
    }
}

TEST_F(RenderTool, BadOptionsGiveTheUsageLineAndStatus2) {
    Write("tune.mod", LoopingTune().Build());
    const char* cases[] = {
        "",                               // no module
        "--frobnicate tune.mod",          // unknown option
        "--blocks tune.mod",              // value missing
        "tune.mod --blocks",              // value missing at the end
        "--blocks -3 tune.mod",           // negative
        "--blocks 12x tune.mod",          // not a number
        "--blocks 99999999999 tune.mod",  // longer than a WAV file holds
        "--seconds 1..5 tune.mod",        // not a number
        "--seconds . tune.mod",
        "--blocks 5 --seconds 2 tune.mod",  // both lengths
        "--volume 65 tune.mod",           // above 64
        "--volume -1 tune.mod",
        "-o '' tune.mod",                 // empty output name
        "tune.mod other.mod",             // two modules
        "--raw --scope tune.mod",         // two outputs at once
        "--scope tune.mod --raw",
        "--raw=yes tune.mod",             // a value for an option that takes none
        "--seconds '' tune.mod",
        "--seconds 2.5x tune.mod",
        "--seconds +2 tune.mod",
        "--seconds 48696 tune.mod",       // a block more than a WAV file holds
        "--separation 101 tune.mod",      // above 100
        "--separation -1 tune.mod",
        "--separation half tune.mod",
        "--hifi --blocks 2000000 tune.mod",  // longer than a hi-fi WAV file holds
        "--rate 44100 --blocks 1300000 tune.mod",
        "--rate 22050 tune.mod",          // not a hi-fi rate
        "--rate 96000 tune.mod",
        "--repeats -1 tune.mod",          // for ever has no end to render to
        "--repeats 100 tune.mod",
        "--repeats 2 --blocks 5 tune.mod",  // a length and repeats
        "--seconds 2 --repeats 2 tune.mod",
        "--hifi=yes tune.mod",
    };
    for (const char* args : cases) {
        EXPECT_EQ(Run(args), 2) << args;
        const std::string err = Err();
        EXPECT_NE(err.find("usage: quadwave-render"), std::string::npos) << args;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(Exists(dir + "/tune.wav")) << args;
    }
}

TEST_F(RenderTool, HelpDescribesEveryOptionOnStandardOutput) {
    for (const char* help : {"--help", "-h", "--blocks 3 --help"}) {
        ASSERT_EQ(Run(help), 0) << help;
        const std::vector<uint8_t> out = Out();
        const std::string text(out.begin(), out.end());
        EXPECT_EQ(text.rfind("usage: quadwave-render [--blocks N | --seconds S | --repeats N]", 0), 0u) << text;
        for (const char* option : {"\n  --blocks N ", "\n  --seconds S ", "\n  --repeats N ", "\n  --volume V ",
                                   "\n  --hifi ", "\n  --rate R ",
                                   "\n  --separation P ", "\n  --raw ", "\n  --scope ", "\n  -o OUT ",
                                   "\n  -h, --help "}) {
            EXPECT_NE(text.find(option), std::string::npos) << option;
        }
        EXPECT_EQ(Err(), "");
    }
}

// Seconds go to the nearest whole block (20 ms), a half block up, reckoned exactly
// from the decimals as written.
TEST_F(RenderTool, SecondsRoundToTheNearestBlock) {
    Write("tune.mod", LoopingTune().Build());
    const std::pair<const char*, size_t> cases[] = {
        {"0", 0},     {"0.009", 0}, {"0.01", 1},  {"0.03", 2}, {".5", 25},         {"5.", 250},
        {"0.0299999999999", 1},     {"0.0100000000001", 1},   {"1.4899999999", 74}, {"00002.50", 125},
    };
    for (const auto& [seconds, blocks] : cases) {
        ASSERT_EQ(Run(std::string("--scope --seconds ") + seconds + " tune.mod"), 0) << Err();
        EXPECT_EQ(Out().size(), blocks * 128) << seconds;
    }
}

TEST_F(RenderTool, DefaultWavNameReplacesTheExtension) {
    const auto file = LoopingTune().Build();
    ASSERT_EQ(mkdir((dir + "/sub.d").c_str(), 0755), 0);
    Write("sub.d/song.v3.mod", file);
    Write("sub.d/plain", file);
    Write("sub.d/.hidden", file);
    Write("sub.d/song.wav", file);
    ASSERT_EQ(Run("--blocks 2 sub.d/song.v3.mod"), 0) << Err();
    ASSERT_EQ(Run("--blocks 2 sub.d/plain"), 0) << Err();
    ASSERT_EQ(Run("--blocks 2 sub.d/.hidden"), 0) << Err();
    EXPECT_TRUE(Exists(dir + "/sub.d/song.v3.wav"));
    EXPECT_TRUE(Exists(dir + "/sub.d/plain.wav"));
    EXPECT_TRUE(Exists(dir + "/sub.d/.hidden.wav"));
    // A module already named .wav would be overwritten: the tool refuses.
    EXPECT_EQ(Run("--blocks 2 sub.d/song.wav"), 2);
    EXPECT_EQ(ReadAll(dir + "/sub.d/song.wav"), file);
}

}  // namespace
