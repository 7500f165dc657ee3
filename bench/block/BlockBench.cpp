// quadwave-bench-block: one audio block, the mix and the tick after it, as the audio
// thread renders it, on every tune below modules/ and on the worst case.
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

#include "library/WholeFile.h"
#include "module/Module.h"
#include "module/Player.h"
#include "tests/support/WorstCaseTune.h"

namespace {

constexpr int kWarmBlocks = 50;  // a second into the tune, so that notes sound

void Block(benchmark::State& state, std::vector<uint8_t> bytes) {
    Module module(bytes.data(), uint32_t(bytes.size()));
    Player player(&module, true);
    if (module.Parse() != 0 || player.Init() != 0) {
        state.SkipWithError("the tune does not start");
        return;
    }
    for (int k = 0; k < kWarmBlocks; ++k) player.RenderBlock();
    for (auto _ : state) {
        player.RenderBlock();
        benchmark::DoNotOptimize(player.mixer.Output()[0]);
    }
}

void Register(const std::string& name, std::vector<uint8_t> bytes) {
    benchmark::RegisterBenchmark(("block/" + name).c_str(), Block, std::move(bytes))
        ->Repetitions(15)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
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
        Register(fs::relative(entry.path(), root).string(), std::move(bytes));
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
