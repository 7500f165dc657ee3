#pragma once
#include <csignal>
#include <initializer_list>

// SIGINT and SIGTERM end a player in order (the tune stopped, the window closed,
// the terminal restored) rather than on the spot: the handlers only note the
// signal, and the frame or sound loop and the folder scan look for it.
// A program that must tidy up more than the player (quadwave-play restores the
// terminal) names more signals: SIGHUP and SIGQUIT as well.
void CatchStopSignals(std::initializer_list<int> signals = {SIGINT, SIGTERM});
// The signal that asked the player to stop, or 0.
int StopSignal();
