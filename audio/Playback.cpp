#include "audio/Playback.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

#include "audio/AudioOutput.h"
#include "audio/DefaultOutput.h"
#include "audio/LSoundPlayer.h"
#include "audio/PlaybackTestHook.h"
#include "module/Module.h"
#include "module/Player.h"

namespace {

// Far more than any module needs: a bigger file in "modules" is a stray one, and
// reading it whole could stall or exhaust the console.
const off_t kMaxTuneBytes = 16 * 1024 * 1024;

// One tune at a time. Written by the main thread only while no audio thread runs
// (before creating it, after joining it), so the audio thread reads them unlocked.
AudioOutputFactory outputFactory = OpenDefaultOutput;
AudioOutput* soundOutput = nullptr;  // the playing tune's configured device, or null; owned
Module* tuneModule = nullptr;        // the playing tune's module, or null; owned
Player* tunePlayer = nullptr;        // its replay routine, or null; owned, owns the mixer
std::atomic<bool> stopAudio{false};  // tells the audio thread to finish
pthread_t audioThread;               // valid while audioThreadRunning
bool audioThreadRunning = false;     // started and not yet joined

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

// The audio thread: mixes the block before the tick, so the first block is
// silence and block k carries what the first k ticks did. It allocates nothing and
// waits on nothing but the device's blocking write, which paces it at 50 blocks a
// second.
void* AudioThreadMain(void*) {
    LSoundPlayer* mixer = tunePlayer->mixer;
    const uint8_t* block = mixer->Output();
    while (!stopAudio.load(std::memory_order_acquire)) {
        mixer->MixBlock();
        tunePlayer->Tick();
        soundOutput->Write(block);
    }
    return nullptr;
}

// Back to idle: player (with its mixer), module, device, in that order.
void ReleaseTune() {
    delete tunePlayer;
    tunePlayer = nullptr;
    delete tuneModule;
    tuneModule = nullptr;
    delete soundOutput;  // closes the device
    soundOutput = nullptr;
}

}  // namespace

void SetAudioOutputFactory(AudioOutputFactory factory) {
    outputFactory = factory ? factory : OpenDefaultOutput;
}

TuneFile* LoadTuneFile(const char* path) {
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
    uint32_t count = static_cast<uint32_t>(info.st_size);
    uint8_t* bytes = new (std::nothrow) uint8_t[count];
    if (!bytes || !ReadExactly(fd, bytes, count)) {
        delete[] bytes;
        close(fd);
        return nullptr;
    }
    close(fd);
    TuneFile* file = new (std::nothrow) TuneFile{bytes, count};
    if (!file) delete[] bytes;
    return file;
}

void FreeTuneFile(TuneFile* file) {
    if (!file) return;
    delete[] file->bytes;
    delete file;
}

bool StartTune(TuneFile* file) {
    StopTune();  // one audio thread at most, whatever the caller forgot
    if (!file) return false;

    soundOutput = outputFactory();
    if (!soundOutput) return false;
    if (!soundOutput->Configure()) {
        ReleaseTune();
        return false;
    }

    tuneModule = new Module(file->bytes, file->count);
    if (tuneModule->Parse() != 0) {
        ReleaseTune();
        return false;
    }
    tunePlayer = new Player(tuneModule, true);
    if (tunePlayer->Init() != 0) {
        ReleaseTune();
        return false;
    }

    stopAudio.store(false, std::memory_order_release);
    if (pthread_create(&audioThread, nullptr, AudioThreadMain, nullptr) != 0) {
        ReleaseTune();
        return false;
    }
    audioThreadRunning = true;
    return true;
}

void StopTune() {
    stopAudio.store(true, std::memory_order_release);
    if (audioThreadRunning) {
        pthread_join(audioThread, nullptr);
        audioThreadRunning = false;
    }
    ReleaseTune();
}

void SetTuneVolume(int volume) {
    if (tunePlayer) tunePlayer->mixer->masterVolume.store(volume);
}

LSoundPlayer* CurrentSoundPlayer() { return tunePlayer ? tunePlayer->mixer : nullptr; }
