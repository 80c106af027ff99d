// The SDL backend's frames: the choice between SDL's renderer and the
// window surface, and the frame on either.
#include "engine/platform/os/KWindowSystemSDL.h"

#include "engine/platform/os/SdlLibrary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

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

std::string forcedPresentPath() {
    const char *forced = std::getenv("ORVANTA_PRESENT");
    return forced ? forced : "";
}

// The child: starts SDL's video, makes a hidden window and a renderer for it
// as the game's own window would get, writes what it found to `out` and
// ends without running the process's exit handlers.
[[noreturn]] void answerRendererProbe(int out) {
    // A stop signal ends the child; the game's handlers belong to the game.
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        signal(number, SIG_DFL);
    // The child draws nothing: the GL driver has no shaders worth keeping,
    // and its cache would go under the home of the password file, outside
    // the player's $HOME (Mesa; NVIDIA's driver).
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("MESA_GLSL_CACHE_DISABLE", "true", 1);
    setenv("__GL_SHADER_DISK_CACHE", "0", 1);
    std::string answer = "N";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        answer += SDL_GetError();
    } else {
        SDL_Window *window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                              SDL_WINDOW_HIDDEN);
        SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        if (!renderer) {
            answer += SDL_GetError();
        } else {
            std::string described;
            answer = rendererDrawsInSoftware(renderer, described) ? "S" : "G";
            answer += described;
        }
    }
    // One line: the game takes the answer at its end, whatever else (a
    // helper of the driver) may still hold the pipe open.
    answer += '\n';
    const char *next = answer.data();
    size_t left = answer.size();
    while (left > 0) {
        const ssize_t written = write(out, next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        next += written;
        left -= size_t(written);
    }
    _exit(0);
}

} // namespace

void KWindowSystemSDL::startRendererProbe() {
    const std::string force = forcedPresentPath();
    if (force == "surface" || force == "renderer") return;
    // SDL's headless drivers have no OpenGL to load: the game asks itself.
    const char *driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        answerRendererProbe(ends[1]);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return;
    }
    probe.child = child;
    probe.answer = ends[0];
    probe.asked = true;
}

bool KWindowSystemSDL::awaitChildAnswer(int fd, int child, int32_t limitMs, std::string &answer) {
    answer.clear();
    std::string text;
    bool answered = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const size_t end = text.find('\n');
        if (end != std::string::npos) {
            answer = text.substr(0, end);
            answered = true;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, int(left.count()));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, size_t(got));
    }
    close(fd);
    if (!answered) kill(child, SIGKILL);
    // A child that answered ends at once; one killed in a driver's call may
    // take its time, which the game does not wait for.
    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (reaped == 0) {
        std::thread([child] {
            int ended = 0;
            while (waitpid(child, &ended, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    return answered;
}

void KWindowSystemSDL::finishRendererProbe() {
    if (probe.child < 0) return;
    std::string text;
    const auto asked = std::chrono::steady_clock::now();
    const bool answered = awaitChildAnswer(probe.answer, probe.child, kProbeLimitMs, text);
    probe.timedOut =
        !answered && std::chrono::steady_clock::now() - asked >= std::chrono::milliseconds(kProbeLimitMs);
    probe.child = -1;
    probe.answer = -1;
    if (!answered || text.empty()) return;
    probe.kind = text[0];
    probe.described = text.substr(1, 200);
}

void KWindowSystemSDL::choosePresentPath(Native &at) {
    const std::string force = forcedPresentPath();
    if (force == "surface") {
        KMiscTools::logLine("System: frames go to the window surface (ORVANTA_PRESENT=surface)");
        return;
    }
    if (!force.empty() && force != "renderer") {
        KMiscTools::logLine("System: ORVANTA_PRESENT=%.40s is neither surface nor renderer, WARNING",
                            force.c_str());
    }
    finishRendererProbe();
    if (probe.asked) {
        switch (probe.kind) {
        case 'S':
            KMiscTools::logLine("System: frames go to the window surface: SDL's renderer, %s, draws in "
                                "software (asked in a child process)",
                                probe.described.c_str());
            return;
        case 'N':
            KMiscTools::logLine("System: SDL_CreateRenderer failed (%s); frames go to the window surface, "
                                "WARNING",
                                probe.described.c_str());
            return;
        case 'G':
            break;
        default:
            // A child that crashed or hung on the driver: this process must
            // not load it.
            if (probe.timedOut)
                KMiscTools::logLine(
                    "System: the child process asking SDL's renderer gave no answer within %d ms; "
                    "frames go to the window surface, WARNING",
                    int(kProbeLimitMs));
            else
                KMiscTools::logLine(
                    "System: the child process asking SDL's renderer gave no answer; frames go "
                    "to the window surface, WARNING");
            return;
        }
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
                                       bool vsync, int32_t changedTop, int32_t changedBottom,
                                       const std::vector<std::pair<int32_t, int32_t>> *redrawn,
                                       int32_t changedLeft, int32_t changedRight) {
    if (!owner || !xrgb || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t(pitch) < int64_t(width) * 4) {
        return false;
    }
    Native *at = owner->native(window);
    if (!at || at->gone || KXlibGuard::lost()) return false;
    if (at->minimized) {
        at->painted = nullptr;
        return true;
    }
    if (!at->renderer)
        return owner->presentOnSurface(*at, xrgb, width, height, pitch, changedTop, changedBottom, redrawn,
                                       changedLeft, changedRight);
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
                                        int32_t pitch, int32_t changedTop, int32_t changedBottom,
                                        const std::vector<std::pair<int32_t, int32_t>> *redrawn,
                                        int32_t changedLeft, int32_t changedRight) {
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
    std::vector<SDL_Rect> rects;
    if (box.unscaled(width, height)) {
        if (fresh) {
            for (int32_t row = 0; row < height; ++row)
                std::memcpy(corner + int64_t(row) * surface->pitch, frame + int64_t(row) * pitch,
                            size_t(width) * 4);
            at.shown = KShownRows{};
        } else {
            // Rows the frame's maker left alone, or drew as before, are not
            // even compared; nor are the columns it left alone.
            const int32_t top = std::clamp(changedTop, 0, height);
            const int32_t bottom = std::clamp(changedBottom, top, height);
            const int32_t left = std::clamp(changedLeft, 0, width);
            const int32_t right = std::clamp(changedRight, left, width);
            kCopyRedrawnRows(frame + int64_t(left) * 4, pitch, corner + int64_t(left) * 4, surface->pitch,
                             int64_t(right - left) * 4, top, bottom, redrawn, at.shown, changedRows);
            for (const KRowBand &band : changedRows)
                rects.push_back({box.x + left, box.y + band.top, right - left, band.bottom - band.top});
        }
    } else {
        at.shown = KShownRows{};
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
        rects.push_back(into);
    }
    if (fresh) rects.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
    at.painted = surface;
    at.paintedWidth = surface->w;
    at.paintedHeight = surface->h;
    at.paintedBackWidth = width;
    at.paintedBackHeight = height;
    if (rects.empty()) return true;
    if (SDL_UpdateWindowSurfaceRects(at.window, rects.data(), int(rects.size())) != 0) {
        at.painted = nullptr;
        return false;
    }
    return true;
}
