#pragma once

// Lets the user resize the desktop window while its pixels stay square: the
// 320×240 picture is drawn at the largest whole scale that fits the window,
// centred, with black borders, in place of being stretched. Call after
// SDL_SetVideoMode; it applies in full screen as well.
//
// SDL 1.2 itself only offers the application a new video mode on each resize;
// sdl12-compat, the SDL 1.2 of today's desktops, draws the unchanged 320×240
// surface through an SDL2 renderer of that logical size, and this turns on that
// renderer's whole scaling and the window's resizing. False, with the window
// left as it was (not resizable), under an SDL that is not sdl12-compat over SDL2.
bool KeepWholeScale();
