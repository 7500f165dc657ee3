#include <unistd.h>

#include "screen/Demo.h"

// Arguments and environment are ignored. The framework ends the process itself,
// with status 1, when it cannot set the video mode.
int main() {
    {
        Demo demo;
        demo.Run();
    }

    // Hand the console back to its own menu program. Where there is none (a
    // desktop), the program simply ends.
    if (chdir("/usr/gp2x") == 0) {
        execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
    }
    return 0;
}
