#include "web/WebPlayback.h"

#include <cstring>

bool WebPlayback::Start(std::unique_ptr<TuneFile> file, int volume) {
    tune = std::move(file);
    SetVolume(volume);
    scopeShown = false;
    ++tuneChanges;
    return true;
}

void WebPlayback::Stop() {
    if (tune == nullptr) return;
    tune.reset();
    scopeShown = false;
    ++tuneChanges;
}

// Until the worklet has posted a block of the new tune, the scope shows nothing,
// as a desktop's does before its first block.
bool WebPlayback::ReadScope(ScopePictures pictures) const {
    if (!scopeShown) return false;
    std::memcpy(pictures, posted, sizeof posted);
    return true;
}
