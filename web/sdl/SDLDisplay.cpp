#include <emscripten.h>

#include <cstdio>
#include <deque>

#include "SDL.h"

// SDL keeps one display and one event queue per program; so does this stand-in.
// The page reads the display's pixels after each frame and fills the queue with
// its keys, through web/ScreenModule.cpp.
namespace {

constexpr size_t kQueueCapacity = 128;  // events SDL 1.2's queue holds

struct Display {
    SDL_Surface* surface = nullptr;  // the display, made by the first SDL_SetVideoMode
    std::deque<SDL_Event> events;    // pending events, oldest first, at most kQueueCapacity
};

Display& TheDisplay() {
    static Display display;
    return display;
}

}  // namespace

int SDL_Init(Uint32) { return 0; }

SDL_Surface* SDL_SetVideoMode(int width, int height, int depth, Uint32) {
    Display& display = TheDisplay();
    if (display.surface == nullptr) {
        display.surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, 0, 0, 0, 0);
        if (display.surface != nullptr) display.surface->isDisplay = true;
    }
    return display.surface;
}

SDL_Surface* SDL_GetVideoSurface() { return TheDisplay().surface; }

int SDL_Flip(SDL_Surface*) { return 0; }

int SDL_ShowCursor(int) { return SDL_DISABLE; }

void SDL_WM_SetCaption(const char*, const char*) {}
// The page has its own title and icon, and the canvas is scaled by the page.
void SDL_WM_SetIcon(SDL_Surface*, Uint8*) {}
const SDL_VideoInfo* SDL_GetVideoInfo() { return nullptr; }

char* SDL_VideoDriverName(char* name, int size) {
    std::snprintf(name, size_t(size), "%s", "web");
    return name;
}

const char* SDL_GetError() { return ""; }

int SDL_WM_ToggleFullScreen(SDL_Surface*) { return 0; }

Uint32 SDL_GetTicks() { return Uint32(emscripten_get_now()); }

// Only the unpaced scripted frames would wait; the page paces its own frames.
void SDL_Delay(Uint32) {}

int SDL_PollEvent(SDL_Event* event) {
    std::deque<SDL_Event>& events = TheDisplay().events;
    if (events.empty()) return 0;
    if (event != nullptr) *event = events.front();
    events.pop_front();
    return 1;
}

int SDL_PushEvent(SDL_Event* event) {
    std::deque<SDL_Event>& events = TheDisplay().events;
    if (event == nullptr || events.size() >= kQueueCapacity) return -1;
    events.push_back(*event);
    return 0;
}

int SDL_NumJoysticks() { return 0; }
SDL_Joystick* SDL_JoystickOpen(int) { return nullptr; }

void SDL_JoystickClose(SDL_Joystick*) {}
