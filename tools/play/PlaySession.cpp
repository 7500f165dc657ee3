/*
 * Plays a list of tune files in turn: Run walks the list by index and direction, Open reads each
 * file and opens it at the rate the current hi-fi flag picks, and Play feeds the tune to the sound
 * writer one block at a time until it ends or a key or signal stops it. With a terminal, each pass
 * of Play's loop first checks for Ctrl+Z and reads keys, and the status line is redrawn every few
 * blocks. The volume and hi-fi flag live in the session rather than in the options, so the keys'
 * changes carry over to the next tune. The drawn flag lets Say and Run clear the status line
 * before anything else is written.
 */
#include "tools/play/PlaySession.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "library/Printable.h"
#include "library/StopSignals.h"
#include "library/WholeFile.h"
#include "tools/InputLimit.h"
#include "tools/play/Suspension.h"

namespace {

constexpr const char* kProgram = "quadwave-play";
constexpr uint64_t kMsPerSecond = 1000;
constexpr uint64_t kSeekSeconds = 5;
constexpr int kVolumeStep = 4;           // as the desktop player's volume keys step
constexpr unsigned kBlocksPerDraw = 5;   // the status line redrawn ten times a second
constexpr int kPausedWaitMs = 100;       // how long a paused player sleeps between looks
constexpr size_t kDefaultColumns = 80;
// A carriage return back to the first column, then the terminal's erase-to-end-of-line sequence.
constexpr const char* kClearLine = "\r\x1b[K";

// Truncates, e.g. 33075 frames at 22050 Hz give 1500 ms.
uint64_t Milliseconds(uint64_t frames, unsigned rate) { return frames * kMsPerSecond / rate; }

// The text after the last slash, e.g. "music/a.mod" gives "a.mod"; a path ending in a slash gives
// an empty name.
std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Falls back to 80 columns when stdout is no terminal (the ioctl fails) or reports a width of
// zero.
size_t TerminalColumns() {
    struct winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
    return size.ws_col;
}

}  // namespace

PlaySession::PlaySession(const PlayOptions& options, std::vector<std::string> files, BlockWriter& sound,
                         TerminalMode* terminal)
    : options(options), files(std::move(files)), sound(sound), terminal(terminal), interactive(terminal != nullptr),
      volume(options.volume), hifi(options.hifi) {
    // The parameter `files` has been moved from by now, so the member is named through this; the
    // order is shuffled once, before Run starts.
    if (options.shuffle) std::shuffle(this->files.begin(), this->files.end(), std::mt19937(std::random_device()()));
}

// Flushing stdout before writing to stderr keeps the cleared status line and the message from
// interleaving on the same terminal.
void PlaySession::Say(const std::string& line) {
    if (drawn) std::fputs(kClearLine, stdout);
    std::fflush(stdout);
    drawn = false;
    std::fprintf(stderr, "%s: %s\n", kProgram, line.c_str());
}

// Returns a null Tune after a message when the file cannot be read or opened. The rate comes from
// the session's current hi-fi flag, which is why the h key only takes effect at the next Open.
PlaySession::Tune PlaySession::Open(const std::string& path) {
    Tune none(nullptr, qw_close);
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(path, kMaxInputBytes, bytes, why)) {
        Say(Printable(path + ": cannot read it: " + why));
        return none;
    }
    char reason[256];
    const unsigned rate = hifi ? options.hifiRate : unsigned(QW_RATE_EXACT);
    Tune tune(qw_open(bytes.data(), bytes.size(), rate, reason, sizeof reason), qw_close);
    if (!tune) {
        Say(Printable(path + ": " + reason));
        return none;
    }
    qw_set_volume(tune.get(), volume);
    qw_set_separation(tune.get(), options.separation);
    qw_set_repeats(tune.get(), options.repeats);
    // The start time is turned into frames at the tune's rate, e.g. 1500 ms at 44100 Hz gives
    // frame 66150.
    if (options.startMs != 0) qw_seek(tune.get(), options.startMs * rate / kMsPerSecond);
    title = qw_title(tune.get());
    if (title.empty()) title = Printable(FileName(path));
    return tune;
}

// A tune that fails to open sets the exit status to 1 but does not stop the run; it is skipped in
// the direction the listener was last moving. Only a sound device that cannot start ends the run
// at once.
int PlaySession::Run() {
    int status = 0;
    int step = 1;  // the way through the order: 1 on, -1 back
    while (index < files.size() && StopSignal() == 0) {
        Tune tune = Open(files[index]);
        if (!tune) {
            status = 1;
            // Back past the first tune, or the first again: on from there.
            if (index == 0 && step != 1) step = 1;
            // A step of -1 converted to size_t wraps, so the addition steps back by one, e.g.
            // index 3 becomes 2.
            index += size_t(step);
            continue;
        }
        std::string why;
        // The device is started for every tune because its rate can change between tunes when
        // hi-fi is switched.
        if (!sound.Start(qw_rate(tune.get()), why)) {
            Say(Printable("cannot open the sound device: " + why));
            return 1;
        }
        if (!interactive) {
            std::printf("%s\n", StartText(Status(tune.get())).c_str());
            std::fflush(stdout);
        }
        const Outcome outcome = Play(tune.get());
        if (outcome == Outcome::Quit) break;
        step = outcome == Outcome::Previous ? -1 : 1;
        // Previous on the first tune gives a step of 0, so the first tune plays again.
        if (step == -1 && index == 0) step = 0;
        index += size_t(step);
    }
    if (StopSignal() == 0) sound.Finish();
    if (drawn) {
        std::fputs(kClearLine, stdout);
        std::fflush(stdout);
    }
    return status;
}

