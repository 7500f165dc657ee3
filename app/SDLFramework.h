#pragma once
#include <SDL.h>
#include <cstdint>

// The application frame: sets SDL up for video and the GP2X's joystick, keeps the
// button flags and runs the unpaced frame loop that calls `Frame` until Start.
//
// Construction ends the process with exit status 1 when no 320×240 16-bit video
// mode can be set. It does so at once, inside the constructor, so that a subclass
// never gets to build its screen or start a tune over a display that is not there.
//
// On a desktop the keyboard stands in for the joystick (see KeyMap.h), the window's
// close button acts as Start, and the window is shown scaled 3× with sharp pixels
// unless the user's environment asks for another scaling.
class SDLFramework {
public:
    SDLFramework();
    virtual ~SDLFramework();
    SDLFramework(const SDLFramework&) = delete;
    SDLFramework& operator=(const SDLFramework&) = delete;

    // Draws one frame into `surface` and acts on the button flags. Does nothing here.
    virtual void Frame(SDL_Surface* surface);
    // Called once by Run before the first frame; false ends Run at once.
    virtual bool Init();

    // Polls, draws and flips frames until `quit` is set; the frame during whose
    // polling Start arrived is still drawn and shown.
    void Run();
    // Drains every pending SDL event into the flags.
    void PollButtons();
    // The press and release columns of the button mapping for one button index;
    // indices of kGp2xButtonCount and above do nothing.
    void ButtonDown(uint8_t button);
    void ButtonUp(uint8_t button);

    // The flags are levels written outright by every press and release. A screen
    // makes press edges by clearing a flag it has acted on: it stays false until the
    // button is released and pressed anew.
    SDL_Surface* screen;     // 320×240 16-bit display surface; null only during construction
    bool quit;               // Start was pressed or released; never cleared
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
    SDL_Joystick* joystick;  // SDL joystick 0, the GP2X's buttons; null when absent
};
