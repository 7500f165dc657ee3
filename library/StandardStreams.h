#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Called first
// thing by every program: otherwise the next file, socket or display connection the
// program opens takes that number, and a message meant for stderr goes into it
// (into the X connection, say, which then never answers again).
void OpenMissingStandardStreams();
