#pragma once
#include <string>

#include "tools/tune/Tune.h"

// Writes a Tune as tune text that TuneReader reads back to the same Tune: every
// field spelled out, tables and sample data as hex lines.
class TuneWriter {
public:
    static std::string Write(const Tune& tune);
};
