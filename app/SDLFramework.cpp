#include "app/SDLFramework.h"

#include <cstdlib>

#include "app/Gp2xButtons.h"
#include "app/KeyMap.h"
#include "app/PadMap.h"
#include "app/Platform.h"
#include "app/StopSignals.h"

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

// Scripted GP2X button events, past the SDL_USEREVENT that applications use; the
// event's code is the button, with kScriptedPress added for a press.
constexpr Uint8 kScriptedButton = SDL_USEREVENT + 1;
constexpr int kScriptedPress = 0x100;

bool IsDesktopInput(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
    case SDL_JOYAXISMOTION:
        return true;
    default:
        return false;
    }
}

bool IsFullScreenKey(const SDL_keysym& key) {
    return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
}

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
      joystick(nullptr),
      pacedFrames(kPlatform.pacedFrames),
      desktopInput(kPlatform.desktopInput) {
    ScaleDesktopWindow();
    // A failed SDL_Init shows up as the failure of SDL_SetVideoMode below.
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    // After SDL_Init, which has handlers of its own for them.
    CatchStopSignals();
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
    Uint32 due = SDL_GetTicks();
    while (true) {
        Step();
        if (quit) return;
        if (!pacedFrames) continue;
        // A frame a little late is made up by a shorter wait for the next one, so
        // the rate holds at 50; after a stall of more than a frame the next simply
        // comes at once, with no burst of frames catching up on the time lost.
        due += kFrameMs;
        const Uint32 now = SDL_GetTicks();
        const int32_t early = int32_t(due - now);
        if (early > 0) {
            SDL_Delay(Uint32(early));
        } else if (-early > int32_t(kFrameMs)) {
            due = now;
        }
    }
}

int32_t SDLFramework::RunScript(int32_t frames, const std::vector<ScriptedButton>& script,
                                const std::function<void()>& afterFrame) {
    if (!Init()) return 0;
    screen = SDL_GetVideoSurface();
    for (int32_t frame = 1; frame <= frames && !quit; ++frame) {
        for (const ScriptedButton& event : script) {
            if (event.frame == frame && !PushButton(event.button, event.pressed)) return frame;
        }
        Step();
        if (afterFrame) afterFrame();
    }
    return 0;
}

void SDLFramework::Step() {
    PollButtons();
    Frame(screen);
    SDL_Flip(screen);
    if (StopSignal() != 0) quit = true;
}

// The desktop's keys, gamepad and window close button take the joystick's path;
// on the console none of them arrives. A desktop key tapped quicker than a frame
// still counts: its release waits for the next frame, and a second press for the
// one after, so that every press and every release is seen by a frame.
void SDLFramework::PollButtons() {
    uint32_t changedNow = 0;  // bit b: button b pressed or released in this poll
    waitingEvents.clear();
    for (const SDL_Event& event : laterEvents) Take(event, changedNow);
    SDL_Event event;
    while (SDL_PollEvent(&event)) Take(event, changedNow);
    laterEvents.swap(waitingEvents);
}

void SDLFramework::Take(const SDL_Event& event, uint32_t& changedNow) {
    if (desktopInput && IsDesktopInput(event)) {
        ButtonChange changes[kMostChanges];
        const int count = DesktopChanges(event, changes);
        bool clash = !waitingEvents.empty();
        for (int k = 0; k < count && !clash; ++k) {
            clash = changes[k].button < kGp2xButtonCount && (changedNow >> changes[k].button & 1) != 0;
        }
        if (clash) {
            waitingEvents.push_back(event);
            return;
        }
        switch (event.type) {
        case SDL_JOYHATMOTION: hatHeld = HatDirections(event.jhat.value); break;
        case SDL_JOYAXISMOTION:
            if (event.jaxis.axis < 2) axisHeld[event.jaxis.axis] = AxisDirections(event.jaxis.axis, event.jaxis.value);
            break;
        case SDL_KEYDOWN:
            if (IsFullScreenKey(event.key.keysym)) ToggleFullScreen();
            break;
        default: break;
        }
        for (int k = 0; k < count; ++k) {
            if (changes[k].pressed) {
                ButtonDown(changes[k].button);
            } else {
                ButtonUp(changes[k].button);
            }
            if (changes[k].button < kGp2xButtonCount) changedNow |= 1u << changes[k].button;
        }
        return;
    }
    switch (event.type) {
    case SDL_JOYBUTTONDOWN: ButtonDown(event.jbutton.button); break;
    case SDL_JOYBUTTONUP: ButtonUp(event.jbutton.button); break;
    case kScriptedButton:
        if (event.user.code & kScriptedPress) {
            ButtonDown(uint8_t(event.user.code));
        } else {
            ButtonUp(uint8_t(event.user.code));
        }
        break;
    case SDL_QUIT: ButtonDown(kStart); break;
    default: break;
    }
}

int SDLFramework::DesktopChanges(const SDL_Event& event, ButtonChange out[kMostChanges]) const {
    int count = 0;
    // Directions that come or go between two d-pad or stick positions.
    auto directions = [&](uint8_t before, uint8_t after) {
        for (uint8_t bit = kHeldUp; bit <= kHeldRight; bit <<= 1) {
            if ((before ^ after) & bit) out[count++] = {DirectionButton(bit), (after & bit) != 0};
        }
    };
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.type == SDL_KEYDOWN && IsFullScreenKey(event.key.keysym)) break;
        out[count++] = {KeyButton(event.key.keysym.sym), event.type == SDL_KEYDOWN};
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        out[count++] = {PadButton(event.jbutton.button), event.type == SDL_JOYBUTTONDOWN};
        break;
    case SDL_JOYHATMOTION: directions(hatHeld, HatDirections(event.jhat.value)); break;
    case SDL_JOYAXISMOTION:
        if (event.jaxis.axis < 2) {
            directions(axisHeld[event.jaxis.axis], AxisDirections(event.jaxis.axis, event.jaxis.value));
        }
        break;
    default: break;
    }
    return count;
}

void SDLFramework::ToggleFullScreen() {
    if (screen != nullptr) SDL_WM_ToggleFullScreen(screen);
}

bool SDLFramework::PushButton(uint8_t button, bool pressed) {
    SDL_Event event = {};
    event.type = kScriptedButton;
    event.user.code = button | (pressed ? kScriptedPress : 0);
    return SDL_PushEvent(&event) == 0;
}

void SDLFramework::ButtonDown(uint8_t button) {
    if (button < kGp2xButtonCount) WriteFlags(*this, kButtonFlags[button], true);
}

void SDLFramework::ButtonUp(uint8_t button) {
    if (button < kGp2xButtonCount) {
        WriteFlags(*this, kButtonFlags[button], kButtonFlags[button].releaseValue);
    }
}
