// quadwave-bench-block: one audio block (20 ms) as every player renders it, through
// the core (TuneStream: the mix, then the tick), exact and hi-fi (48 and 44.1 kHz),
// on every tune below modules/ and on the worst case; and a seek from the start to
// 10 minutes in, the end of the longest pass a song plays.
//   quadwave-bench-block [benchmark options]
//   quadwave-bench-block --save-worst-case FILE   writes the worst case as a tune file
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/HiFiMixerAt.h"
#include "audio/TuneStream.h"
#include "library/WholeFile.h"
#include "module/Module.h"
#include "tests/support/WorstCaseTune.h"

namespace {

constexpr int kWarmBlocks = 50;  // a second into the tune, so that notes sound
constexpr uint64_t kSeekSeconds = 600;

// The tune as a stream that never ends; none, with the benchmark skipped, when it
// does not open.
std::unique_ptr<TuneStream> EndlessStream(benchmark::State& state, const std::vector<uint8_t>& bytes, int rate) {
    std::string why;
    std::unique_ptr<TuneStream> stream = TuneStream::Open(bytes.data(), bytes.size(), rate, why);
    if (!stream) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    stream->SetRepeats(TuneStream::kForever);
    return stream;
}

void Block(benchmark::State& state, const std::vector<uint8_t>& bytes, int rate) {
    const std::unique_ptr<TuneStream> stream = EndlessStream(state, bytes, rate);
    if (!stream) return;
    const size_t frames = size_t(stream->BlockFrames());
    std::vector<int16_t> block(2 * frames);
    for (int k = 0; k < kWarmBlocks; ++k) stream->Render(block.data(), frames);
    for (auto _ : state) {
        stream->Render(block.data(), frames);
        benchmark::DoNotOptimize(block[0]);
    }
}

void Seek(benchmark::State& state, const std::vector<uint8_t>& bytes, int rate) {
    const std::unique_ptr<TuneStream> stream = EndlessStream(state, bytes, rate);
    if (!stream) return;
    for (auto _ : state) {
        stream->Seek(0);
        stream->Seek(kSeekSeconds * uint64_t(rate));
        benchmark::DoNotOptimize(stream->Position());
    }
}

// Every rate a stream renders, with the names its benchmarks go by.
struct RateNames {
    int rate;           // frames a second
    const char* block;  // prefix of the block benchmarks' names
    const char* seek;   // prefix of the seek benchmarks' names
};
constexpr RateNames kRates[] = {
    {TuneStream::kExactRate, "block/", "seek-10min/"},
    {HiFiMixer48::kRate, "block-hifi/", "seek-10min-hifi/"},
    {HiFiMixer44::kRate, "block-hifi44/", "seek-10min-hifi44/"},
};

void RegisterSeeks(const std::string& name, const std::vector<uint8_t>& bytes) {
    for (const RateNames& r : kRates) {
        benchmark::RegisterBenchmark((r.seek + name).c_str(), Seek, bytes, r.rate)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
}

void Register(const std::string& name, const std::vector<uint8_t>& bytes) {
    for (const RateNames& r : kRates) {
        benchmark::RegisterBenchmark((r.block + name).c_str(), Block, bytes, r.rate)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    }
}

void RegisterBundledTunes() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(QW_SOURCE_DIR) / "modules";
    std::error_code error;
    if (!fs::is_directory(root, error)) return;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (!entry.is_regular_file()) continue;
        std::vector<uint8_t> bytes;
        std::string why;
        if (!ReadWholeFile(entry.path().string(), Module::kLargestFile, bytes, why)) {
            std::fprintf(stderr, "quadwave-bench-block: %s: %s\n", entry.path().c_str(), why.c_str());
            continue;
        }
        Register(fs::relative(entry.path(), root).string(), bytes);
        if (entry.path().filename() == "tidal-engine.mod") RegisterSeeks("tidal-engine.mod", bytes);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--save-worst-case") == 0) {
        const std::vector<uint8_t> bytes = WorstCaseTune();
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "quadwave-bench-block: %s: cannot write\n", argv[2]);
            return 1;
        }
        return 0;
    }
    RegisterBundledTunes();
    Register("worst-case", WorstCaseTune());
    RegisterSeeks("worst-case", WorstCaseTune());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
