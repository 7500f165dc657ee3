#pragma once
#include <csignal>

// The signals that ask a program to end: each ends a process by default, and users,
// terminals, job schedulers and resource limits (SIGXCPU) send them. Quadwave's
// programs end on any of them in order, as on SIGTERM. SIGXFSZ is not among them:
// a write past the file size limit should fail (EFBIG) and be reported as any
// failed write is, so the programs that write files ignore it. SIGPIPE stays as it
// is: a program whose reader has gone has nobody left to tell.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU};
