#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/soundcard.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/OssOutput.h"
#include "tests/audio/TempDir.h"

// ioctl() as OssOutput sees it: requests on the file standing in for the device are
// recorded and answered here (a file or /dev/full would refuse them); every other
// descriptor reaches the real ioctl().
namespace {

struct Request {
    unsigned long request;  // SNDCTL_DSP_...
    int value;              // the int it pointed to
    bool operator==(const Request& other) const {
        return request == other.request && value == other.value;
    }
};

struct stat fakeDevice;             // the file standing in for the device
bool answering = false;             // requests on fakeDevice are answered here
unsigned long refusedRequest = 0;   // answered with -1; 0 refuses none
std::vector<Request> requests;      // those answered, in order

bool IsFakeDevice(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && info.st_dev == fakeDevice.st_dev &&
           info.st_ino == fakeDevice.st_ino;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (answering && IsFakeDevice(fd)) {
        requests.push_back({request, *static_cast<int*>(argument)});
        if (request != refusedRequest) return 0;
        errno = EINVAL;
        return -1;
    }
    using RealIoctl = int (*)(int, unsigned long, ...);
    static RealIoctl real = reinterpret_cast<RealIoctl>(dlsym(RTLD_NEXT, "ioctl"));
    return real(fd, request, argument);
}

namespace {

const std::vector<Request> kSetup = {
    {SNDCTL_DSP_SPEED, 22050},
    {SNDCTL_DSP_SETFMT, AFMT_S16_LE},
    {SNDCTL_DSP_STEREO, 1},
    {SNDCTL_DSP_SETFRAGMENT, 0x80007},
};

class OssOutputTest : public ::testing::Test {
protected:
    // Makes `path` the device whose requests are answered here.
    void AnswerFor(const std::string& path, unsigned long refuse = 0) {
        ASSERT_EQ(stat(path.c_str(), &fakeDevice), 0);
        answering = true;
        refusedRequest = refuse;
        requests.clear();
    }
    void TearDown() override { answering = false; }

    TempDir dir;
};

TEST_F(OssOutputTest, SetsTheFormatThenWritesWholeBlocks) {
    std::string path = dir.Write("dsp", {});
    AnswerFor(path);
    OssOutput output(path.c_str());
    ASSERT_TRUE(output.Open());
    ASSERT_TRUE(output.Configure());
    EXPECT_EQ(requests, kSetup);

    std::vector<uint8_t> written;
    for (int block = 1; block <= 3; ++block) {
        std::vector<uint8_t> bytes(OssOutput::kBlockBytes, uint8_t(block));
        bytes.back() = uint8_t(100 + block);
        output.Write(bytes.data());
        written.insert(written.end(), bytes.begin(), bytes.end());
    }
    output.Close();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), written);
}

TEST_F(OssOutputTest, AnyRefusedRequestClosesTheDeviceAfterAllFour) {
    std::string path = dir.Write("dsp", {});
    for (const Request& refused : kSetup) {
        SCOPED_TRACE(refused.request);
        int descriptors = CountEntries("/proc/self/fd");
        AnswerFor(path, refused.request);
        OssOutput output(path.c_str());
        ASSERT_TRUE(output.Open());
        EXPECT_FALSE(output.Configure());
        EXPECT_EQ(requests, kSetup);
        EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    }
}

TEST_F(OssOutputTest, MissingDeviceDoesNotOpen) {
    std::string path = dir.File("no-dsp");
    OssOutput output(path.c_str());
    EXPECT_FALSE(output.Open());
    output.Close();
}

}  // namespace
