#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <memory>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/AlsaOutput.h"
#include "audio/DefaultOutput.h"
#include "audio/HiFiMixerAt.h"
#include "tests/audio/TempDir.h"

// snd_pcm_writei() as AlsaOutput sees it: a test queues what the next calls do
// (fail with an error, take half the frames) before the real call is made.
namespace {

const int kPlain = 1;              // queued: the call is passed on as it is
const int kTakeHalf = 2;           // queued: the call takes half the frames
std::deque<int> nextWriteResults;  // kPlain, kTakeHalf or a negative error, one per call

}  // namespace

extern "C" snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer,
                                            snd_pcm_uframes_t size) {
    using RealWrite = snd_pcm_sframes_t (*)(snd_pcm_t*, const void*, snd_pcm_uframes_t);
    static RealWrite real = reinterpret_cast<RealWrite>(dlsym(RTLD_NEXT, "snd_pcm_writei"));
    if (nextWriteResults.empty()) return real(pcm, buffer, size);
    int result = nextWriteResults.front();
    nextWriteResults.pop_front();
    if (result < 0) return result;
    return real(pcm, buffer, result == kTakeHalf ? size / 2 : size);
}

namespace {

using Block = std::vector<uint8_t>;

Block Numbered(int n) { return Block(AlsaOutput::kBlockBytes, uint8_t(n)); }

// An ALSA configuration with a PCM "capture" that records what is written to it in
// a file, set up once before the first ALSA call of the test program.
class AlsaOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        config = std::make_unique<TempDir>();
        capturePath = config->File("capture.raw");
        std::ofstream(config->File("asound.conf"))
            << "</usr/share/alsa/alsa.conf>\n"
            << "pcm.capture { type file slave.pcm \"null\" file \"" << capturePath
            << "\" format \"raw\" }\n"
            << "pcm.wavcapture { type file slave.pcm \"null\" file \"" << capturePath
            << "\" format \"wav\" }\n";
        setenv("ALSA_CONFIG_PATH", config->File("asound.conf").c_str(), 1);
    }
    static void TearDownTestSuite() {
        snd_config_update_free_global();
        config.reset();
    }
    void TearDown() override { nextWriteResults.clear(); }

    // Writes `blocks` to the capture PCM (`pcm`, set up for hi-fi blocks if `hifi`)
    // and returns what reached the file.
    static Block Capture(const std::vector<Block>& blocks, bool hifi = false, const char* pcm = "capture") {
        std::remove(capturePath.c_str());
        AlsaOutput output(pcm);
        EXPECT_TRUE(output.Open());
        EXPECT_TRUE(hifi ? output.ConfigureHiFi() : output.Configure());
        for (const Block& block : blocks) output.Write(block.data());
        output.Close();
        std::ifstream in(capturePath, std::ios::binary);
        return Block(std::istreambuf_iterator<char>(in), {});
    }

    static inline std::unique_ptr<TempDir> config;
    static inline std::string capturePath;
};

Block Joined(std::initializer_list<int> numbers) {
    Block joined;
    for (int n : numbers) {
        Block block = Numbered(n);
        joined.insert(joined.end(), block.begin(), block.end());
    }
    return joined;
}

TEST_F(AlsaOutputTest, WriteErrorsAreRecoveredOnceOrTheBlockIsDropped) {
    struct Case {
        const char* name;
        std::deque<int> results;  // of the write calls, from the first block on
        Block captured;           // of blocks 1, 2, 3
    } cases[] = {
        {"no error", {}, Joined({1, 2, 3})},
        {"short write, the rest written on", {kPlain, kPlain, kTakeHalf}, Joined({1, 2, 3})},
        {"underrun, recovered and written again", {kPlain, -EPIPE}, Joined({1, 2, 3})},
        {"underrun twice in a row: block dropped", {kPlain, -EPIPE, -EPIPE}, Joined({1, 3})},
        {"error recovery cannot mend: block dropped", {kPlain, -EIO}, Joined({1, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextWriteResults = c.results;
        EXPECT_EQ(Capture({Numbered(1), Numbered(2), Numbered(3)}), c.captured);
    }
}

// Hi-fi blocks go out whole, 960 frames at a time, at 48000 Hz (the WAV header the
// capture writes tells the rate the PCM was set to).
TEST_F(AlsaOutputTest, HiFiBlocksAreWrittenWholeAt48000) {
    std::vector<Block> blocks;
    Block joined;
    for (int n = 1; n <= 3; ++n) {
        blocks.emplace_back(HiFiMixer48::kBlockBytes, uint8_t(n));
        joined.insert(joined.end(), blocks.back().begin(), blocks.back().end());
    }
    nextWriteResults = {kPlain, kTakeHalf};
    EXPECT_EQ(Capture(blocks, true), joined);
    const Block wav = Capture(blocks, true, "wavcapture");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav[24] | wav[25] << 8 | wav[26] << 16 | wav[27] << 24, HiFiMixer48::kRate);
    EXPECT_EQ(Block(wav.end() - joined.size(), wav.end()), joined);
}

TEST_F(AlsaOutputTest, UnknownPcmDoesNotOpen) {
    AlsaOutput output("no-such-pcm");
    EXPECT_FALSE(output.Open());
    output.Close();
}

// Without "/dev/dsp" the ALSA default PCM is the output, and without that none.
TEST(DefaultOutputTest, AlsaDefaultStandsInForTheMissingOssDevice) {
    if (access("/dev/dsp", F_OK) == 0) GTEST_SKIP() << "/dev/dsp exists";
    TempDir dir;
    struct Case {
        const char* name;
        std::string defaultPcm;  // definition of pcm.!default
        bool opens;
    } cases[] = {
        {"default records", "{ type file slave.pcm \"null\" file \"" + dir.File("out.raw") + "\" }", true},
        {"default names no PCM", "\"no-such-pcm\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string config = dir.File("asound.conf");
        std::ofstream(config) << "</usr/share/alsa/alsa.conf>\npcm.!default " << c.defaultPcm << "\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        snd_config_update_free_global();  // read the new configuration
        // Exact sound asks the OSS device first, hi-fi asks ALSA first: without a
        // device, both are named, with what each said, in the order they were asked.
        struct Opener {
            std::unique_ptr<AudioOutput> (*open)(std::string& why);
            bool hifi;
            const char* askedFirst;
            const char* askedNext;
        };
        for (const Opener& o : {Opener{OpenDefaultOutput, false, "/dev/dsp: ", "ALSA \"default\": "},
                                Opener{OpenHiFiOutput, true, "ALSA \"default\": ", "/dev/dsp: "}}) {
            SCOPED_TRACE(o.hifi ? "hi-fi" : "exact");
            std::string why;
            std::unique_ptr<AudioOutput> output = o.open(why);
            EXPECT_EQ(output != nullptr, c.opens);
            if (output) {
                EXPECT_TRUE(o.hifi ? output->ConfigureHiFi() : output->Configure());
            } else {
                EXPECT_EQ(why.rfind(o.askedFirst, 0), 0u) << why;
                EXPECT_THAT(why, ::testing::HasSubstr(std::string("; ") + o.askedNext)) << why;
            }
        }
    }
    snd_config_update_free_global();
}

}  // namespace
