#include "audio/Playback.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
        static Playback system(OpenDefaultOutput);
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

// The audio thread allocates nothing and waits on nothing but the device's
// blocking write, which paces it at 50 blocks a second.
void* Playback::AudioThreadMain(void* self) {
    Playback& playback = *static_cast<Playback*>(self);
    Player& player = *playback.player;
    AudioOutput& device = *playback.output;
    while (!playback.stopAudio.load(std::memory_order_acquire)) {
        player.RenderBlock();
        device.Write(player.mixer.Output());
    }
    return nullptr;
}

void Playback::Release() {
    player.reset();
    module.reset();
    output.reset();  // closes the device
}

bool Playback::Start(TuneFile* file, int volume) {
    Stop();  // one audio thread at most, whatever the caller forgot
    if (file == nullptr) return false;

    output = openOutput();
    if (!output) return false;
    if (!output->Configure()) {
        Release();
        return false;
    }

    module = std::make_unique<Module>(file->bytes.get(), file->count);
    if (module->Parse() != 0) {
        Release();
        return false;
    }
    player = std::make_unique<Player>(module.get(), true);
    if (player->Init() != 0) {
        Release();
        return false;
    }
    player->mixer.masterVolume.store(volume);

    stopAudio.store(false, std::memory_order_release);
    if (pthread_create(&audioThread, nullptr, AudioThreadMain, this) != 0) {
        Release();
        return false;
    }
    audioThreadRunning = true;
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
