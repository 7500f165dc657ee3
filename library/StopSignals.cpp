/*
 * Installs Note for each signal in kEndingSignals. Note only stores the number in `caught`, which
 * StopSignal returns, so the loops poll it.
 */
#include "library/StopSignals.h"

#include <csignal>

#include "library/EndingSignals.h"

namespace {
volatile std::sig_atomic_t caught = 0;  // the stop signal that came, or 0

void Note(int signal) { caught = signal; }
}  // namespace

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = Note;
    // With an empty mask, no other signal is blocked while Note runs.
    sigemptyset(&action.sa_mask);
    for (int signal : kEndingSignals) {
        struct sigaction before;
        if (signal == SIGHUP && sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int StopSignal() { return caught; }
