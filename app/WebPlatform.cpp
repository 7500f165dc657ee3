#include "app/Platform.h"

// The web page: frames at 50 a second paced by the page, the desktop's keys, tunes
// from the page's own folder (bundled and opened ones) in natural order, messages
// on the page's message line, and nothing to hand over to.
const Platform kPlatform = {
    /*pacedFrames=*/true,
    /*desktopInput=*/true,
    /*readsArguments=*/false,
    /*installedTunes=*/false,
    /*speaks=*/true,
    /*tunesOnly=*/true,
    /*handsOver=*/false,
};
