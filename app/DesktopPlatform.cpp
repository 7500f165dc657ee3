#include "app/Platform.h"

// A desktop: frames at the console's 50 a second, keys and gamepads, a command
// line and a terminal, a window that is seen, a menu of tunes in natural order, no
// menu program, and a music player's controls.
const Platform kPlatform = {
    /*pacedFrames=*/true,
    /*desktopInput=*/true,
    /*readsArguments=*/true,
    /*installedTunes=*/true,
    /*speaks=*/true,
    /*windowSeen=*/true,
    /*tunesOnly=*/true,
    /*handsOver=*/false,
    /*listens=*/true,
};
