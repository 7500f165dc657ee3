#pragma once

// SIGINT and SIGTERM end a player in order (the tune stopped, the window closed,
// the terminal restored) rather than on the spot: the handlers only note the
// signal, and the frame or sound loop and the folder scan look for it.
void CatchStopSignals();
// The signal that asked the player to stop, or 0.
int StopSignal();
