#include "app/SDLFramework.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Gp2xButtons.h"
#include "app/KeyMap.h"
#include "app/PadMap.h"
#include "app/Platform.h"
#include "app/WindowIcon.h"
#include "library/Printable.h"
#include "library/StopSignals.h"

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

constexpr const char* kScalingVariable = "SDL12COMPAT_WINDOW_SCALING";
constexpr int kLargestDefaultScale = 3;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

// On a desktop the 320×240 picture would be a tiny window: sdl12-compat scales it
// up with sharp pixels, unless the user has chosen otherwise. The console's SDL
// knows neither variable.
void SharpDesktopPixels() { setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0); }

// Once SDL knows the desktop's size, and before the window opens: the largest
// whole scale up to 3 that fits it, unless a scale was asked for (--scale, or the
// variable itself); a scale asked for that does not fit gets one warning.
void FitDesktopWindow() {
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    if (desktop == nullptr || desktop->current_w <= 0 || desktop->current_h <= 0) {
        setenv(kScalingVariable, std::to_string(kLargestDefaultScale).c_str(), 0);
        return;
    }
    const int fits = std::max(1, std::min(desktop->current_w / kScreenWidth, desktop->current_h / kScreenHeight));
    const char* asked = std::getenv(kScalingVariable);
    if (asked == nullptr) {
        setenv(kScalingVariable, std::to_string(std::min(fits, kLargestDefaultScale)).c_str(), 1);
    } else if (std::atoi(asked) > fits) {
        std::fprintf(stderr, "quadwave: a window %s times 320x240 is larger than the %dx%d desktop; %d fits\n",
                     asked, desktop->current_w, desktop->current_h, fits);
    }
}

constexpr const char* kWindowTitle = "Quadwave";

// SDL's video drivers that draw into memory only. Without a display, SDL (or its
// 1.2 compatibility layer) falls back on them, and the player would run unseen for
// ever; they are taken only when SDL_VIDEODRIVER asks for them by name.
constexpr const char* kUnseenVideo[] = {"dummy", "offscreen"};

// Why the video SDL started shows no window, or "" when it does (or need not).
std::string UnseenWindow() {
    char driver[32];
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr) return SDL_GetError();
    if (!kPlatform.windowSeen || std::getenv("SDL_VIDEODRIVER") != nullptr) return "";
    for (const char* unseen : kUnseenVideo) {
        if (std::strcmp(driver, unseen) == 0) return "no display to show it on";
    }
    return "";
}

// Ends the process, in one line on a platform that speaks.
[[noreturn]] void NoWindow(const std::string& why) {
    if (kPlatform.speaks) std::fprintf(stderr, "quadwave: cannot open a window: %s\n", Printable(why).c_str());
    std::exit(EXIT_FAILURE);
}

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
    SharpDesktopPixels();
    // Before SDL_Init: SDL puts handlers of its own on SIGINT and SIGTERM where none
    // are, which turn a stop signal into a quit event, so that one coming while
    // SDL starts would end the player as if Start had been pressed (status 0).
    CatchStopSignals();
    // A failed SDL_Init shows up as no video driver below.
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    const std::string unseen = UnseenWindow();
    if (!unseen.empty()) NoWindow(unseen);
    FitDesktopWindow();
    if (desktopInput) {
        // SDL 1.2 takes the icon before the window opens.
        if (SDL_Surface* icon = MakeWindowIcon()) {
            SDL_WM_SetIcon(icon, nullptr);
            SDL_FreeSurface(icon);
        }
    }
    joystick = SDL_JoystickOpen(0);
    // A desktop points and clicks; the console has no pointer.
    SDL_ShowCursor(desktopInput ? SDL_ENABLE : SDL_DISABLE);
    // The surface stays 320×240 whatever the window's size: SDL scales it up.
    screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, 16, 0);
    if (screen == nullptr) NoWindow(SDL_GetError());
    // Where the scale cannot be kept whole, the window keeps its size rather than
    // stretch the pixels.
    if (kPlatform.keepWholeScale != nullptr) kPlatform.keepWholeScale();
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
    Uint32 due = Ticks();
    while (true) {
        Step();
        if (quit) return;
        if (!pacedFrames) continue;
        // A frame a little late is made up by a shorter wait for the next one, so
        // the rate holds at 50; after a stall of more than a frame the next simply
        // comes at once, with no burst of frames catching up on the time lost.
        due += kFrameMs;
        const Uint32 now = Ticks();
        const int32_t early = int32_t(due - now);
        if (early > 0) {
            Wait(Uint32(early));
        } else if (-early > int32_t(kFrameMs)) {
            due = now;
        }
    }
}

Uint32 SDLFramework::Ticks() const { return SDL_GetTicks(); }

void SDLFramework::Wait(Uint32 ms) { SDL_Delay(ms); }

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
    if (desktopInput) LookForGamepad();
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
    case SDL_MOUSEBUTTONDOWN:
        if (desktopInput) TakeMouseButton(event.button.button, event.button.y);
        break;
    default: break;
    }
}

void SDLFramework::LookForGamepad() {
    constexpr int32_t kPollsBetweenLooks = 50;  // a second of frames
    if (joystick != nullptr || --padLookCountdown > 0) return;
    padLookCountdown = kPollsBetweenLooks;
    if (SDL_NumJoysticks() > 0) joystick = SDL_JoystickOpen(0);
}

void SDLFramework::TakeMouseButton(uint8_t button, int32_t line) {
    constexpr int32_t kRowLines = 8;  // clicks on one row of the menu's font make a double click
    switch (button) {
    case SDL_BUTTON_WHEELUP: --wheelSteps; break;
    case SDL_BUTTON_WHEELDOWN: ++wheelSteps; break;
    case SDL_BUTTON_LEFT: {
        const Uint32 now = SDL_GetTicks();
        doubleClicked = lastClickLine >= 0 && now - lastClickTicks <= kDoubleClickMs &&
                        line / kRowLines == lastClickLine / kRowLines;
        clickedLine = line;
        // A third click starts a new pair.
        lastClickLine = doubleClicked ? -1 : line;
        lastClickTicks = now;
        break;
    }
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
