// The modules shipped in modules/ are built from the tune texts in tunes/. Each must
// be byte for byte what the tune tool makes of its source today, so that a change to
// a source, to a WAV file it reads or to the tool cannot ship unnoticed; rebuild
// them with scripts/build-tunes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTunes = fs::path(QW_SOURCE_DIR) / "tunes";
const fs::path kModules = fs::path(QW_SOURCE_DIR) / "modules";

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files of `dir` with extension `extension`, in name order.
std::vector<fs::path> FilesWith(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The menu shows a module by its file name, so only plain names are shipped: what
// its font draws as letters, digits and dashes (it draws '_' as a block tile).
bool IsMenuName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-';
    });
}

TEST(BundledTunes, EveryModuleHasAPlainNameAndASource) {
    const auto modules = FilesWith(kModules, ".mod");
    ASSERT_FALSE(modules.empty()) << "no module in " << kModules;
    for (const auto& module : modules) {
        const std::string name = module.stem().string();
        EXPECT_TRUE(IsMenuName(name)) << module;
        EXPECT_TRUE(fs::exists(kTunes / (name + ".tune"))) << module << " has no source in " << kTunes;
    }
}

#ifdef QW_RUNS_TOOLS
TEST(BundledTunes, EveryModuleIsWhatItsSourceBuildsTo) {
    const std::string tool = std::string(QW_BIN_DIR) + "/quadwave-tune";
    const auto sources = FilesWith(kTunes, ".tune");
    ASSERT_FALSE(sources.empty()) << "no tune in " << kTunes;
    for (const auto& source : sources) {
        const std::string name = source.stem().string();
        const fs::path built = fs::path(testing::TempDir()) / ("bundled-" + name + ".mod");
        fs::remove(built);
        const std::string command = "'" + tool + "' build '" + source.string() + "' -o '" + built.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto shipped = ReadBytes(kModules / (name + ".mod"));
        EXPECT_FALSE(shipped.empty()) << name << ": modules/" << name << ".mod is missing";
        EXPECT_TRUE(ReadBytes(built) == shipped)
            << name << ": modules/" << name << ".mod differs from what its source builds to; "
            << "run scripts/build-tunes";
        fs::remove(built);
    }
}
#endif

}  // namespace
