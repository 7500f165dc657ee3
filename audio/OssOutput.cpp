#include "audio/OssOutput.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// 8 fragments of 2^7 bytes: the driver holds at most 1024 bytes (11.6 ms), so a
// tick reaches the speaker about one block after it was mixed.
const int kFragmentSetting = 0x80007;

}  // namespace

OssOutput::OssOutput(const char* path) : path(path) {}

OssOutput::~OssOutput() { Close(); }

bool OssOutput::Open(std::string* why) {
    dspFd = open(path, O_WRONLY);
    if (dspFd == -1 && why != nullptr) *why = std::string(path) + ": " + std::strerror(errno);
    return dspFd != -1;
}

bool OssOutput::Configure() {
    int rate = kRate;
    int format = AFMT_S16_LE;
    int stereo = 1;
    int fragments = kFragmentSetting;
    // Every request is issued even after one has failed; the values the driver
    // writes back are not checked, a driver that accepts them is trusted to play.
    bool refused = ioctl(dspFd, SNDCTL_DSP_SPEED, &rate) == -1;
    refused |= ioctl(dspFd, SNDCTL_DSP_SETFMT, &format) == -1;
    refused |= ioctl(dspFd, SNDCTL_DSP_STEREO, &stereo) == -1;
    refused |= ioctl(dspFd, SNDCTL_DSP_SETFRAGMENT, &fragments) == -1;
    if (refused) Close();
    return !refused;
}

void OssOutput::Write(const uint8_t* block) {
    // A short write or an error loses the rest of this block; the next one follows
    // on time, which matters more than the lost 20 ms.
    ssize_t ignored = write(dspFd, block, kBlockBytes);
    (void)ignored;
}

void OssOutput::Close() {
    if (dspFd != -1) close(dspFd);
    dspFd = -1;
}
