// Plays a tune file on the system's sound output for a while, the way the player
// does: LoadTuneFile, a Playback over the system's sound device, wait, Stop. For
// the capture tests only.
//   qw-play-tune-for-test TUNE [SECONDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "audio/DefaultOutput.h"
#include "audio/Playback.h"

// The master volume the capture tests render their comparison blocks at.
constexpr int kVolume = 50;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: qw-play-tune-for-test TUNE [SECONDS]\n");
        return 2;
    }
    double seconds = argc == 3 ? std::atof(argv[2]) : 5.0;
    std::unique_ptr<TuneFile> file = LoadTuneFile(argv[1]);
    if (!file) {
        std::fprintf(stderr, "qw-play-tune-for-test: cannot read %s\n", argv[1]);
        return 1;
    }
    Playback playback(OpenDefaultOutput);
    if (!playback.Start(std::move(file), kVolume)) {
        std::fprintf(stderr, "qw-play-tune-for-test: no sound output or no tune in %s\n", argv[1]);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    playback.Stop();
    return 0;
}
