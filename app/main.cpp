#include <unistd.h>

#include "app/BlackScreen.h"

// Arguments are ignored; the environment matters only to SDL. The framework ends
// the process itself, with status 1, when it cannot set the video mode.
int main() {
    SDLFramework* app = new BlackScreen;
    app->Run();
    delete app;

    // Hand the console back to its own menu program. Where there is none (a
    // desktop), the program simply ends.
    if (chdir("/usr/gp2x") == 0) {
        execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
    }
    return 0;
}
