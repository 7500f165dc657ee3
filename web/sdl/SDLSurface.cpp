#include <cstdlib>
#include <cstring>

#include "SDL.h"

namespace {

constexpr int kDepth = 16;
constexpr int kPixelBytes = 2;

SDL_Surface* NewSurface(void* pixels, int width, int height, int pitch, bool ownsPixels) {
    auto* surface = static_cast<SDL_Surface*>(std::calloc(1, sizeof(SDL_Surface)));
    if (surface == nullptr) return nullptr;
    surface->w = width;
    surface->h = height;
    surface->pitch = pitch;
    surface->pixels = pixels;
    surface->clip_rect = {0, 0, Uint16(width), Uint16(height)};
    surface->ownsPixels = ownsPixels;
    return surface;
}

uint16_t* Row(SDL_Surface* surface, int y) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
}

// One axis of a blit: `length` pixels from `from` in the source land at `to` in
// the target. The span is cut to the source's `sourceSize` pixels and to the
// target's clip span [clipFrom, clipFrom + clipLength); `length` may end up 0 or
// less, when nothing is drawn.
void ClipSpan(int& from, int& length, int& to, int sourceSize, int clipFrom, int clipLength) {
    if (from < 0) {
        length += from;
        to -= from;
        from = 0;
    }
    if (length > sourceSize - from) length = sourceSize - from;
    const int before = clipFrom - to;
    if (before > 0) {
        length -= before;
        to += before;
        from += before;
    }
    const int after = to + length - clipFrom - clipLength;
    if (after > 0) length -= after;
}

}  // namespace

// Rows are padded to 4 bytes, as SDL 1.2 pads them.
SDL_Surface* SDL_CreateRGBSurface(Uint32, int width, int height, int depth, Uint32, Uint32, Uint32, Uint32) {
    if (depth != kDepth || width < 0 || height < 0) return nullptr;
    const int pitch = (width * kPixelBytes + 3) & ~3;
    void* pixels = std::calloc(size_t(pitch) * size_t(height) + 1, 1);
    if (pixels == nullptr) return nullptr;
    SDL_Surface* surface = NewSurface(pixels, width, height, pitch, true);
    if (surface == nullptr) std::free(pixels);
    return surface;
}

SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch, Uint32, Uint32,
                                      Uint32, Uint32) {
    if (depth != kDepth || width < 0 || height < 0) return nullptr;
    return NewSurface(pixels, width, height, pitch, false);
}

void SDL_FreeSurface(SDL_Surface* surface) {
    if (surface == nullptr || surface->isDisplay) return;
    if (surface->ownsPixels) std::free(surface->pixels);
    std::free(surface);
}

int SDL_SetColorKey(SDL_Surface* surface, Uint32 flag, Uint32 key) {
    if (surface == nullptr) return -1;
    if (flag & SDL_SRCCOLORKEY) {
        surface->flags |= SDL_SRCCOLORKEY;
        surface->colorkey = key & 0xFFFF;
    } else {
        surface->flags &= ~Uint32(SDL_SRCCOLORKEY);
    }
    return 0;
}

// SDL 1.2's clipping: the source rectangle to the source surface (moving the target
// with a cut-off left or top edge), then the result to the target's clip rectangle.
// The target rectangle's size is not read; it receives the area drawn.
int SDL_UpperBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* target, SDL_Rect* targetRect) {
    if (source == nullptr || target == nullptr) return -1;
    SDL_Rect full = {0, 0, 0, 0};
    if (targetRect == nullptr) targetRect = &full;
    int sx = 0, sy = 0, w = source->w, h = source->h;
    if (sourceRect != nullptr) {
        sx = sourceRect->x;
        sy = sourceRect->y;
        w = sourceRect->w;
        h = sourceRect->h;
    }
    int dx = targetRect->x, dy = targetRect->y;
    const SDL_Rect& clip = target->clip_rect;
    ClipSpan(sx, w, dx, source->w, clip.x, clip.w);
    ClipSpan(sy, h, dy, source->h, clip.y, clip.h);

    targetRect->x = Sint16(dx);
    targetRect->y = Sint16(dy);
    if (w <= 0 || h <= 0) {
        targetRect->w = targetRect->h = 0;
        return 0;
    }
    targetRect->w = Uint16(w);
    targetRect->h = Uint16(h);
    const bool keyed = (source->flags & SDL_SRCCOLORKEY) != 0;
    const uint16_t key = uint16_t(source->colorkey);
    for (int y = 0; y < h; ++y) {
        const uint16_t* from = Row(source, sy + y) + sx;
        uint16_t* to = Row(target, dy + y) + dx;
        if (!keyed) {
            std::memmove(to, from, size_t(w) * kPixelBytes);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            if (from[x] != key) to[x] = from[x];
        }
    }
    return 0;
}

int SDL_FillRect(SDL_Surface* surface, SDL_Rect* rect, Uint32 colour) {
    if (surface == nullptr) return -1;
    const SDL_Rect& clip = surface->clip_rect;
    int x0 = clip.x, y0 = clip.y, x1 = clip.x + clip.w, y1 = clip.y + clip.h;
    if (rect != nullptr) {
        if (rect->x > x0) x0 = rect->x;
        if (rect->y > y0) y0 = rect->y;
        if (rect->x + rect->w < x1) x1 = rect->x + rect->w;
        if (rect->y + rect->h < y1) y1 = rect->y + rect->h;
    }
    for (int y = y0; y < y1; ++y) {
        uint16_t* row = Row(surface, y);
        for (int x = x0; x < x1; ++x) row[x] = uint16_t(colour);
    }
    return 0;
}

int SDL_LockSurface(SDL_Surface* surface) { return surface != nullptr ? 0 : -1; }

void SDL_UnlockSurface(SDL_Surface*) {}
