#pragma once
#include <termios.h>

// The terminal on stdin, switched so that keys come one at a time, unechoed and
// without Return, and switched back to exactly the settings it had. Signals from
// the keyboard (Ctrl+C) stay on, so that they end the program in order.
class TerminalMode {
public:
    TerminalMode() = default;
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // Saves the settings and switches; false when stdin is no terminal.
    bool Enter();
    // Puts the saved settings back; harmless when not entered.
    void Restore();

private:
    struct termios saved = {};  // the settings found by Enter
    bool entered = false;       // whether Restore has something to put back
};
