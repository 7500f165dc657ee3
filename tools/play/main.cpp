// quadwave-play: plays tunes in a terminal through libquadwave and ALSA, with keys
// and a status line, or plays them through where there is no terminal.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/AlsaOutput.h"
#include "library/Printable.h"
#include "library/StandardStreams.h"
#include "library/StopSignals.h"
#include "library/TuneArguments.h"
#include "quadwave/quadwave.h"
#include "tools/play/BlockWriter.h"
#include "tools/play/PlayOptions.h"
#include "tools/play/PlaySession.h"
#include "tools/play/Suspension.h"
#include "tools/play/TerminalMode.h"
#include "tools/play/TuneFolder.h"

namespace {

constexpr const char* kProgram = "quadwave-play";
constexpr int kCannotPlay = 1;

int Fail(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", kProgram, line.c_str());
    return kCannotPlay;
}

bool IsTune(const uint8_t* head, size_t size) { return qw_probe(head, size) == 1; }

// The tunes the names stand for; empty, after a message, when there are none.
std::vector<std::string> TunesNamed(const std::vector<std::string>& names, int& status) {
    TuneArguments tunes;
    std::string why;
    const TuneArgumentsResult read = ReadTuneArguments(names, IsTune, tunes, why);
    for (const std::string& note : tunes.notes) Fail(note);
    if (read == TuneArgumentsResult::Bad) {
        std::fputs(PlayCommandLine().Mistake(why).c_str(), stderr);
        status = CommandLine::kBadStatus;
        return {};
    }
    status = kCannotPlay;
    if (read == TuneArgumentsResult::Missing) {
        Fail(why);
        return {};
    }
    if (tunes.folder.empty()) return tunes.files;
    bool cutShort = false;
    std::vector<std::string> files = TuneFolder(tunes.folder, cutShort);
    if (StopSignal() != 0) return {};
    if (cutShort) {
        Fail(Printable(tunes.folder + ": too many files or folders, or too slow a disk, to look at all of them; "
                       "playing the first found"));
    }
    if (files.empty()) Fail(Printable("no tunes in " + tunes.folder));
    return files;
}

int Play(const PlayOptions& options) {
    int status = 0;
    const std::vector<std::string> files = TunesNamed(options.tunes, status);
    if (files.empty()) return status;
    AlsaOutput output(options.device.c_str());
    BlockWriter sound(output);
    // Keys and a status line only with a terminal at both ends; otherwise plain
    // lines, fit for a pipe or a log.
    TerminalMode terminal;
    const bool interactive = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && terminal.Enter();
    if (interactive) CatchSuspension();
    return PlaySession(options, files, sound, interactive ? &terminal : nullptr).Run();
}

}  // namespace

int main(int argc, char** argv) {
    OpenMissingStandardStreams();
    PlayOptions options;
    std::string why;
    switch (ParsePlayOptions(argc, argv, options, why)) {
    case CommandLine::Outcome::Help: return PlayCommandLine().Answer(PlayCommandLine().Help());
    case CommandLine::Outcome::Bad:
        std::fputs(PlayCommandLine().Mistake(why).c_str(), stderr);
        return CommandLine::kBadStatus;
    case CommandLine::Outcome::Run: break;
    }
    if (options.version) return PlayCommandLine().Answer(std::string(kProgram) + " " + QW_VERSION + "\n");

    // A hang-up, Ctrl+\ or any other ending signal ends it in order: the terminal is never left switched.
    CatchStopSignals();
    const int status = Play(options);
    // Ended by a signal: with the terminal restored and the device closed, the
    // signal takes its usual course, so that whoever sent it sees the player end by it.
    if (const int signal = StopSignal()) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return status;
}
