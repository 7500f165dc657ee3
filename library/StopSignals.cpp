#include "library/StopSignals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t caught = 0;  // the stop signal that came, or 0

void Note(int signal) { caught = signal; }
}  // namespace

void CatchStopSignals(std::initializer_list<int> signals) {
    struct sigaction action = {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    for (const int signal : signals) sigaction(signal, &action, nullptr);
}

int StopSignal() { return caught; }
