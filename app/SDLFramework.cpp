#include "app/SDLFramework.h"

#include <cstdlib>
#include <ctime>

#include "app/Gp2xButtons.h"
#include "app/KeyMap.h"

namespace {

// The flags one GP2X button writes. A press sets them; a release writes
// `releaseValue`, which is true for Start alone: letting go of Start quits as well.
struct ButtonFlags {
    bool SDLFramework::*first;   // flag of the control
    bool SDLFramework::*second;  // second flag of a stick diagonal, or null
    bool releaseValue;           // value written on release
};

const ButtonFlags kButtonFlags[kGp2xButtonCount] = {
    {&SDLFramework::up, nullptr, false},                   // 0 stick up
    {&SDLFramework::up, &SDLFramework::left, false},       // 1 stick up-left
    {&SDLFramework::left, nullptr, false},                 // 2 stick left
    {&SDLFramework::left, &SDLFramework::down, false},     // 3 stick down-left
    {&SDLFramework::down, nullptr, false},                 // 4 stick down
    {&SDLFramework::right, &SDLFramework::down, false},    // 5 stick down-right
    {&SDLFramework::right, nullptr, false},                // 6 stick right
    {&SDLFramework::right, &SDLFramework::up, false},      // 7 stick up-right
    {&SDLFramework::quit, nullptr, true},                  // 8 Start
    {&SDLFramework::buttonSelect, nullptr, false},         // 9 Select
    {&SDLFramework::buttonL, nullptr, false},              // 10 L
    {&SDLFramework::buttonR, nullptr, false},              // 11 R
    {&SDLFramework::buttonA, nullptr, false},              // 12 A
    {&SDLFramework::buttonB, nullptr, false},              // 13 B
    {&SDLFramework::buttonX, nullptr, false},              // 14 X
    {&SDLFramework::buttonY, nullptr, false},              // 15 Y
    {&SDLFramework::volumeUp, nullptr, false},             // 16 volume up
    {&SDLFramework::volumeDown, nullptr, false},           // 17 volume down
};

void WriteFlags(SDLFramework& frame, const ButtonFlags& flags, bool value) {
    frame.*flags.first = value;
    if (flags.second != nullptr) frame.*flags.second = value;
}

// On a desktop the 320×240 picture would be a tiny window: sdl12-compat scales it
// up 3× with sharp pixels, unless the user has chosen otherwise. The console's SDL
// knows neither variable.
void ScaleDesktopWindow() {
    setenv("SDL12COMPAT_WINDOW_SCALING", "3", 0);
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
}

constexpr const char* kWindowTitle = "Quadwave";

}  // namespace

SDLFramework::SDLFramework()
    : screen(nullptr),
      quit(false),
      up(false),
      down(false),
      left(false),
      right(false),
      buttonA(false),
      buttonB(false),
      buttonL(false),
      buttonR(false),
      buttonY(false),
      buttonX(false),
      volumeUp(false),
      volumeDown(false),
      buttonSelect(false),
      joystick(nullptr) {
    srand(time(nullptr));
    ScaleDesktopWindow();
    // A failed SDL_Init shows up as the failure of SDL_SetVideoMode below.
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    joystick = SDL_JoystickOpen(0);
    SDL_ShowCursor(SDL_DISABLE);
    screen = SDL_SetVideoMode(320, 240, 16, 0);
    if (screen == nullptr) std::exit(EXIT_FAILURE);
    // A desktop shows this in the window's title bar and task list; the console
    // has neither.
    SDL_WM_SetCaption(kWindowTitle, kWindowTitle);
}

// SDL is not shut down: the program entry replaces the process right after.
SDLFramework::~SDLFramework() {
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    SDL_FreeSurface(screen);
}

void SDLFramework::Frame(SDL_Surface*) {}

bool SDLFramework::Init() { return true; }

void SDLFramework::Run() {
    if (!Init()) return;
    screen = SDL_GetVideoSurface();
    if (quit) return;
    do {
        PollButtons();
        Frame(screen);
        SDL_Flip(screen);
    } while (!quit);
}

// The desktop's keys and its window's close button take the joystick's path; on
// the console neither kind of event arrives.
void SDLFramework::PollButtons() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_JOYBUTTONDOWN: ButtonDown(event.jbutton.button); break;
        case SDL_JOYBUTTONUP: ButtonUp(event.jbutton.button); break;
        case SDL_KEYDOWN: ButtonDown(KeyButton(event.key.keysym.sym)); break;
        case SDL_KEYUP: ButtonUp(KeyButton(event.key.keysym.sym)); break;
        case SDL_QUIT: ButtonDown(kStart); break;
        default: break;
        }
    }
}

void SDLFramework::ButtonDown(uint8_t button) {
    if (button < kGp2xButtonCount) WriteFlags(*this, kButtonFlags[button], true);
}

void SDLFramework::ButtonUp(uint8_t button) {
    if (button < kGp2xButtonCount) {
        WriteFlags(*this, kButtonFlags[button], kButtonFlags[button].releaseValue);
    }
}
