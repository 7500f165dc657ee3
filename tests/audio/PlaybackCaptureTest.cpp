// End to end: the real player binary plays a tune on the system's sound output,
// and an ALSA configuration records what reaches the device. The recording must
// be bit-exact with quadwave-render's blocks of the same tune.
#include <fcntl.h>
#include <glob.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/audio/TempDir.h"
#include "tests/support/TestTune.h"

extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;

const int kBlockBytes = 1764;
const int kComparedBlocks = 200;
const int kBytesPerSecond = 22050 * 4;

// A sanitizer runtime must be the first library loaded, so alsa-oss cannot be
// preloaded into a sanitized player.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif

std::string Bin(const char* name) { return std::string(QW_BIN_DIR) + "/" + name; }

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Starts `args` with this process's environment less any ALSA or preload
// settings, plus `extra` ("NAME=value").
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("ALSA_CONFIG_PATH=", 0) != 0)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    if (pid == -1 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first kComparedBlocks blocks of `tune` at volume 50, the volume
// qw-play-tune-for-test (play_tune.cpp) starts it at.
Bytes Rendered(const TempDir& dir, const std::string& tune) {
    std::string output = dir.File("rendered.raw");
    pid_t render = Spawn({Bin("quadwave-render"), "--raw", "--blocks", std::to_string(kComparedBlocks),
                          "--volume", "50", "-o", output, tune},
                         {});
    EXPECT_EQ(ExitCode(render), 0) << "quadwave-render";
    return ReadAll(output);
}

void ExpectSameBlocks(const Bytes& captured, const Bytes& rendered) {
    ASSERT_EQ(rendered.size(), size_t(kComparedBlocks * kBlockBytes));
    ASSERT_GE(captured.size(), rendered.size());
    for (int k = 0; k < kComparedBlocks; ++k) {
        auto begin = k * kBlockBytes;
        ASSERT_TRUE(std::equal(rendered.begin() + begin, rendered.begin() + begin + kBlockBytes,
                               captured.begin() + begin))
            << "block " << k;
    }
}

// An ALSA configuration: the system's, plus `pcm` defined as a PCM that records
// everything written to it, raw, into `file`.
std::string RecordingConfig(const TempDir& dir, const char* pcm, const std::string& file) {
    std::string path = dir.File("asound.conf");
    std::ofstream(path) << "</usr/share/alsa/alsa.conf>\n"
                        << pcm << " { type file slave.pcm \"null\" file \"" << file
                        << "\" format \"raw\" }\n";
    return path;
}

std::string AlsaOssLibrary() {
    glob_t found;
    std::string library;
    if (glob("/usr/lib/*/libaoss.so*", 0, nullptr, &found) == 0) library = found.gl_pathv[0];
    globfree(&found);
    return library;
}

// The OSS path: alsa-oss turns "/dev/dsp" into the ALSA PCM "dsp0", which records.
// A recording PCM over "null" takes every write at once (alsa-oss asks that
// unconstrained PCM for a buffer of hundreds of megabytes, only written out on
// close), so the player's own clock paces it: the tune plays a little longer than
// the compared blocks take.
TEST(PlaybackCaptureTest, OssDeviceGetsTheRenderedBlocks) {
    std::string aoss = AlsaOssLibrary();
    if (aoss.empty()) GTEST_SKIP() << "alsa-oss is not installed";
    if (kSanitized) GTEST_SKIP() << "alsa-oss cannot be preloaded into a sanitized build";
    TempDir dir;
    std::string tune = dir.Write("tune.mod", MakeTestTune());
    std::string capture = dir.File("capture.raw");
    std::string config = RecordingConfig(dir, "pcm.dsp0", capture);

    pid_t player = Spawn({Bin("qw-play-tune-for-test"), tune, std::to_string(kComparedBlocks / 50.0 + 0.5)},
                         {"LD_PRELOAD=" + aoss, "ALSA_CONFIG_PATH=" + config});
    ASSERT_EQ(ExitCode(player), 0);
    ExpectSameBlocks(ReadAll(capture), Rendered(dir, tune));
}

// Reads the FIFO `fd` no faster than a sound card plays until `player` has exited
// and the FIFO is drained; returns what was read.
Bytes ReadAtPlaybackRate(int fd, pid_t player, int& exitCode) {
    Bytes captured;
    uint8_t chunk[4096];
    bool running = true;
    auto start = std::chrono::steady_clock::time_point{};
    for (;;) {
        if (running) {
            int status = 0;
            if (waitpid(player, &status, WNOHANG) == player) {
                running = false;
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        size_t allowed = sizeof chunk;
        if (running && !captured.empty()) {
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            double due = seconds * kBytesPerSecond + sizeof chunk - double(captured.size());
            allowed = due <= 0 ? 0 : due < sizeof chunk ? size_t(due) : sizeof chunk;
        }
        pollfd ready{fd, POLLIN, 0};
        if (allowed == 0 || poll(&ready, 1, 5) <= 0) {
            if (!running) break;
            if (allowed == 0) usleep(2000);
            continue;
        }
        ssize_t n = read(fd, chunk, allowed);
        if (n > 0) {
            if (captured.empty()) start = std::chrono::steady_clock::now();
            captured.insert(captured.end(), chunk, chunk + n);
        } else if (!running) {
            break;  // no writer left and nothing buffered
        } else {
            usleep(2000);  // the player has not opened the FIFO yet
        }
    }
    return captured;
}

// The ALSA path, taken where "/dev/dsp" cannot be opened: the default PCM records
// into a FIFO that this test reads at the rate of a sound card, so the blocking
// writes must pace the player at 50 blocks a second.
TEST(PlaybackCaptureTest, AlsaDefaultGetsTheRenderedBlocksAtPlaybackRate) {
    if (access("/dev/dsp", F_OK) == 0) GTEST_SKIP() << "/dev/dsp exists, so ALSA is not used";
    TempDir dir;
    std::string tune = dir.Write("tune.mod", MakeTestTune());
    std::string fifo = dir.File("capture.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string config = RecordingConfig(dir, "pcm.!default", fifo);
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_NE(fd, -1);
    fcntl(fd, F_SETPIPE_SZ, 4096);  // the least slack between player and reader

    const double playSeconds = 5;
    pid_t player = Spawn({Bin("qw-play-tune-for-test"), tune, std::to_string(playSeconds)},
                         {"ALSA_CONFIG_PATH=" + config});
    ASSERT_NE(player, -1);
    int exitCode = -1;
    Bytes captured = ReadAtPlaybackRate(fd, player, exitCode);
    close(fd);
    EXPECT_EQ(exitCode, 0);

    // Paced, the player writes what it plays in its time plus what the buffers
    // hold; unpaced, it would write thousands of blocks.
    double blocks = double(captured.size()) / kBlockBytes;
    EXPECT_LE(blocks, (playSeconds + 0.5) * 50);
    ExpectSameBlocks(captured, Rendered(dir, tune));
}

}  // namespace
