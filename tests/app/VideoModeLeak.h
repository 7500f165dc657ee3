#pragma once

// sdl12-compat keeps 40 bytes of SDL2 state each time the video mode is set again
// in one process, as every test after the first does when a test program runs as a
// whole. The program itself never sets it twice. Only leaks from inside that call
// are excused, so a surface or joystick the framework forgets still shows; SDL2 has
// no frame pointers, so the allocation stacks are unwound the slow way to reach it.
// Weak, as each test file that includes this defines them in the one test program.
extern "C" __attribute__((weak)) const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:SDL_SetVideoMode\n"; }
