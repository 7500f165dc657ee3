#pragma once
#include <cstdint>
#include <vector>

#include "tools/tune/Tune.h"

// Reads a module file of any layout into a Tune, through a Module parsed over a copy
// of the bytes; what the upgrade rewrites (the tag, the unread bytes of "V.2"
// records) and the signed sample bytes come from the untouched original.
class ModuleReader {
public:
    // Throws TuneError(0, reason) for a file the Module refuses.
    static Tune Read(const std::vector<uint8_t>& file);
};
