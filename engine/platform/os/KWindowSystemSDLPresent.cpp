// The SDL backend's frames: the choice between SDL's renderer and the
// window surface, and the frame on either.
#include "engine/platform/os/KWindowSystemSDL.h"

#include "engine/platform/os/SdlLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/platform/os/KXlibGuard.h"

namespace {

// GL_RENDERER of glGetString.
constexpr unsigned int kGlRendererName = 0x1F01;
using GlGetString = const unsigned char *(*)(unsigned int);

// Whether the renderer draws in software; `described` names it (and, on
// OpenGL, what draws its GL).
bool rendererDrawsInSoftware(SDL_Renderer *renderer, std::string &described) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        described = "unknown";
        return false;
    }
    described = info.name ? info.name : "unnamed";
    if ((info.flags & SDL_RENDERER_SOFTWARE) || described == "software") return true;
    if (described.rfind("opengl", 0) != 0) return false;
    // SDL's OpenGL renderers leave their context current.
    auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char *name = getString ? getString(kGlRendererName) : nullptr;
    if (!name) return false;
    std::string glName(reinterpret_cast<const char *>(name));
    described += " on " + glName;
    std::transform(glName.begin(), glName.end(), glName.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char *rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (glName.find(rasteriser) != std::string::npos) return true;
    }
    return false;
}

} // namespace

void KWindowSystemSDL::choosePresentPath(Native &at) {
    const char *forced = std::getenv("ORVANTA_PRESENT");
    const std::string force = forced ? forced : "";
    if (force == "surface") {
        KMiscTools::logLine("System: frames go to the window surface (ORVANTA_PRESENT=surface)");
        return;
    }
    at.renderer = SDL_CreateRenderer(at.window, -1, 0);
    if (!at.renderer) {
        KMiscTools::logLine(
            "System: SDL_CreateRenderer failed (%s); frames go to the window surface, WARNING",
            SDL_GetError());
        return;
    }
    SDL_RenderSetLogicalSize(at.renderer, at.backWidth, at.backHeight);
    std::string described;
    const bool software = rendererDrawsInSoftware(at.renderer, described);
    if (force == "renderer") {
        KMiscTools::logLine("System: frames go through SDL's renderer, %s (ORVANTA_PRESENT=renderer)",
                            described.c_str());
        return;
    }
    if (!force.empty()) {
        KMiscTools::logLine("System: ORVANTA_PRESENT=%.40s is neither surface nor renderer, WARNING",
                            force.c_str());
    }
    if (!software) {
        KMiscTools::logLine("System: frames go through SDL's renderer, %s", described.c_str());
        return;
    }
    SDL_DestroyRenderer(at.renderer);
    at.renderer = nullptr;
    KMiscTools::logLine("System: frames go to the window surface: SDL's renderer, %s, draws in software",
                        described.c_str());
}

KPresentTarget &KWindowSystemSDL::presentTarget(KWindowHandle window) {
    auto found = targets.find(window);
    if (found != targets.end()) return found->second;
    static Target none(nullptr, 0);
    return none;
}

bool KWindowSystemSDL::Target::present(const void *xrgb, int32_t width, int32_t height, int32_t pitch,
                                       bool vsync) {
    if (!owner || !xrgb || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t(pitch) < int64_t(width) * 4) {
        return false;
    }
    Native *at = owner->native(window);
    if (!at || at->gone || KXlibGuard::lost()) return false;
    if (at->minimized) return true;
    if (!at->renderer) return owner->presentOnSurface(*at, xrgb, width, height, pitch);
    if (at->vsync != int(vsync)) {
        SDL_RenderSetVSync(at->renderer, vsync ? 1 : 0);
        at->vsync = int(vsync);
    }
    if (!at->texture || at->textureWidth != width || at->textureHeight != height) {
        if (at->texture) SDL_DestroyTexture(at->texture);
        at->texture = SDL_CreateTexture(at->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        width, height);
        at->textureWidth = at->texture ? width : 0;
        at->textureHeight = at->texture ? height : 0;
        if (!at->texture) {
            KMiscTools::logLine("System: SDL_CreateTexture %dx%d failed (%s), ERROR", width, height,
                                SDL_GetError());
            return false;
        }
        // The top byte is unused, not alpha.
        SDL_SetTextureBlendMode(at->texture, SDL_BLENDMODE_NONE);
    }
    if (SDL_UpdateTexture(at->texture, nullptr, xrgb, pitch) != 0) return false;
    SDL_SetRenderDrawColor(at->renderer, 0, 0, 0, 255);
    SDL_RenderClear(at->renderer);
    SDL_RenderCopy(at->renderer, at->texture, nullptr, nullptr);
    SDL_RenderPresent(at->renderer);
    return true;
}