// Fill returning 0 frames marks the tune's end. While paused no blocks are written, and poll waits
// up to 100 ms, returning early when a key arrives so that keys are still answered quickly.
PlaySession::Outcome PlaySession::Play(qw_tune* tune) {
    paused = false;
    unsigned blocks = 0;
    if (interactive) Draw(tune);
    while (StopSignal() == 0) {
        if (interactive) {
            if (SuspensionAsked()) Suspend(tune);
            const Outcome outcome = TakeKeys(tune);
            if (outcome != Outcome::Ended) return outcome;
        }
        if (paused) {
            struct pollfd input = {STDIN_FILENO, POLLIN, 0};
            poll(&input, 1, kPausedWaitMs);
            continue;
        }
        if (sound.Fill(tune) == 0) return Outcome::Ended;
        // The block counter only advances with a terminal, because the && stops short without one.
        if (interactive && ++blocks % kBlocksPerDraw == 0) Draw(tune);
    }
    return Outcome::Quit;
}

// The terminal's own settings are put back before the process stops, so the shell gets a normal
// terminal; after it is continued the key mode is entered again and the line redrawn.
void PlaySession::Suspend(const qw_tune* tune) {
    std::fputs(kClearLine, stdout);
    std::fflush(stdout);
    terminal->Restore();
    ::Suspend();
    terminal->Enter();
    Draw(tune);
}

PlaySession::Outcome PlaySession::TakeKeys(qw_tune* tune) {
    uint8_t bytes[64];
    // TerminalMode sets VMIN and VTIME to 0, so this read returns at once with whatever bytes have
    // come, possibly none.
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    bool changed = false;
    const uint64_t seek = kSeekSeconds * qw_rate(tune);
    for (ssize_t k = 0; k < got; ++k) {
        switch (keys.Feed(bytes[k])) {
        case PlayKey::None: continue;
        // Quit, Next and Previous return at once, and any later bytes from the same read are not
        // acted on.
        case PlayKey::Quit: return Outcome::Quit;
        case PlayKey::Next: return Outcome::Next;
        case PlayKey::Previous: return Outcome::Previous;
        case PlayKey::Pause: paused = !paused; break;
        case PlayKey::Back: {
            const uint64_t at = qw_position(tune);
            // The position is unsigned, so a seek back of 5 s (110250 frames at 22050 Hz) from
            // earlier than that is clamped to 0 instead of wrapping.
            qw_seek(tune, at > seek ? at - seek : 0);
            break;
        }
        case PlayKey::Forward: qw_seek(tune, qw_position(tune) + seek); break;
        // Steps of 4, capped at the library's maximum, e.g. 62 goes to 64.
        case PlayKey::Louder: volume = std::min(volume + kVolumeStep, int(QW_VOLUME_MAX)); break;
        case PlayKey::Quieter: volume = std::max(volume - kVolumeStep, 0); break;
        // Only the flag flips; the tune keeps playing at its rate, and the status line shows which
        // mode comes next.
        case PlayKey::HiFi: hifi = !hifi; break;
        }
        changed = true;
    }
    // The volume is applied and the line redrawn once, however many keys came in this read.
    if (changed) {
        qw_set_volume(tune, volume);
        Draw(tune);
    }
    return Outcome::Ended;
}

TuneStatus PlaySession::Status(const qw_tune* tune) const {
    TuneStatus status;
    const unsigned rate = qw_rate(tune);
    status.number = index + 1;
    status.count = files.size();
    status.title = title;
    status.layout = qw_layout(tune);
    status.elapsedMs = Milliseconds(qw_position(tune), rate);
    const uint64_t length = qw_length(tune);
    // The UINT64_MAX marker for an endless tune is passed through as it is, because converting it
    // would give a finite length.
    status.lengthMs = length == UINT64_MAX ? UINT64_MAX : Milliseconds(length, rate);
    status.passMs = Milliseconds(qw_duration(tune), rate);
    status.position = qw_song_position(tune);
    status.positions = qw_positions(tune);
    status.row = qw_song_row(tune);
    status.volume = qw_volume(tune);
    status.rate = rate;
    status.hifiNext = hifi;
    status.paused = paused;
    return status;
}

void PlaySession::Draw(const qw_tune* tune) {
    // One column short of the width: a line that fills it would wrap on some terminals.
    const std::string line = FitColumns(StatusText(Status(tune)), TerminalColumns() - 1);
    std::fprintf(stdout, "\r%s\x1b[K", line.c_str());
    std::fflush(stdout);
    // Run's end and Say rely on this flag to know that a line must be cleared.
    drawn = true;
}
