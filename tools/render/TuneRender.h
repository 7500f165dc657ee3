#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "module/Module.h"
#include "module/Player.h"

// One tune played block by block exactly as the audio thread plays it. It works on
// its own copy of the file, which parsing rewrites in place.
class TuneRender {
public:
    static constexpr int kScopeRecordBytes = 4 * 32;  // voices 0..3, 32 bytes each

    explicit TuneRender(const std::vector<uint8_t>& fileBytes);
    TuneRender(const TuneRender&) = delete;
    TuneRender& operator=(const TuneRender&) = delete;

    // Parses the tune and sets up the replay as a started tune has it, at master
    // volume `volume` (0..64) or, for -1, the mixer's own 50, with `separation` per
    // cent of each side's own voices (0..100), in hi-fi if `hifi` is set. False,
    // with `why` saying so in a few words, when the tune cannot be played.
    bool Start(int volume, std::string& why, bool hifi = false, int separation = 100);

    // Renders the next block: Block() and Scope() then show it. True when the
    // song looped with it.
    bool Render();

    // The last mixed block, BlockBytes() bytes: the hi-fi mixer's in hi-fi.
    const uint8_t* Block() const;
    int BlockBytes() const;
    // The four voices' pictures as the last mix left them.
    void Scope(uint8_t out[kScopeRecordBytes]) const;

private:
    std::vector<uint8_t> bytes;  // the tune file, parsed in place
    Module module;               // over `bytes`
    Player player;               // over `module`, in stereo
};

// Blocks the tune plays before it first loops, counting the block whose tick loops
// it; -1 when it does not loop within `limit` blocks or does not start.
int64_t BlocksUntilLoop(const std::vector<uint8_t>& fileBytes, int64_t limit);
