#include "library/StopSignals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t caught = 0;  // the stop signal that came, or 0

void Note(int signal) { caught = signal; }
}  // namespace

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return caught; }
