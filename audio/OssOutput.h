#pragma once
#include <string>

#include "audio/AudioOutput.h"

// The OSS sound device, the console's own output.
class OssOutput : public AudioOutput {
public:
    static constexpr const char* dspPath = "/dev/dsp";

    explicit OssOutput(const char* path = dspPath);
    ~OssOutput() override;

    // Opens the device write-only in blocking mode; false, with the system's reason
    // in `why` when given, when it is absent or busy.
    bool Open(std::string* why = nullptr);
    bool Configure() override;
    void Write(const uint8_t* block) override;
    void Close() override;

private:
    const char* path;  // device node, not owned
    int dspFd = -1;    // open device, or -1
};
