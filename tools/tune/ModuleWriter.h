#pragma once
#include <cstdint>
#include <vector>

#include "tools/tune/Tune.h"

// Lays a Tune out as the bytes of a module file in the tune's layout.
class ModuleWriter {
public:
    // Throws TuneError(line, …) for what the layout cannot hold: synth instruments or
    // tables in "KVXA", FX or MOD in "V.2".
    static std::vector<uint8_t> Write(const Tune& tune);
};
