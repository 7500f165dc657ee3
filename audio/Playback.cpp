#include "audio/Playback.h"

#include <new>
#include <string>

#include "audio/DefaultOutput.h"
#include "library/WholeFile.h"

namespace {

// Far more than any module needs: a bigger file in "modules" is a stray one, and
// reading it whole could stall or exhaust the console.
const size_t kMaxTuneBytes = 16 * 1024 * 1024;

// The newest Playback alive, which the screen's calls act on; null when none is.
Playback* newest = nullptr;

Playback& Current() {
    if (newest == nullptr) {
        static Playback system(OpenDefaultOutput);
    }
    return *newest;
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

// Only regular files are read, so that a FIFO or device node among the tunes cannot
// hang the player.
std::unique_ptr<TuneFile> LoadTuneFile(const char* path) {
    auto file = std::make_unique<TuneFile>();
    std::string why;
    const bool read = ReadWholeFile(
        path, kMaxTuneBytes,
        [&file](size_t count) {
            file->count = static_cast<uint32_t>(count);
            file->bytes.reset(new (std::nothrow) uint8_t[count]);
            return file->bytes.get();
        },
        why);
    return read ? std::move(file) : nullptr;
}

bool StartTune(TuneFile* file, int volume) { return Current().Start(file, volume); }
void StopTune() { Current().Stop(); }
void SetTuneVolume(int volume) { Current().SetVolume(volume); }
LSoundPlayer* CurrentSoundPlayer() { return Current().Mixer(); }
