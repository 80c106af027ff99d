// KWindowGL: the SDL window and its OpenGL context, the capability flags,
// the viewport and the view set-up.
#include "engine/platform/rendering/KWindowGL.h"

#include "engine/platform/os/SdlLibrary.h"

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGLEntryPoints.h"
#include "engine/platform/rendering/KGraphicGL.h"
#include "engine/platform/rendering/KRenderer.h"

KWindowGL *KWindowGL::current = nullptr;

KWindowGL::~KWindowGL() {
    closeGameWindow();
}

bool KWindowGL::openGameWindow(int32_t width, int32_t height, bool windowed, const char *title) {
    closeGameWindow();
    if (width <= 0 || height <= 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        KMiscTools::logLine("OpenGL: SDL video failed: %s, ERROR", SDL_GetError());
        return false;
    }
    startedVideo = true;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    const uint32_t flags = SDL_WINDOW_OPENGL | (windowed ? 0u : uint32_t(SDL_WINDOW_FULLSCREEN_DESKTOP));
    sdlWindow = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, flags);
    if (!sdlWindow) {
        KMiscTools::logLine("OpenGL: SDL_CreateWindow failed: %s, ERROR", SDL_GetError());
        closeGameWindow();
        return false;
    }
    context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        KMiscTools::logLine("OpenGL: no OpenGL context: %s, ERROR", SDL_GetError());
        closeGameWindow();
        return false;
    }
    if (!kgl.load()) {
        closeGameWindow();
        return false;
    }
    const char *version = reinterpret_cast<const char *>(kgl.GetString(GL_VERSION));
    const char *renderer = reinterpret_cast<const char *>(kgl.GetString(GL_RENDERER));
    KMiscTools::logLine("OpenGL: %s on %s", version ? version : "?", renderer ? renderer : "?");

    hasRectangleTextures =
        kgl.hasExtension("GL_ARB_texture_rectangle") || kgl.hasExtension("GL_NV_texture_rectangle");
    GLint units = 0;
    kgl.GetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    hasTextureCombine = kgl.ActiveTexture && kgl.ClientActiveTexture && units >= 2 &&
                        kgl.hasExtension("GL_ARB_multitexture") &&
                        kgl.hasExtension("GL_ARB_texture_env_combine");
    hasPixelBuffers = kgl.GenFramebuffers && kgl.BindFramebuffer && kgl.FramebufferTexture2D &&
                      kgl.CheckFramebufferStatus && kgl.DeleteFramebuffers && kgl.GenRenderbuffers &&
                      kgl.BindRenderbuffer && kgl.RenderbufferStorage && kgl.FramebufferRenderbuffer &&
                      kgl.DeleteRenderbuffers;
    hasFragmentPrograms =
        kgl.BindProgram && kgl.ProgramLocalParameter4f && kgl.hasExtension("GL_ARB_fragment_program");

    logicalWidth = width;
    logicalHeight = height;
    drawWidth = width;
    drawHeight = height;
    drawingIntoTarget = false;
    for (float &value : view)
        value = 0.0f;
    current = this;
    // In full screen the drawable is the desktop's size: the game is scaled
    // into it.
    int drawableWidth = width, drawableHeight = height;
    SDL_GL_GetDrawableSize(sdlWindow, &drawableWidth, &drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0) drawableWidth = width, drawableHeight = height;
    setViewport(0, 0, drawableWidth, drawableHeight, drawableWidth != width || drawableHeight != height);
    KGraphicGL::attachWindow(this);
    setWorldView(0.0f, 0.0f, 0.0f, 1.0f, true);
    return true;
}

void KWindowGL::closeGameWindow() {
    // What other modules keep of this renderer (the text faces' shared
    // batch) goes with the window that draws it.
    KRenderer::windowClosing(KRendererKind::OpenGL);
    if (current == this) {
        KGraphicGL::attachWindow(nullptr);
        current = nullptr;
    }
    if (context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        context = nullptr;
        kgl.clear();
    }
    if (sdlWindow) {
        SDL_DestroyWindow(sdlWindow);
        sdlWindow = nullptr;
    }
    if (startedVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        startedVideo = false;
    }
    hasRectangleTextures = hasTextureCombine = hasPixelBuffers = hasFragmentPrograms = false;
}

bool KWindowGL::makeContextCurrent() {
    return context && SDL_GL_MakeCurrent(sdlWindow, static_cast<SDL_GLContext>(context)) == 0;
}

void KWindowGL::setClearColor(float r, float g, float b, float a) {
    clearColor[0] = r;
    clearColor[1] = g;
    clearColor[2] = b;
    clearColor[3] = a;
}

void KWindowGL::setViewport(int32_t x, int32_t y, int32_t width, int32_t height, bool scaled) {
    viewportX = x;
    viewportY = y;
    viewportWidth = width;
    viewportHeight = height;
    scaledViewport = scaled;
    if (!context || drawingIntoTarget) return;
    kgl.Viewport(x, y, width, height);
    if (scaled) {
        kgl.Scissor(x, y, width, height);
        kgl.Enable(GL_SCISSOR_TEST);
    } else {
        kgl.Disable(GL_SCISSOR_TEST);
    }
}

void KWindowGL::setWorldView(float x, float y, float angle, float zoom, bool clear) {
    if (!context) return;
    const float w = float(drawWidth), h = float(drawHeight);
    const float left = view[2] > 0.0f && view[3] > 0.0f ? view[0] : 0.0f;
    const float top = view[2] > 0.0f && view[3] > 0.0f ? view[1] : 0.0f;
    const float shownWidth = view[2] > 0.0f && view[3] > 0.0f ? view[2] : w;
    const float shownHeight = view[2] > 0.0f && view[3] > 0.0f ? view[3] : h;
    kgl.MatrixMode(GL_PROJECTION);
    kgl.LoadIdentity();
    // OpenGL's y is H - y on the screen and -y inside a target; the target's
    // projection turns that upside down so its texture's row 0 is the top.
    if (drawingIntoTarget)
        kgl.Ortho(left, left + shownWidth, -top, -(top + shownHeight), -1.0, 1.0);
    else
        kgl.Ortho(left, left + shownWidth, h - (top + shownHeight), h - top, -1.0, 1.0);
    kgl.MatrixMode(GL_MODELVIEW);
    kgl.LoadIdentity();
    if (x != 0.0f || y != 0.0f || angle != 0.0f || zoom != 1.0f) {
        const float centreX = w * 0.5f, centreY = drawingIntoTarget ? -h * 0.5f : h * 0.5f;
        kgl.Translatef(centreX + x, centreY - y, 0.0f);
        kgl.Rotatef(-angle, 0.0f, 0.0f, 1.0f);
        kgl.Scalef(zoom, zoom, 1.0f);
        kgl.Translatef(-centreX, -centreY, 0.0f);
    }
    if (clear) {
        kgl.ClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        kgl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void KWindowGL::flipBackBuffer() {
    if (sdlWindow && context) SDL_GL_SwapWindow(sdlWindow);
}
