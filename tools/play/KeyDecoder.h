#pragma once
#include <cstdint>

// What a key asks of the player.
enum class PlayKey { None, Pause, Next, Previous, Back, Forward, Louder, Quieter, HiFi, Quit };

// Turns the bytes a terminal sends into keys: letters and signs as they are, the
// arrows as the escape sequences terminals send for them ("ESC [ D", or "ESC O D"
// in application mode), which may come split across reads. Anything else, other
// escape sequences included, is no key.
class KeyDecoder {
public:
    // The key that `byte` completes, or None.
    PlayKey Feed(uint8_t byte);

private:
    enum class State { Plain, Escape, Sequence };
    State state = State::Plain;  // where in an escape sequence the bytes so far are
};
