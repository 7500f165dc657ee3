#pragma once
#include <SDL.h>

// The desktop window's icon, as the installed icons draw it: the logo's first
// letter, the chrome "Q", with its pixels as they are, centred on a black 64×64
// tile. Null when SDL makes no surface; the caller frees it once SDL_WM_SetIcon
// has taken it.
SDL_Surface* MakeWindowIcon();
