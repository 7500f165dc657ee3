#pragma once

// Ctrl+Z at the terminal (SIGTSTP) stops quadwave-play only once it has given the
// shell back the terminal's own settings; on `fg` it takes its keys again. The
// handler only notes the signal; the sound loop looks for it and calls Suspend.
void CatchSuspension();
// Whether a SIGTSTP came since the last Suspend.
bool SuspensionAsked();
// Stops the process as SIGTSTP would have, and returns once it is continued.
void Suspend();
