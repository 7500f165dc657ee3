/*
 * Each frame clears the whole surface to black.
 */
#include "app/BlackScreen.h"

#include "gfx/Pixels.h"

void BlackScreen::Frame(SDL_Surface* surface) { ClearScreen(surface, kBlack); }
