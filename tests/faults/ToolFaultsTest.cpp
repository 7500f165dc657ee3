// Faults that hostile use of the tools, the player's command line and the folder
// scan found, one row each: an output link re-pointed during a run, signals and
// file-size limits that left temporary files, --help into a full device, folders
// past the path length and behind a link to "/", messages that named the wrong
// thing, and outputs in a format the name did not ask for. The programs run as a
// user runs them, from the build's bin folder (QW_FAULTS_BIN names another, to
// hold the table against an older build).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "library/DirRecurser.h"
#include "tests/library/TempTree.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kTune = std::string(QW_SOURCE_DIR) + "/modules/first-light.mod";

std::string Program(const std::string& name) {
    const char* other = std::getenv("QW_FAULTS_BIN");
    return std::string(other != nullptr ? other : QW_BIN_DIR) + "/" + name;
}

// A program started in `dir`, its stdout to `out` and stderr to the tree's "err".
struct Run {
    pid_t pid = -1;
    int status = 0;  // as waitpid gives it

    Run(const TempTree& tree, const std::vector<std::string>& args, const std::string& out = "/dev/null",
        const std::function<void()>& inChild = nullptr) {
        pid = fork();
        if (pid != 0) return;
        if (chdir(tree.root.c_str()) != 0) _exit(126);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFd < 0 || errFd < 0) _exit(126);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        // No core files from the signals that make them, and nothing inherited
        // from the test runner's own handling of signals.
        const struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
        if (inChild) inChild();
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    bool Running() { return waitpid(pid, &status, WNOHANG) == 0; }
    void Wait() { waitpid(pid, &status, 0); }
    int Exited() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    int KilledBy() const { return WIFSIGNALED(status) ? WTERMSIG(status) : 0; }
};

std::string Err(const TempTree& tree) { return TempTree::Read(tree.root + "/err"); }

