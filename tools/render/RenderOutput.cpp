/*
 * Writes to a file or standard output, keeping the errno of the first failed write so that later
 * writes are skipped and Close reports it. A file left incomplete is removed, either by Close or,
 * when Close never ran, by the destructor through Discard. Standard output is never closed.
 */
#include "tools/render/RenderOutput.h"

#include <cerrno>
#include <cstring>

RenderOutput::~RenderOutput() { Discard(); }

bool RenderOutput::Open(const std::string& outputPath, std::string& why) {
    path = outputPath;
    file = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

bool RenderOutput::Write(const uint8_t* data, size_t count) {
    // A short fwrite may leave errno at 0; EIO then still marks the failure.
    if (error == 0 && std::fwrite(data, 1, count, file) != count) error = errno ? errno : EIO;
    return error == 0;
}

bool RenderOutput::Close(std::string& why) {
    if (error == 0 && std::fflush(file) != 0) error = errno;
    if (file != stdout) {
        if (std::fclose(file) != 0 && error == 0) error = errno;
        if (error != 0) std::remove(path.c_str());
    }
    file = nullptr;
    if (error == 0) return true;
    why = std::strerror(error);
    return false;
}

void RenderOutput::Discard() {
    if (file == nullptr) return;
    if (file != stdout) {
        std::fclose(file);
        std::remove(path.c_str());
    }
    file = nullptr;
}
