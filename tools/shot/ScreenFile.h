#pragma once
#include <SDL.h>

#include <string>

#include "tools/shot/ShotOptions.h"

// Writes the 320×240 RGB565 screen to `path`: a BMP picture as SDL saves it, a PNG
// picture, or the bare 153,600 bytes of the pixels (little-endian, row after row).
// False when the file cannot be written.
bool SaveScreen(SDL_Surface* screen, ShotFormat format, const std::string& path);
