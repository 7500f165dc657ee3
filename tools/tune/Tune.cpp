/*
 * Scans every slot of every position for the largest track number, giving 0 when there are no
 * positions.
 */
#include "tools/tune/Tune.h"

#include <algorithm>

uint16_t Tune::HighestTrack() const {
    uint16_t highest = 0;
    for (const TunePosition& position : positions)
        for (const TuneSlot& slot : position) highest = std::max(highest, slot.track);
    return highest;
}
