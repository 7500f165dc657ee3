/* Preloaded into the player by frame_rate_test.sh: counts the frames it shows. Each
 * SDL_Flip is passed on to SDL and then counted; the count is kept, as a decimal
 * number, at the start of the file that QW_FLIP_COUNT names, so that the test can
 * read how many frames came in any stretch of time. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int SDL_Flip(SDL_Surface* screen) {
    static int (*real)(SDL_Surface*) = NULL;
    static int fd = -2;
    static unsigned long flips = 0;
    if (real == NULL) real = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    if (fd == -2) {
        const char* path = getenv("QW_FLIP_COUNT");
        fd = path != NULL ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    }
    const int result = real(screen);
    ++flips;
    if (fd >= 0) {
        char text[32];
        const int length = snprintf(text, sizeof text, "%020lu\n", flips);
        if (pwrite(fd, text, (size_t)length, 0) != length) fd = -1;
    }
    return result;
}
