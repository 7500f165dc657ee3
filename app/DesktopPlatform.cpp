#include "app/Platform.h"
#include "app/WholeScaleWindow.h"

// A desktop: frames at the console's 50 a second, keys and gamepads, a command
// line and a terminal, a window that is seen, a menu of tunes in natural order, no
// menu program, a music player's controls, and a window that resizes keeping
// square pixels.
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
    /*keepWholeScale=*/KeepWholeScale,
};
