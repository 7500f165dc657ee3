#pragma once
#include <SDL.h>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// A button event of a script: a press or release of a GP2X button that the
// polling of one frame sees.
struct ScriptedButton {
    int32_t frame;   // frame that sees it, from 1
    uint8_t button;  // GP2X button index, 0..17
    bool pressed;    // down (true) or up (false)
};

// The application frame: sets SDL up for video and the GP2X's joystick, keeps the
// button flags and runs the frame loop that calls `Frame` until Start.
//
// Construction ends the process with exit status 1 when no 320×240 16-bit video
// mode can be set, or on a desktop when the only video is one nobody sees (SDL's
// dummy driver, unless SDL_VIDEODRIVER chose it), saying "cannot open a window"
// and why in one line where the platform speaks. It does so at once, inside the
// constructor, so that a subclass never gets to build its screen or start a tune
// over a display that is not there.
//
// On a desktop (see Platform.h) frames come 50 a second, the keyboard and a
// gamepad stand in for the joystick, F11 and Alt+Enter switch to and from full
// screen, the window's close button acts as Start, the pointer shows and the mouse
// is read, and the window is shown scaled with sharp pixels, by the largest whole
// scale up to 3 that fits the desktop unless --scale or the user's environment
// asks for another; where the platform has it, the window can be resized and
// keeps square pixels (see WholeScaleWindow.h).
class SDLFramework {
public:
    static constexpr Uint32 kFrameMs = 20;  // a paced frame's share of a second at 50 a second
    static constexpr Uint32 kDoubleClickMs = 400;  // the most between the clicks of a double click

    SDLFramework();
    virtual ~SDLFramework();
    SDLFramework(const SDLFramework&) = delete;
    SDLFramework& operator=(const SDLFramework&) = delete;

    // Draws one frame into `surface` and acts on the button flags. Does nothing here.
    virtual void Frame(SDL_Surface* surface);
    // Called once by Run before the first frame; false ends Run at once.
    virtual bool Init();

    // Runs frames until `quit` is set; the frame during whose polling Start
    // arrived is still drawn and shown.
    void Run();
    // One pass of the frame loop: polls the buttons, draws the frame, shows it.
    void Step();
    // The frame loop as Run has it, but unpaced and for `frames` frames at most,
    // with each event of `script` queued before the polling of its frame and
    // `afterFrame` called after each. Start ends it early. Returns 0, or the frame
    // whose events did not fit in SDL's event queue (the run ends there).
    int32_t RunScript(int32_t frames, const std::vector<ScriptedButton>& script,
                      const std::function<void()>& afterFrame = {});
    // Drains the pending SDL events into the flags.
    void PollButtons();
    // The press and release columns of the button mapping for one button index;
    // indices of kGp2xButtonCount and above do nothing.
    void ButtonDown(uint8_t button);
    void ButtonUp(uint8_t button);
    // Queues a press or release of GP2X button `button` for the next PollButtons,
    // as the console's joystick would send it, whatever the platform's input:
    // scripts go this way. False when SDL's event queue is full.
    static bool PushButton(uint8_t button, bool pressed);

    // The flags are levels written outright by every press and release. A screen
    // makes press edges by clearing a flag it has acted on: it stays false until the
    // button is released and pressed anew.
    SDL_Surface* screen;     // 320×240 16-bit display surface; null only during construction
    bool quit;               // Start was pressed or released, or a stop signal came; never cleared
    bool up;                 // stick up, up-left or up-right held
    bool down;               // stick down, down-left or down-right held
    bool left;               // stick left, up-left or down-left held
    bool right;              // stick right, up-right or down-right held
    bool buttonA;            // A held
    bool buttonB;            // B pressed, until the screen consumes it
    bool buttonL;            // L pressed, until consumed
    bool buttonR;            // R pressed, until consumed
    bool buttonY;            // Y pressed, until consumed
    bool buttonX;            // X pressed, until consumed
    bool volumeUp;           // volume up pressed, until consumed
    bool volumeDown;         // volume down pressed, until consumed
    bool buttonSelect;       // Select pressed, until consumed
    // The desktop's mouse, until the screen consumes it.
    int32_t clickedLine = -1;     // screen line 0..239 of a left click; −1 none
    bool doubleClicked = false;   // that click followed another on the same row within kDoubleClickMs
    int32_t wheelSteps = 0;       // wheel notches: + towards the user (down), − away
    SDL_Joystick* joystick;  // SDL joystick 0: the GP2X's buttons, or a desktop's gamepad; null when absent
    bool pacedFrames;        // each frame starts kFrameMs after the one before
    bool desktopInput;       // keys and the common gamepad layout, each press seen by a frame of its own

protected:
    // The clock that paces Run's frames: milliseconds from any fixed start, and a
    // wait of `ms` milliseconds. SDL's own; a test puts its own clock here to check
    // the pacing exactly, whatever the load on the machine.
    virtual Uint32 Ticks() const;
    virtual void Wait(Uint32 ms);

private:
    // One button press or release that an SDL event stands for.
    struct ButtonChange {
        uint8_t button;  // GP2X button index; kGp2xButtonCount and above do nothing
        bool pressed;    // down (true) or up (false)
    };
    static constexpr int kMostChanges = 4;  // a d-pad or stick moving from one diagonal to the other

    // What a desktop input event changes, in the state before it: how many of `out`.
    int DesktopChanges(const SDL_Event& event, ButtonChange out[kMostChanges]) const;
    // Takes one event. A desktop input event that would press or release a button
    // already pressed or released in this poll waits, with the input after it,
    // for the next.
    void Take(const SDL_Event& event, uint32_t& changedNow);
    void ToggleFullScreen();
    // On a desktop without a gamepad, opens one plugged in since, looking once a
    // second of polls.
    void LookForGamepad();
    // A desktop's mouse button press at screen line `line`.
    void TakeMouseButton(uint8_t button, int32_t line);

    std::deque<SDL_Event> laterEvents;    // desktop input left for the next frames, in order
    std::deque<SDL_Event> waitingEvents;  // what this poll leaves for the next (kept to reuse its memory)
    uint8_t hatHeld = 0;                // stick directions the d-pad holds (PadMap's bits)
    uint8_t axisHeld[2] = {};           // those the left stick's two axes hold
    int32_t padLookCountdown = 0;       // polls until the next look for a gamepad plugged in
    Uint32 lastClickTicks = 0;          // SDL_GetTicks of the last left click
    int32_t lastClickLine = -1;         // its screen line; −1 none yet
};
