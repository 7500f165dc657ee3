#include "tools/play/TerminalMode.h"

#include <unistd.h>

TerminalMode::~TerminalMode() { Restore(); }

bool TerminalMode::Enter() {
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
    struct termios keys = saved;
    keys.c_lflag &= tcflag_t(~(ICANON | ECHO));
    // Reads return at once with what has come, so that the sound never waits.
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) return false;
    entered = true;
    return true;
}

void TerminalMode::Restore() {
    if (!entered) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    entered = false;
}
