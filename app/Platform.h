#pragma once

// What a console build, a desktop build and the web page do differently. Everything
// else is the same code: the build links one of ConsolePlatform.cpp and
// DesktopPlatform.cpp (CMake's QW_CONSOLE), or WebPlatform.cpp (web/CMakeLists.txt),
// and the player's entry and frame hand these on.
struct Platform {
    bool pacedFrames;      // 50 frames a second; the console draws as fast as it can
    bool desktopInput;     // keys and a common gamepad, no key press lost; else the GP2X's buttons
    bool readsArguments;   // options and a folder or files on the command line
    bool installedTunes;   // without "modules" here, the tunes installed beside the program
    bool speaks;           // one line on stderr for each failure a user should know of
    bool windowSeen;       // SDL's dummy and offscreen video, unless SDL_VIDEODRIVER names them, are no window
    bool tunesOnly;        // the menu lists tagged tune files, hidden ones skipped, sorted
    bool handsOver;        // quitting starts the console's own menu program
    bool listens;          // a music player's controls: pause, seek, status line, the next tune at the end
    bool (*keepWholeScale)();  // makes the window resizable at whole scales (WholeScaleWindow.h); null: fixed
};

extern const Platform kPlatform;
