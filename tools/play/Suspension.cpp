/*
 * The SIGTSTP handler only sets a flag. Suspend clears the flag, raises SIGTSTP with the default
 * action so the process really stops, and reinstalls the handler once it is continued.
 */
#include "tools/play/Suspension.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t asked = 0;  // 1 once a SIGTSTP came

void Note(int) { asked = 1; }
}  // namespace

void CatchSuspension() {
    struct sigaction action = {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
}

bool SuspensionAsked() { return asked != 0; }

void Suspend() {
    asked = 0;
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    CatchSuspension();
}
