#include "audio/Playback.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <new>

#include "audio/DefaultOutput.h"

namespace {

// Far more than any module needs: a bigger file in "modules" is a stray one, and
// reading it whole could stall or exhaust the console.
const off_t kMaxTuneBytes = 16 * 1024 * 1024;

// The newest Playback alive, which the screen's calls act on; null when none is.
Playback* newest = nullptr;

Playback& Current() {
    if (newest == nullptr) {
        static Playback system([](std::string& why) { return OpenDefaultOutput(why); });
    }
    return *newest;
}

// Reads exactly `count` bytes, reading on after short reads. False on an error
// or when the file turns out shorter or longer than `count`: it changed while
// being read, and half of an old and half of a new tune is no tune.
bool ReadExactly(int fd, uint8_t* bytes, size_t count) {
    size_t got = 0;
    while (got < count) {
        ssize_t n = read(fd, bytes + got, count - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            return false;
        }
    }
    uint8_t beyond;
    ssize_t n;
    do {
        n = read(fd, &beyond, 1);
    } while (n == -1 && errno == EINTR);
    return n == 0;
}

}  // namespace

Playback::Playback(OutputOpener openOutput) : openOutput(std::move(openOutput)), outer(newest) {
    newest = this;
}

Playback::~Playback() {
    Stop();
    newest = outer;
}

// The audio thread allocates nothing. The device's blocking write paces it at 50
// blocks a second. Where writes come back at once (a device that does not block,
// or one failing every write) the clock paces it instead: it keeps at most
// kLeadBlocks ahead of the time its blocks take to play and sleeps the rest, so
// the tune keeps time and the processor stays idle. A write that blocked shows the
// device pacing, and the reckoning starts over from it, so where a device blocks,
// its own pace (and its clock's drift) rules.
void* Playback::AudioThreadMain(void* self) {
    using Clock = std::chrono::steady_clock;
    constexpr Clock::duration kBlockTime = std::chrono::milliseconds(20);
    constexpr Clock::duration kBlocked = std::chrono::milliseconds(2);  // a write this long waited on the device
    constexpr int kLeadBlocks = 3;  // more than the ALSA buffer, so a blocking device fills its own

    Playback& playback = *static_cast<Playback*>(self);
    Player& player = *playback.player;
    AudioOutput& device = *playback.output;
    Clock::time_point played = Clock::now();  // when all blocks written so far will have played
    while (!playback.stopAudio.load(std::memory_order_acquire)) {
        player.RenderBlock();
        const Clock::time_point before = Clock::now();
        device.Write(player.mixer.Output());
        const Clock::time_point after = Clock::now();
        played += kBlockTime;
        // After a stall the time lost is not made up with a burst of blocks.
        if (after - before >= kBlocked || played < after) played = after;
        if (played - after > kLeadBlocks * kBlockTime) {
            std::this_thread::sleep_until(played - kLeadBlocks * kBlockTime);
        }
    }
    return nullptr;
}

void Playback::Release() {
    player.reset();
    module.reset();
    output.reset();  // closes the device
}

bool Playback::Fail(const std::string& why, bool device) {
    Release();
    failure = why;
    deviceFailed = device;
    return false;
}

bool Playback::Start(TuneFile* file, int volume) {
    Stop();  // one audio thread at most, whatever the caller forgot
    if (file == nullptr) return Fail("no file");

    std::string why;
    output = openOutput(why);
    if (!output) return Fail("no sound device (" + why + ")", true);
    if (!output->Configure()) return Fail("the sound device refuses 22050 Hz 16-bit stereo", true);

    module = std::make_unique<Module>(file->bytes.get(), file->count);
    if (module->Parse() != 0) return Fail(std::string("not a playable module: ") + module->RefusalReason());
    player = std::make_unique<Player>(module.get(), true);
    if (player->Init() != 0) return Fail("the mixer could not be set up");
    player->mixer.masterVolume.store(volume);

    stopAudio.store(false, std::memory_order_release);
    const int error = pthread_create(&audioThread, nullptr, AudioThreadMain, this);
    if (error != 0) return Fail(std::string("no audio thread: ") + std::strerror(error));
    audioThreadRunning = true;
    failure.clear();
    deviceFailed = false;
    return true;
}

void Playback::Stop() {
    stopAudio.store(true, std::memory_order_release);
    if (audioThreadRunning) {
        pthread_join(audioThread, nullptr);
        audioThreadRunning = false;
    }
    Release();
}

void Playback::SetVolume(int volume) {
    if (player) player->mixer.masterVolume.store(volume);
}

LSoundPlayer* Playback::Mixer() { return player ? &player->mixer : nullptr; }

std::unique_ptr<TuneFile> LoadTuneFile(const char* path) {
    if (!path) return nullptr;
    // Non-blocking so that a FIFO or device node among the tunes cannot hang the
    // player in open(); only regular files are read.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) return nullptr;
    struct stat info;
    if (fstat(fd, &info) == -1 || !S_ISREG(info.st_mode) || info.st_size > kMaxTuneBytes) {
        close(fd);
        return nullptr;
    }
    auto file = std::make_unique<TuneFile>();
    file->count = static_cast<uint32_t>(info.st_size);
    file->bytes.reset(new (std::nothrow) uint8_t[file->count]);
    const bool read = file->bytes && ReadExactly(fd, file->bytes.get(), file->count);
    close(fd);
    return read ? std::move(file) : nullptr;
}

bool StartTune(TuneFile* file, int volume) { return Current().Start(file, volume); }
void StopTune() { Current().Stop(); }
void SetTuneVolume(int volume) { Current().SetVolume(volume); }
LSoundPlayer* CurrentSoundPlayer() { return Current().Mixer(); }
const std::string& TuneFailure() { return Current().Failure(); }
bool TuneDeviceFailed() { return Current().DeviceFailed(); }
