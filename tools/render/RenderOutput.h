#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Where quadwave-render writes: a file, or standard output for "-". A file that
// could not be written whole is removed, so a failed render leaves none behind.
class RenderOutput {
public:
    RenderOutput() = default;
    ~RenderOutput();
    RenderOutput(const RenderOutput&) = delete;
    RenderOutput& operator=(const RenderOutput&) = delete;

    // False, with the system's reason in `why`, when the file cannot be created.
    bool Open(const std::string& path, std::string& why);
    // False once any write has failed; later writes are skipped.
    bool Write(const uint8_t* data, size_t count);
    // Flushes and closes; false, with the reason, if anything was not written (the
    // file is then removed).
    bool Close(std::string& why);

private:
    void Discard();

    std::FILE* file = nullptr;  // open output, or null
    std::string path;           // its name; "-" for standard output
    int error = 0;              // errno of the first failed write; 0 none
};
