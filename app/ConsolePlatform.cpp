#include "app/Platform.h"

// The handheld: unpaced frames, its own joystick numbering, no command line and
// no terminal, whatever video its SDL has, every file of "modules" in scan order, and its menu program after.
const Platform kPlatform = {
    /*pacedFrames=*/false,
    /*desktopInput=*/false,
    /*readsArguments=*/false,
    /*installedTunes=*/false,
    /*speaks=*/false,
    /*windowSeen=*/false,
    /*tunesOnly=*/false,
    /*handsOver=*/true,
    /*listens=*/false,
    /*keepWholeScale=*/nullptr,
};
