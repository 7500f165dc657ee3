#pragma once
#include <SDL.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tools/shot/ShotOptions.h"

// Writes the 320×240 RGB565 screen to `path`: a BMP picture as SDL saves it, a PNG
// picture, or the bare 153,600 bytes of the pixels (little-endian, row after row).
// The picture is made whole before it is written, through OutputFile, so a failure
// never leaves a cut-off one, nor replaces any of the files `inputs` (their stat) if
// the name has come to lead to one. False, with the reason in `why`, when it is not
// written.
bool SaveScreen(SDL_Surface* screen, ShotFormat format, const std::string& path,
                const std::vector<struct stat>& inputs, std::string& why);
