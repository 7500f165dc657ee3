#pragma once
// The part of SDL 1.2 the screen and its frame use, for the web page, where the
// compiler's own SDL emulation makes only 32-bit surfaces and ignores colour keys.
// Surfaces here are 16-bit RGB565 in memory, blitted and filled as SDL 1.2 does
// (clipping, colour keys); the display surface is memory the page converts for
// its canvas. Events are a queue the page's keys fill; the joystick is never there.
#include <cstdint>

typedef uint8_t Uint8;
typedef uint16_t Uint16;
typedef uint32_t Uint32;
typedef int16_t Sint16;

struct SDL_Rect {
    Sint16 x, y;  // top left corner, pixels
    Uint16 w, h;  // size, pixels
};

struct SDL_Surface {
    Uint32 flags;         // SDL_SRCCOLORKEY when the colour key is on
    int w, h;             // size, pixels
    int pitch;            // bytes from one row to the next
    void* pixels;         // w×h RGB565 values, rows `pitch` bytes apart
    SDL_Rect clip_rect;   // the whole surface: blits and fills are clipped to it
    Uint32 colorkey;      // RGB565 value a keyed blit leaves out
    bool ownsPixels;      // pixels were allocated with the surface and are freed with it
    bool isDisplay;       // the display surface, which freeing leaves alone
};

typedef int SDLKey;
typedef int SDLMod;

enum {
    SDLK_TAB = 9, SDLK_RETURN = 13, SDLK_ESCAPE = 27, SDLK_SPACE = 32, SDLK_PLUS = 43, SDLK_MINUS = 45,
    SDLK_EQUALS = 61, SDLK_a = 97, SDLK_b = 98, SDLK_l = 108, SDLK_p = 112, SDLK_r = 114, SDLK_x = 120, SDLK_y = 121,
    SDLK_KP1 = 257, SDLK_KP2, SDLK_KP3, SDLK_KP4, SDLK_KP5, SDLK_KP6, SDLK_KP7, SDLK_KP8, SDLK_KP9,
    SDLK_KP_MINUS = 269, SDLK_KP_PLUS = 270, SDLK_KP_ENTER = 271,
    SDLK_UP = 273, SDLK_DOWN = 274, SDLK_RIGHT = 275, SDLK_LEFT = 276,
    SDLK_PAGEUP = 280, SDLK_PAGEDOWN = 281, SDLK_F11 = 292
};
enum { KMOD_NONE = 0, KMOD_LALT = 0x0100, KMOD_RALT = 0x0200, KMOD_ALT = KMOD_LALT | KMOD_RALT };

struct SDL_keysym {
    Uint8 scancode;  // unused here
    SDLKey sym;      // SDLK_ value
    SDLMod mod;      // KMOD_ bits
    Uint16 unicode;  // unused here
};

enum {
    SDL_NOEVENT = 0, SDL_KEYDOWN = 2, SDL_KEYUP = 3, SDL_MOUSEBUTTONDOWN = 5, SDL_MOUSEBUTTONUP = 6,
    SDL_JOYAXISMOTION = 7, SDL_JOYHATMOTION = 9,
    SDL_JOYBUTTONDOWN = 10, SDL_JOYBUTTONUP = 11, SDL_QUIT = 12, SDL_USEREVENT = 24
};
enum { SDL_HAT_CENTERED = 0, SDL_HAT_UP = 1, SDL_HAT_RIGHT = 2, SDL_HAT_DOWN = 4, SDL_HAT_LEFT = 8 };

enum { SDL_BUTTON_LEFT = 1, SDL_BUTTON_MIDDLE = 2, SDL_BUTTON_RIGHT = 3, SDL_BUTTON_WHEELUP = 4, SDL_BUTTON_WHEELDOWN = 5 };

struct SDL_KeyboardEvent { Uint8 type, which, state; SDL_keysym keysym; };
struct SDL_MouseButtonEvent { Uint8 type, which, button, state; Uint16 x, y; };
struct SDL_JoyAxisEvent { Uint8 type, which, axis; Sint16 value; };
struct SDL_JoyHatEvent { Uint8 type, which, hat, value; };
struct SDL_JoyButtonEvent { Uint8 type, which, button, state; };
struct SDL_UserEvent { Uint8 type; int code; void* data1; void* data2; };
union SDL_Event {
    Uint8 type;
    SDL_KeyboardEvent key;
    SDL_MouseButtonEvent button;  // never queued: the page finds the entry a click hits itself
    SDL_JoyAxisEvent jaxis;
    SDL_JoyHatEvent jhat;
    SDL_JoyButtonEvent jbutton;
    SDL_UserEvent user;
};

struct SDL_Joystick;

struct SDL_VideoInfo { int current_w, current_h; };  // the desktop's size, pixels

enum : Uint32 { SDL_SWSURFACE = 0, SDL_HWSURFACE = 1, SDL_SRCCOLORKEY = 0x1000 };
enum : Uint32 { SDL_INIT_VIDEO = 0x20, SDL_INIT_JOYSTICK = 0x200 };
enum { SDL_DISABLE = 0, SDL_ENABLE = 1 };

// Surfaces (web/sdl/SDLSurface.cpp). Only depth 16 is made; other depths give null.
SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 rmask, Uint32 gmask,
                                  Uint32 bmask, Uint32 amask);
SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch, Uint32 rmask,
                                      Uint32 gmask, Uint32 bmask, Uint32 amask);
void SDL_FreeSurface(SDL_Surface* surface);
int SDL_SetColorKey(SDL_Surface* surface, Uint32 flag, Uint32 key);
int SDL_UpperBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* target, SDL_Rect* targetRect);
int SDL_FillRect(SDL_Surface* surface, SDL_Rect* rect, Uint32 colour);
int SDL_LockSurface(SDL_Surface* surface);
void SDL_UnlockSurface(SDL_Surface* surface);

// The display, the clock and the events (web/sdl/SDLDisplay.cpp).
int SDL_Init(Uint32 flags);
SDL_Surface* SDL_SetVideoMode(int width, int height, int depth, Uint32 flags);
SDL_Surface* SDL_GetVideoSurface();
int SDL_Flip(SDL_Surface* screen);
int SDL_ShowCursor(int toggle);
void SDL_WM_SetCaption(const char* title, const char* icon);
void SDL_WM_SetIcon(SDL_Surface* icon, Uint8* mask);
const SDL_VideoInfo* SDL_GetVideoInfo();
char* SDL_VideoDriverName(char* name, int size);
const char* SDL_GetError();
int SDL_WM_ToggleFullScreen(SDL_Surface* surface);
Uint32 SDL_GetTicks();
void SDL_Delay(Uint32 ms);
int SDL_PollEvent(SDL_Event* event);
int SDL_PushEvent(SDL_Event* event);
int SDL_NumJoysticks();
SDL_Joystick* SDL_JoystickOpen(int index);
void SDL_JoystickClose(SDL_Joystick* joystick);
