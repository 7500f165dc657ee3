// The screen module's calls for the page (web/quadwave.js): a WebScreen behind a
// handle, its frames, its keys and touches, and what the worklet is to play.
#include <emscripten.h>

#include "app/SDLFramework.h"
#include "web/WebPlayback.h"
#include "web/WebScreen.h"

namespace {
constexpr int32_t kMaxVolume = 64;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE WebScreen* qws_create(int still, int seeded, uint32_t seed) {
    return new WebScreen(still != 0, seeded != 0, seed);
}

EMSCRIPTEN_KEEPALIVE void qws_destroy(WebScreen* screen) { delete screen; }

// One frame: the keys since the last, the picture, the controls' effects.
EMSCRIPTEN_KEEPALIVE void qws_frame(WebScreen* screen) { screen->demo->Step(); }

// The 320×240 RGB565 picture, rows 640 bytes apart.
EMSCRIPTEN_KEEPALIVE const uint16_t* qws_pixels(WebScreen* screen) {
    return static_cast<const uint16_t*>(screen->demo->screen->pixels);
}

// A key as SDL 1.2 names it (SDLK_ value, KMOD_ bits), pressed or let go. False when
// SDL's queue is full.
EMSCRIPTEN_KEEPALIVE int qws_key(WebScreen*, int sym, int mod, int down) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return SDL_PushEvent(&event) == 0;
}

EMSCRIPTEN_KEEPALIVE int qws_touch(WebScreen* screen, int line) { return screen->Touch(line); }

EMSCRIPTEN_KEEPALIVE void qws_skip(WebScreen* screen, int step) { screen->Skip(step); }

EMSCRIPTEN_KEEPALIVE void qws_play_entry(WebScreen* screen, int entry) { screen->Play(entry); }

EMSCRIPTEN_KEEPALIVE void qws_rescan(WebScreen* screen) { screen->Rescan(); }

EMSCRIPTEN_KEEPALIVE int qws_menu_count(WebScreen* screen) { return int(screen->demo->menu->names.size()); }

EMSCRIPTEN_KEEPALIVE const char* qws_menu_name(WebScreen* screen, int entry) {
    const auto& names = screen->demo->menu->names;
    return entry >= 0 && size_t(entry) < names.size() ? names[entry].c_str() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int qws_selected(WebScreen* screen) { return screen->demo->menu->selected; }

// The volume as the screen keeps it, 0..64, and as the page's slider sets it.
EMSCRIPTEN_KEEPALIVE int qws_volume(WebScreen* screen) { return screen->demo->volume; }

EMSCRIPTEN_KEEPALIVE void qws_set_volume(WebScreen* screen, int volume) {
    if (volume < 0) volume = 0;
    if (volume > kMaxVolume) volume = kMaxVolume;
    screen->demo->volume = volume;
    screen->playback->SetVolume(volume);
}

// The oldest message not yet shown, or null; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* qws_message(WebScreen* screen) {
    if (screen->messages.empty()) return nullptr;
    screen->shownMessage = screen->messages.front();
    screen->messages.pop_front();
    return screen->shownMessage.c_str();
}

// What the worklet is to play: the count of tune changes, the tune's bytes (null
// when none plays) and the volume.
EMSCRIPTEN_KEEPALIVE uint32_t qws_tune_changes(WebScreen* screen) {
    return screen->web ? screen->web->TuneChanges() : 0;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* qws_tune_bytes(WebScreen* screen) {
    const TuneFile* tune = screen->web ? screen->web->Tune() : nullptr;
    return tune ? tune->bytes.get() : nullptr;
}

EMSCRIPTEN_KEEPALIVE uint32_t qws_tune_size(WebScreen* screen) {
    const TuneFile* tune = screen->web ? screen->web->Tune() : nullptr;
    return tune ? tune->count : 0;
}

EMSCRIPTEN_KEEPALIVE int qws_wanted_volume(WebScreen* screen) {
    return screen->web ? screen->web->WantedVolume() : screen->demo->volume;
}

// The worklet's pictures: 4 × 32 bytes written here, then qws_scope_posted.
EMSCRIPTEN_KEEPALIVE uint8_t* qws_scope_buffer(WebScreen* screen) {
    return screen->web ? screen->web->ScopeBuffer() : nullptr;
}

EMSCRIPTEN_KEEPALIVE void qws_scope_posted(WebScreen* screen) {
    if (screen->web) screen->web->ScopePosted();
}

}  // extern "C"
