#include "app/Platform.h"

// The web page: frames at 50 a second paced by the page, the desktop's keys, tunes
// from the page's own folder (bundled and opened ones) in natural order, messages
// on the page's message line, and nothing to hand over to. The page's control bar
// and its own canvas scaling stand for the desktop's listening controls and window.
const Platform kPlatform = {
    /*pacedFrames=*/true,
    /*desktopInput=*/true,
    /*readsArguments=*/false,
    /*installedTunes=*/false,
    /*speaks=*/true,
    /*windowSeen=*/true,
    /*tunesOnly=*/true,
    /*handsOver=*/false,
    /*listens=*/false,
    /*keepWholeScale=*/nullptr,
};
