#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioOutput.h"
#include "audio/HiFiMixerAt.h"

// What a FakeOutput does when played on.
struct FakeOutputBehaviour {
    bool refuseConfigure = false;            // Configure answers false
    bool failWrites = false;                 // every write takes nothing, at once
    std::chrono::milliseconds writeTime{0};  // how long one write blocks
    bool takesHiFi = false;                  // ConfigureHiFi answers true
};

// A sound device for tests: records the first blocks written to it and counts the
// rest. Holds a real descriptor (of /dev/null) while open, so descriptor counts show
// whether the playback closed it. What it does is set through `behaviour` before
// a Start; the counters are shared by all instances and reset by Reset().
class FakeOutput : public AudioOutput {
public:
    using Block = std::array<uint8_t, kBlockBytes>;
    using HiFiBlock = std::array<uint8_t, HiFiMixer48::kBlockBytes>;
    static constexpr size_t kKeptBlocks = 64;  // blocks recorded from each start

    using Behaviour = FakeOutputBehaviour;

    static inline Behaviour behaviour;
    static inline std::atomic<int> openDevices{0};      // instances holding the device
    static inline std::atomic<int> mostOpenDevices{0};  // most instances open at once
    static inline std::atomic<int> writes{0};       // writes begun since Reset
    static inline std::atomic<int> writesAfterStop{0};  // begun once stopRequested was set
    static inline std::atomic<bool> stopRequested{false};
    static inline std::vector<Block> kept;          // the first kKeptBlocks taken
    static inline std::vector<HiFiBlock> keptHiFi;  // likewise, once configured for hi-fi
    static inline std::mutex keptLock;              // held by a write that keeps a block

    static void Reset(Behaviour newBehaviour = {}) {
        behaviour = newBehaviour;
        writes = 0;
        writesAfterStop = 0;
        stopRequested = false;
        mostOpenDevices = openDevices.load();
        kept.clear();
        kept.reserve(kKeptBlocks);  // the audio thread must not allocate
        keptHiFi.clear();
        keptHiFi.reserve(kKeptBlocks);
    }

    // The opener a test's Playback is given.
    static std::unique_ptr<AudioOutput> Open(std::string&) { return std::make_unique<FakeOutput>(); }

    FakeOutput() : fd(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {
        int now = ++openDevices;
        int most = mostOpenDevices.load();
        while (now > most && !mostOpenDevices.compare_exchange_weak(most, now)) {
        }
    }
    ~FakeOutput() override { Close(); }

    bool Configure() override {
        if (behaviour.refuseConfigure) Close();
        return !behaviour.refuseConfigure;
    }

    bool ConfigureHiFi() override {
        hifi = behaviour.takesHiFi;
        return hifi;
    }

    void Write(const uint8_t* block) override {
        ++writes;
        if (stopRequested) ++writesAfterStop;
        if (behaviour.failWrites) return;
        Keep(block);
        if (behaviour.writeTime.count() > 0) std::this_thread::sleep_for(behaviour.writeTime);
    }

    void Close() override {
        if (fd == -1) return;
        ::close(fd);
        fd = -1;
        --openDevices;
    }

private:
    // Records the block while fewer than kKeptBlocks are kept. Two Playbacks may
    // play at once, each on its own audio thread.
    void Keep(const uint8_t* block) {
        std::lock_guard<std::mutex> hold(keptLock);
        if (hifi) {
            if (keptHiFi.size() < kKeptBlocks) {
                keptHiFi.emplace_back();
                std::memcpy(keptHiFi.back().data(), block, keptHiFi.back().size());
            }
        } else if (kept.size() < kKeptBlocks) {
            kept.emplace_back();
            std::memcpy(kept.back().data(), block, kBlockBytes);
        }
    }

    int fd;  // stands for the device's descriptor; -1 once closed
    bool hifi = false;  // configured for hi-fi blocks
};
