#pragma once

// Puts /dev/null on each of descriptors 0, 1 and 2 that is closed. Called first
// thing by every program: otherwise the next file, socket or display connection the
// program opens takes that number, and a message meant for stderr goes into it
// (into the X connection, say, which then never answers again). The stand-in is
// open the other way round (stdin for writing, stdout and stderr for reading), so
// that using it fails with EBADF as the closed descriptor did: a program told to
// write to a closed stdout still says it cannot, rather than writing into nothing.
void OpenMissingStandardStreams();
