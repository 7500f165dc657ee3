// libFuzzer target: any bytes as tune text, built as `quadwave-tune build` builds it,
// in each of the three layouts (what `--layout` chooses). Reading and writing either
// refuse with a TuneError that names a line of the text (or none) or give a module,
// with warnings that each name a line, and the player must accept every module the
// tool writes. The module of the layout the text declares must dump to text that
// builds back to the same bytes, as the tool promises for every module it made.
// Reading the dump is most of the time of a run, and a `layout` line is all that
// `--layout` changes, so the other layouts' round trips come from inputs that
// declare them.
//
// `wav` lines read their files from tunes/, so that the bundled tunes build whole.
// A text whose `wav` line names a path with a '/' is skipped: the reader would open
// it, and no input of a fuzzer should read devices or files from elsewhere.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "module/Module.h"
#include "tools/tune/LineTokens.h"
#include "tools/tune/ModuleReader.h"
#include "tools/tune/ModuleWriter.h"
#include "tools/tune/TuneError.h"
#include "tools/tune/TuneReader.h"
#include "tools/tune/TuneText.h"
#include "tools/tune/TuneWriter.h"

namespace {

// Stops on a broken promise, naming it, so that libFuzzer keeps the input as a crash.
#define CHECK(condition, ...)                                            \
    do {                                                                 \
        if (!(condition)) {                                              \
            std::fprintf(stderr, "TuneFuzzer: failed %s: ", #condition); \
            std::fprintf(stderr, __VA_ARGS__);                           \
            std::fprintf(stderr, "\n");                                  \
            std::abort();                                                \
        }                                                                \
    } while (false)

const TuneLayout kLayouts[] = {TuneLayout::Kvxa, TuneLayout::V2, TuneLayout::V3};

// The lines the reader sees, cut by the reader's own TuneText.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    TuneText cutter(text);
    for (std::string line; cutter.NextLine(line);) lines.push_back(line);
    return lines;
}

bool NamesFileElsewhere(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<LineTokens::Token> words;
        try {
            words = LineTokens(lines[i], int(i + 1)).tokens;
        } catch (const TuneError&) {
            continue;  // the reader stops at this line before it opens anything
        }
        if (words.empty() || words[0].text != "wav") continue;
        for (const LineTokens::Token& word : words)
            if (word.text.find('/') != std::string::npos) return true;
    }
    return false;
}

void CheckAccepted(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> copy = bytes;
    Module module(copy.data(), uint32_t(copy.size()));
    CHECK(module.Parse() == 0, "the player refuses a module the tool wrote: %s", module.RefusalReason());
    // Every byte after the sample records is sample data the player vouches for.
    CHECK(module.BytesFrom(module.samples) == uint32_t(bytes.size() - (module.samples - copy.data())),
          "the sample data does not reach the end of the %zu-byte module", bytes.size());
}

void CheckDumpBuildsBack(const std::vector<uint8_t>& bytes) {
    std::string dump;
    std::vector<uint8_t> rebuilt;
    try {
        dump = TuneWriter::Write(ModuleReader::Read(bytes));
        rebuilt = ModuleWriter::Write(TuneReader(".").Read(dump));
    } catch (const TuneError& error) {
        CHECK(false, "the dump of a module the tool wrote does not build (line %d: %s):\n%s", error.line,
              error.what(), dump.c_str());
    }
    CHECK(rebuilt == bytes, "the dump builds %zu bytes that differ from the module's %zu:\n%s", rebuilt.size(),
          bytes.size(), dump.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Lines(text);
    if (NamesFileElsewhere(lines)) return 0;
    // Every warning names a line of the text.
    const TuneReader::Warn warn = [&lines](int line, const std::string& what) {
        CHECK(line >= 1 && size_t(line) <= lines.size(), "warning on line %d of %zu: %s", line, lines.size(),
              what.c_str());
    };
    Tune tune;
    try {
        tune = TuneReader(QW_TUNES_DIR, warn).Read(text);
    } catch (const TuneError& error) {
        CHECK(error.line >= 0 && size_t(error.line) <= lines.size(), "error on line %d of %zu: %s", error.line,
              lines.size(), error.what());
        return 0;
    }
    const TuneLayout declared = tune.layout;
    for (TuneLayout layout : kLayouts) {
        tune.layout = layout;
        std::vector<uint8_t> bytes;
        try {
            bytes = ModuleWriter::Write(tune);
        } catch (const TuneError& error) {
            // What the layout cannot hold is refused at the line that asks for it.
            CHECK(error.line >= 0 && size_t(error.line) <= lines.size(), "error on line %d of %zu: %s",
                  error.line, lines.size(), error.what());
            continue;
        }
        CheckAccepted(bytes);
        if (layout == declared) CheckDumpBuildsBack(bytes);
    }
    return 0;
}
