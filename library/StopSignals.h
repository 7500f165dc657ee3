#pragma once

// SIGINT, SIGTERM and the other ending signals (library/EndingSignals.h) end a
// player in order (the tune stopped, the window closed, the terminal restored)
// rather than on the spot: the handlers only note the signal, and the frame or
// sound loop and the folder scan look for it. They are caught even where a shell
// ignores them for a background job, except a SIGHUP ignored by nohup, which is
// what nohup is for.
void CatchStopSignals();
// The signal that asked the player to stop, or 0.
int StopSignal();
