// KWindowGL: the OpenGL game window, with what the OpenGL graphic and batch
// need of it and no more:
//  - an SDL window with an OpenGL 2.1 compatibility context (the renderer
//    uses GL_QUADS, glColor4f and the matrix stack), whose entry points are
//    loaded into `kgl` when it opens;
//  - the logical size, the viewport and the scaled-viewport flag (drawing is
//    then scissored to the viewport and back-buffer grabs are rescaled to the
//    logical size);
//  - the current drawing size, the drawing-into-target flag and the four view
//    values, which render targets set and restore;
//  - four capability flags read from the extension string: rectangle
//    textures, two texture units with texture combine, framebuffer objects
//    (the render targets), fragment programs;
//  - the view set-up, setWorldView(x, y, angle, zoom, clear).
// The window that opened last is `current`, the one the graphics draw
// through. Screen y grows downwards; the graphic turns it into OpenGL's y as
// H - y with H the window's logical height, and 0 inside a render target,
// whose projection is flipped so that its texture's first row is the top.
#pragma once

#include <cstdint>

struct SDL_Window;

class KWindowGL {
public:
    KWindowGL() = default;
    ~KWindowGL();
    KWindowGL(const KWindowGL &) = delete;
    KWindowGL &operator=(const KWindowGL &) = delete;

    // Opens a width x height window with its context and makes it current;
    // false with a log line when SDL's video, the window, the context or an
    // OpenGL 1.1 entry point is missing (nothing is left open then).
    bool openGameWindow(int32_t width, int32_t height, bool windowed, const char *title);
    // Closes the window and its context, with the text faces' shared batch.
    void closeGameWindow();
    bool isOpen() const { return context != nullptr; }
    // Makes this window's context current on the calling thread.
    bool makeContextCurrent();

    int32_t getWidth() const { return logicalWidth; }
    int32_t getHeight() const { return logicalHeight; }
    // Colours 0..1, used by the view set-up's clear.
    void setClearColor(float r, float g, float b, float a);
    // The view over the current drawing size: turned by `angle` degrees and
    // scaled by `zoom` about its centre, then moved by (x, y) screen pixels;
    // with `clear` the drawing surface is cleared to the clear colour first.
    void setWorldView(float x, float y, float angle, float zoom, bool clear);
    void resetWorldView() { setWorldView(0.0f, 0.0f, 0.0f, 1.0f, false); }
    // Shows the back buffer.
    void flipBackBuffer();
    // Moves the viewport (the drawing is then scaled into it and scissored
    // to it when `scaled`).
    void setViewport(int32_t x, int32_t y, int32_t width, int32_t height, bool scaled);

    SDL_Window *sdlWindow = nullptr;
    void *context = nullptr; // SDL_GLContext
    int32_t logicalWidth = 0, logicalHeight = 0;
    int32_t viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    bool scaledViewport = false;
    int32_t drawWidth = 0, drawHeight = 0;
    bool drawingIntoTarget = false;
    // The part of the drawing size the view shows: x, y, width, height; a
    // width or height of 0 shows the whole drawing size.
    float view[4] = {};
    bool hasRectangleTextures = false;
    bool hasTextureCombine = false;
    bool hasPixelBuffers = false;
    bool hasFragmentPrograms = false;
    float clearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    static KWindowGL *current;

private:
    bool startedVideo = false;
};
