#include "app/WholeScaleWindow.h"

#include <dlfcn.h>

namespace {

// sdl12-compat's own export: the SDL2 window behind the 1.2 video surface.
using GetWindowCall = void* (*)();
// SDL2's calls, taken from the SDL2 that sdl12-compat has loaded; the renderer
// and window are opaque here, and SDL_bool is an int.
using GetRendererCall = void* (*)(void* window);
using SetIntegerScaleCall = int (*)(void* renderer, int enable);
using SetResizableCall = void (*)(void* window, int resizable);

constexpr const char* kSdl2Library = "libSDL2-2.0.so.0";

}  // namespace

bool KeepWholeScale() {
    const auto getWindow = reinterpret_cast<GetWindowCall>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
    if (getWindow == nullptr) return false;
    // Already loaded by sdl12-compat, never loaded a second time here.
    void* sdl2 = dlopen(kSdl2Library, RTLD_LAZY | RTLD_NOLOAD);
    if (sdl2 == nullptr) return false;
    const auto getRenderer = reinterpret_cast<GetRendererCall>(dlsym(sdl2, "SDL_GetRenderer"));
    const auto setIntegerScale = reinterpret_cast<SetIntegerScaleCall>(dlsym(sdl2, "SDL_RenderSetIntegerScale"));
    const auto setResizable = reinterpret_cast<SetResizableCall>(dlsym(sdl2, "SDL_SetWindowResizable"));
    void* window = getWindow();
    void* renderer = getRenderer != nullptr && window != nullptr ? getRenderer(window) : nullptr;
    const bool whole = renderer != nullptr && setIntegerScale != nullptr && setResizable != nullptr &&
                       setIntegerScale(renderer, 1) == 0;
    // SDL_RESIZABLE is not asked of SDL_SetVideoMode: sdl12-compat would then
    // open the window unscaled, at 320×240.
    if (whole) setResizable(window, 1);
    dlclose(sdl2);
    return whole;
}
