#include "audio/TuneFile.h"

#include <new>

#include "library/WholeFile.h"
#include "module/Module.h"

// Only regular files are read, so that a FIFO or device node among the tunes cannot
// hang the player.
std::unique_ptr<TuneFile> LoadTuneFile(const char* path, std::string* whyNot) {
    auto file = std::make_unique<TuneFile>();
    std::string why;
    const bool read = ReadWholeFile(
        path, Module::kLargestFile,
        [&file](size_t count) {
            file->count = static_cast<uint32_t>(count);
            file->bytes.reset(new (std::nothrow) uint8_t[count]);
            return file->bytes.get();
        },
        why);
    if (!read && whyNot != nullptr) *whyNot = why;
    return read ? std::move(file) : nullptr;
}
