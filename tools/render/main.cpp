// quadwave-render: plays a tune file as the player's audio thread does and writes
// what it mixed: a WAV file, the bare blocks, or the scope pictures of every block.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/HiFiMixer.h"
#include "audio/LSoundPlayer.h"
#include "library/Printable.h"
#include "library/WholeFile.h"
#include "tools/InputLimit.h"
#include "tools/OutputFile.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/TuneRender.h"
#include "tools/render/WavHeader.h"

namespace {

constexpr int kBadFile = 1;
constexpr int64_t kLongestTune = 10 * 60 * 50;  // blocks in 10 minutes

// One line on stderr; `what` is a name as messages show it (OutputFile::Shown).
int Fail(const std::string& what, const std::string& why, int status) {
    std::fprintf(stderr, "quadwave-render: %s: %s\n", what.c_str(), Printable(why).c_str());
    return status;
}

// m:ss.cc of a count of 20 ms blocks.
std::string Duration(int64_t blocks) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", (long long)(blocks / 3000),
                  (long long)(blocks % 3000 / 50), (long long)(blocks % 50 * 2));
    return text;
}

// Without a length the tune plays until it loops, at most 10 minutes.
int64_t TuneLength(const RenderOptions& options, const std::vector<uint8_t>& file) {
    const int64_t blocks = BlocksUntilLoop(file, kLongestTune);
    const std::string shown = Printable(options.modulePath);
    const char* name = shown.c_str();
    if (blocks < 0) {
        std::fprintf(stderr, "%s: no loop within %s (%lld blocks)\n", name,
                     Duration(kLongestTune).c_str(), (long long)kLongestTune);
        return kLongestTune;
    }
    std::fprintf(stderr, "%s: %s (%lld blocks) until it loops\n", name, Duration(blocks).c_str(),
                 (long long)blocks);
    return blocks;
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string why;
    switch (ParseRenderOptions(argc, argv, options, why)) {
        case CommandLine::Outcome::Help:
            std::fputs(RenderCommandLine().Help().c_str(), stdout);
            return 0;
        case CommandLine::Outcome::Bad:
            std::fputs(RenderCommandLine().Mistake(why).c_str(), stderr);
            return CommandLine::kBadStatus;
        case CommandLine::Outcome::Run:
            break;
    }
    const std::string outputPath = options.output.empty() ? DefaultOutputPath(options) : options.output;
    const std::string module = Printable(options.modulePath);
    const std::string output = OutputFile::Shown(outputPath);
    if (OutputFile::Overwrites(outputPath, {options.modulePath}) != nullptr) {
        return Fail(output, "is the module itself; name another output with -o", CommandLine::kBadStatus);
    }

    std::vector<uint8_t> file;
    if (!ReadWholeFile(options.modulePath, kMaxInputBytes, file, why)) return Fail(module, why, kBadFile);
    TuneRender render(file);
    if (!render.Start(options.volume, why, options.hifi, options.separation)) return Fail(module, why, kBadFile);
    const int64_t blocks = options.blocks >= 0 ? options.blocks : TuneLength(options, file);

    OutputFile out;
    if (!out.Open(outputPath, why)) return Fail(output, "cannot write: " + why, kBadFile);
    if (!options.raw && !options.scope) {
        const auto header = options.hifi ? WavHeader(uint32_t(blocks * HiFiMixer::kBlockBytes), HiFiMixer::kRate)
                                         : WavHeader(uint32_t(blocks * LSoundPlayer::kBlockBytes));
        out.Write(header.data(), header.size());
    }
    uint8_t scope[TuneRender::kScopeRecordBytes];
    for (int64_t block = 0; block < blocks; ++block) {
        render.Render();
        bool written;
        if (options.scope) {
            render.Scope(scope);
            written = out.Write(scope, sizeof scope);
        } else {
            written = out.Write(render.Block(), size_t(render.BlockBytes()));
        }
        if (!written) break;
    }
    if (!out.Finish(why)) return Fail(output, "cannot write: " + why, kBadFile);
    return 0;
}
