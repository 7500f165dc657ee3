#pragma once
#include "app/SDLFramework.h"

// The screen the player shows until the demo screen takes its place: black frames,
// quit with Start.
class BlackScreen : public SDLFramework {
public:
    void Frame(SDL_Surface* surface) override;
};