// Waits up to 10 s for `ready`; false if it never came.
bool Await(const std::function<bool()>& ready) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        if (ready()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Names in the tree's root that begin with "." (temporary files).
std::vector<std::string> Hidden(const TempTree& tree) {
    std::vector<std::string> names;
    for (const std::string& name : ReaddirOrder(tree.root)) {
        if (name[0] == '.') names.push_back(name);
    }
    return names;
}

// 5. The picture's name is a link, re-pointed at the tune while the screen is
// drawn: the tune stays as it was, and the tool says it did not save.
void RepointedOutput() {
    TempTree tree;
    fs::create_directory(tree.root + "/modules");
    fs::copy_file(kTune, tree.root + "/modules/tune.mod");
    tree.Link("pic.png", "other.png");
    Run shot(tree, {Program("quadwave-shot"), "--frames", "1500", "-o", "pic.png"}, "/dev/null",
             [] { setenv("SDL_VIDEODRIVER", "dummy", 1); });
    std::this_thread::sleep_for(700ms);
    ASSERT_TRUE(shot.Running()) << "the run ended before the link could be re-pointed";
    fs::remove(tree.root + "/pic.png");
    tree.Link("pic.png", "modules/tune.mod");
    shot.Wait();
    EXPECT_TRUE(TempTree::Read(tree.root + "/modules/tune.mod") == TempTree::Read(kTune)) << "the tune was replaced";
    EXPECT_EQ(shot.Exited(), 1);
    EXPECT_NE(Err(tree).find("pic.png: cannot write: it leads to an input now"), std::string::npos) << Err(tree);
    EXPECT_EQ(Hidden(tree), std::vector<std::string>());
}

// 6. A long render ended by `signal` while its temporary file is written: the tool
// ends by that signal and leaves no file behind.
void EndedBy(int signal) {
    TempTree tree;
    fs::copy_file(kTune, tree.root + "/tune.mod");
    Run render(tree, {Program("quadwave-render"), "--blocks", "2000000", "-o", "out.wav", "tune.mod"});
    ASSERT_TRUE(Await([&] { return !Hidden(tree).empty(); })) << "no temporary file appeared";
    kill(render.pid, signal);
    render.Wait();
    EXPECT_EQ(render.KilledBy(), signal);
    EXPECT_EQ(Hidden(tree), std::vector<std::string>());
    EXPECT_FALSE(fs::exists(tree.root + "/out.wav"));
}

// 6. A file-size limit below the WAV's size: "cannot write", status 1, no file left.
void FileSizeLimit() {
    TempTree tree;
    fs::copy_file(kTune, tree.root + "/tune.mod");
    Run render(tree, {Program("quadwave-render"), "--blocks", "100", "-o", "fs.wav", "tune.mod"}, "/dev/null", [] {
        const struct rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    render.Wait();
    EXPECT_EQ(render.Exited(), 1);
    EXPECT_EQ(Err(tree), "quadwave-render: fs.wav: cannot write: File too large\n");
    EXPECT_EQ(Hidden(tree), std::vector<std::string>());
    EXPECT_FALSE(fs::exists(tree.root + "/fs.wav"));
}

// 9. What a program prints on standard output and ends, into a full device:
// status 1 and one line that says so.
void FullStandardOutput(const std::string& program, const std::string& option) {
    TempTree tree;
    Run run(tree, {Program(program), option}, "/dev/full");
    run.Wait();
    EXPECT_EQ(run.Exited(), 1);
    EXPECT_EQ(Err(tree), program + ": standard output: cannot write: No space left on device\n");
}

// 10. A tune below folders whose path is longer than PATH_MAX: the scan says it was
// cut short.
void BeyondPathMax() {
    TempTree tree;
    const std::string name(200, 'd');
    int folder = open(tree.root.c_str(), O_RDONLY | O_DIRECTORY);
    size_t length = tree.root.size();
    while (length <= PATH_MAX) {
        ASSERT_EQ(mkdirat(folder, name.c_str(), 0755), 0);
        const int below = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(folder);
        folder = below;
        length += name.size() + 1;
    }
    close(openat(folder, "tune.mod", O_WRONLY | O_CREAT, 0644));
    close(folder);
    tree.File("near.mod");
    const DirRecurser scan(tree.root);
    EXPECT_EQ(scan.paths, std::vector<std::string>{tree.root + "/near.mod"});
    EXPECT_TRUE(scan.cutShort);
}

// 11. The player started with neither ./modules nor installed tunes names both
// places it looked in.
void NoTunesAnywhere() {
    TempTree tree;
    fs::create_directories(tree.root + "/bin");
    fs::copy_file(Program("quadwave"), tree.root + "/bin/quadwave");
    Run player(tree, {tree.root + "/bin/quadwave"}, "/dev/null", [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    });
    const bool said = Await([&] { return Err(tree).find("no tunes") != std::string::npos; });
    kill(player.pid, SIGTERM);
    player.Wait();
    ASSERT_TRUE(said) << Err(tree);
    EXPECT_NE(Err(tree).find("quadwave: no tunes in modules or " + tree.root + "/share/quadwave/modules\n"),
              std::string::npos)
        << Err(tree);
}

// 11. A length in seconds that is no number of seconds is called that.
void SecondsMessage() {
    TempTree tree;
    fs::copy_file(kTune, tree.root + "/tune.mod");
    Run render(tree, {Program("quadwave-render"), "--seconds", "1e3", "tune.mod"});
    render.Wait();
    EXPECT_EQ(render.Exited(), 2);
    const std::string err = Err(tree);
    EXPECT_EQ(err.rfind("quadwave-render: --seconds 1e3: not a number of seconds", 0), 0u) << err;
    EXPECT_EQ(err.find("blocks;"), std::string::npos) << err;
}

// 12. Frames, rate, channels and major format of a sound file, and its samples.
struct Sound {
    int format = 0;
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

Sound ReadSound(const std::string& path) {
    Sound sound;
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return sound;
    sound.format = info.format & SF_FORMAT_TYPEMASK;
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    sound.samples.resize(size_t(info.frames) * size_t(info.channels));
    sound.samples.resize(size_t(sf_readf_short(file, sound.samples.data(), info.frames)) * size_t(info.channels));
    sf_close(file);
    return sound;
}

// 12. A render named .flac is FLAC with the WAV's very samples, one named .ogg is Ogg
// Vorbis of the same length, and a name the tool cannot write is refused.
void OutputFormats() {
    TempTree tree;
    fs::copy_file(kTune, tree.root + "/tune.mod");
    for (const char* name : {"x.wav", "x.flac", "x.ogg"}) {
        Run render(tree, {Program("quadwave-render"), "--blocks", "150", "-o", name, "tune.mod"});
        render.Wait();
        EXPECT_EQ(render.Exited(), 0) << name << ": " << Err(tree);
    }
    const Sound wav = ReadSound(tree.root + "/x.wav");
    const Sound flac = ReadSound(tree.root + "/x.flac");
    const Sound ogg = ReadSound(tree.root + "/x.ogg");
    EXPECT_EQ(wav.format, SF_FORMAT_WAV);
    EXPECT_EQ(wav.samples.size(), 150u * 441 * 2);
    EXPECT_EQ(flac.format, SF_FORMAT_FLAC);
    EXPECT_EQ(flac.rate, 22050);
    EXPECT_TRUE(flac.samples == wav.samples) << "the FLAC's samples differ from the WAV's";
    EXPECT_EQ(ogg.format, SF_FORMAT_OGG);
    EXPECT_EQ(ogg.rate, 22050);
    EXPECT_EQ(ogg.channels, 2);
    EXPECT_EQ(ogg.samples.size(), wav.samples.size());

    Run mp3(tree, {Program("quadwave-render"), "--blocks", "1", "-o", "x.mp3", "tune.mod"});
    mp3.Wait();
    EXPECT_EQ(mp3.Exited(), 2);
    EXPECT_NE(Err(tree).find("x.mp3"), std::string::npos) << Err(tree);
    EXPECT_FALSE(fs::exists(tree.root + "/x.mp3"));
}

// 13. The folder asked for holds a sub-folder with a huge tree (as a link to "/"
// is) that lists before a near sub-folder of tunes: the near tunes are found.
void HugeBranchFirst() {
    TempTree tree;
    tree.Dir("a/far");
    const std::string far = tree.root + "/a/far/";
    for (uint32_t i = 0; i < DirRecurser::kMaxEntries; ++i) {
        close(open((far + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644));
    }
    tree.File("b/tune.mod");
    ScanRules rules;
    rules.sorted = true;
    const DirRecurser scan(tree.root, rules);
    EXPECT_TRUE(scan.cutShort);
    EXPECT_NE(std::find(scan.paths.begin(), scan.paths.end(), tree.root + "/b/tune.mod"), scan.paths.end());
}

// 14. Each man page gives -h, the statuses of an end by SIGINT and SIGTERM, and a date.
void ManPage(const std::string& page) {
    const std::string text = TempTree::Read(std::string(QW_SOURCE_DIR) + "/docs/man/" + page);
    ASSERT_FALSE(text.empty()) << page;
    EXPECT_NE(text.find(".BR \\-h \", \" \\-\\-help"), std::string::npos) << page << ": no -h";
    EXPECT_NE(text.find("130"), std::string::npos) << page << ": no status 130";
    EXPECT_NE(text.find("143"), std::string::npos) << page << ": no status 143";
    EXPECT_EQ(text.find(".TH ", 0), 0u);
    EXPECT_EQ(text.find(" 1 \"\" "), std::string::npos) << page << ": .TH without a date";
    // An exact block is 441 frames; 882 is a hi-fi block at 44,100 Hz only.
    if (page == "quadwave-render.1") {
        EXPECT_NE(text.find("blocks of 20 ms (441 frames"), std::string::npos) << page << ": a block is 441 frames";
    }
}

// 14. The composing guide's step 4 describes the desktop's menu, not the console's
// (every file, in the file system's order), and the README says that --hifi tries
// ALSA first.
void GuideAndReadme() {
    const std::string guide = TempTree::Read(std::string(QW_SOURCE_DIR) + "/docs/composing.md");
    const std::string step4 = guide.substr(guide.find("## 4."), guide.find("## 5.") - guide.find("## 4."));
    EXPECT_NE(step4.find("layout tags"), std::string::npos) << step4;
    EXPECT_NE(step4.find("natural order"), std::string::npos) << step4;
    EXPECT_EQ(step4.find("lists every file below"), std::string::npos) << step4;
    const std::string readme = TempTree::Read(std::string(QW_SOURCE_DIR) + "/README.md");
    EXPECT_NE(readme.find("tries ALSA's default device first"), std::string::npos);
}

struct FaultCase {
    const char* name;
    std::function<void()> show;  // runs the case, its expectations failing on the fault
    bool playerCommandLine = false;  // runs the player with options, which the console's has not
};

const FaultCase kCases[] = {
    {"f5_output_link_repointed_during_shot", RepointedOutput},
    {"f6_render_ended_by_SIGQUIT", [] { EndedBy(SIGQUIT); }},
    {"f6_render_ended_by_SIGUSR1", [] { EndedBy(SIGUSR1); }},
    {"f6_render_ended_by_SIGXCPU", [] { EndedBy(SIGXCPU); }},
    {"f6_render_ended_by_SIGALRM", [] { EndedBy(SIGALRM); }},
    {"f6_render_past_the_file_size_limit", FileSizeLimit},
    {"f9_player_help_into_dev_full", [] { FullStandardOutput("quadwave", "--help"); }, true},
    {"f9_player_version_into_dev_full", [] { FullStandardOutput("quadwave", "--version"); }, true},
    {"f9_render_help_into_dev_full", [] { FullStandardOutput("quadwave-render", "--help"); }},
    {"f9_shot_help_into_dev_full", [] { FullStandardOutput("quadwave-shot", "--help"); }},
    {"f9_tune_help_into_dev_full", [] { FullStandardOutput("quadwave-tune", "--help"); }},
    {"f10_folders_beyond_PATH_MAX", BeyondPathMax},
    {"f11_no_modules_and_no_installed_tunes", NoTunesAnywhere, true},
    {"f11_seconds_not_a_number", SecondsMessage},
    {"f12_flac_ogg_and_unknown_extensions", OutputFormats},
    {"f13_huge_branch_listed_first", HugeBranchFirst},
    {"f14_man_page_quadwave", [] { ManPage("quadwave.1"); }},
    {"f14_man_page_render", [] { ManPage("quadwave-render.1"); }},
    {"f14_man_page_shot", [] { ManPage("quadwave-shot.1"); }},
    {"f14_man_page_tune", [] { ManPage("quadwave-tune.1"); }},
    {"f14_composing_guide_and_readme", GuideAndReadme},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class ToolFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(ToolFaults, Holds) {
    if (GetParam().playerCommandLine && !QW_PLAYER_COMMAND_LINE) GTEST_SKIP() << "the console's player reads no command line";
    GetParam().show();
}

INSTANTIATE_TEST_SUITE_P(Table, ToolFaults, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