bool KWindowSystemSDL::presentOnSurface(Native &at, const void *xrgb, int32_t width, int32_t height,
                                        int32_t pitch) {
    SDL_Surface *surface = SDL_GetWindowSurface(at.window);
    if (!surface) {
        KMiscTools::logLine("System: no window surface (%s), ERROR", SDL_GetError());
        return false;
    }
    const SDL_PixelFormat *format = surface->format;
    if (format->BytesPerPixel != 4 || format->Rmask != 0xFF0000 || format->Gmask != 0xFF00 ||
        format->Bmask != 0xFF) {
        KMiscTools::logLine("System: a window surface of %s cannot take the frames, ERROR",
                            SDL_GetPixelFormatName(format->format));
        return false;
    }
    const KLetterbox box = KLetterbox::fit(width, height, surface->w, surface->h);
    if (box.width <= 0 || box.height <= 0) return true;
    // A new surface, window size or frame size: the bars are painted again
    // and the whole window is sent.
    const bool fresh = surface != at.painted || surface->w != at.paintedWidth ||
                       surface->h != at.paintedHeight || width != at.paintedBackWidth ||
                       height != at.paintedBackHeight;
    if (fresh) SDL_FillRect(surface, nullptr, 0);
    auto *pixels = static_cast<uint8_t *>(surface->pixels);
    uint8_t *corner = pixels + int64_t(box.y) * surface->pitch + int64_t(box.x) * 4;
    const auto *frame = static_cast<const uint8_t *>(xrgb);
    SDL_Rect rects[kMaxBands];
    int count = 0;
    if (box.unscaled(width, height)) {
        if (fresh) {
            for (int32_t row = 0; row < height; ++row)
                std::memcpy(corner + int64_t(row) * surface->pitch, frame + int64_t(row) * pitch,
                            size_t(width) * 4);
        } else {
            kCopyChangedRows(frame, pitch, corner, surface->pitch, int64_t(width) * 4, height, changedRows);
            for (const KRowBand &band : changedRows)
                rects[count++] = {box.x, box.y + band.top, box.width, band.bottom - band.top};
        }
    } else {
        SDL_Surface *source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void *>(xrgb), width, height, 32,
                                                                 pitch, format->format);
        SDL_Rect into{box.x, box.y, box.width, box.height};
        const bool scaled = source && SDL_SoftStretchLinear(source, nullptr, surface, &into) == 0;
        if (source) SDL_FreeSurface(source);
        if (!scaled) {
            KMiscTools::logLine("System: the frame could not be scaled to the window (%s), ERROR",
                                SDL_GetError());
            return false;
        }
        rects[count++] = into;
    }
    if (fresh) {
        rects[0] = {0, 0, surface->w, surface->h};
        count = 1;
    }
    at.painted = surface;
    at.paintedWidth = surface->w;
    at.paintedHeight = surface->h;
    at.paintedBackWidth = width;
    at.paintedBackHeight = height;
    if (count == 0) return true;
    if (SDL_UpdateWindowSurfaceRects(at.window, rects, count) != 0) {
        at.painted = nullptr;
        return false;
    }
    return true;
}
