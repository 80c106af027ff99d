// The OpenGL renderer's test fixture: a KWindowGL on SDL's offscreen video
// driver (an EGL context on Mesa's software rasteriser), set before SDL's
// video starts in this process, and skipped with the reason when no context
// can be made. Probes read the window or a texture back, rows from the top
// of the screen, compared at a tolerance of 2 per channel.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/platform/rendering/KGLEntryPoints.h"
#include "engine/platform/rendering/KGraphicGL.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/rendering/KWindowGL.h"
#include "tests/engine/core/KImageTestSupport.h"

namespace imagetest {

inline std::ostream &operator<<(std::ostream &out, const Rgba &c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

} // namespace imagetest

namespace gltest {

using imagetest::Rgba;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

inline bool near(const Rgba &a, const Rgba &b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return KImage::packPixel(r, g, b, a);
}

class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The OpenGL libraries and Mesa's driver stay loaded to the end of
        // the process: the memory they keep for themselves is then still
        // reachable at the leak check, instead of being reported from an
        // unloaded module. A library that is not there is passed over.
        for (const char *name :
             {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libglapi.so.0", "libgbm.so.1",
              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libGLX_mesa.so.0"})
            dlopen(name, RTLD_NOW | RTLD_NODELETE);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Mesa draws on this thread and keeps no shader cache: no thread
        // of its own is still ending while the leak check scans the
        // process's threads at exit (a race that crashed the check on a
        // busy machine). The pictures are the same.
        setenv("LP_NUM_THREADS", "0", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        KRenderer::rendererType = KRendererKind::OpenGL;
        window = std::make_unique<KWindowGL>();
        if (!window->openGameWindow(kWidth, kHeight, true, "OpenGL test")) {
            window.reset();
            GTEST_SKIP() << "no OpenGL context: SDL's offscreen video driver needs EGL and Mesa "
                            "(libegl-mesa0, libgl1-mesa-dri)";
        }
    }

    // A window of another size in place of the fixture's.
    bool reopen(int w, int h) { return window->openGameWindow(w, h, true, "OpenGL test"); }

    // A w x h picture whose pixel (x, y) is colour(x, y).
    template <class Colour> static std::vector<uint32_t> picture(int w, int h, Colour colour) {
        std::vector<uint32_t> pixels(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * size_t(w) + size_t(x)] = colour(x, y);
        return pixels;
    }

    void TearDown() override {
        window.reset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        KRenderer::rendererType = KRendererKind::None;
    }

    // The drawing surface's pixel at screen (x, y), y from the top.
    Rgba probe(int x, int y) {
        unsigned char p[4] = {};
        kgl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        kgl.ReadPixels(x, window->drawHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    // Texture i of a graphic read back whole, rows as stored (row 0 first).
    static std::vector<uint8_t> readTexture(KGraphicGL &graphic, int index = 0) {
        const int w = int(graphic.textureWidth[index]), h = int(graphic.textureHeight[index]);
        std::vector<uint8_t> texels(size_t(w) * size_t(h) * 4);
        kgl.BindTexture(graphic.textureTarget[index], GLuint(graphic.textureName[index]));
        kgl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        kgl.GetTexImage(graphic.textureTarget[index], 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        KGraphicGL::boundName = -1;
        return texels;
    }

    static Rgba texel(KGraphicGL &graphic, int x, int y, int index = 0) {
        const std::vector<uint8_t> texels = readTexture(graphic, index);
        const size_t at = (size_t(y) * size_t(graphic.textureWidth[index]) + size_t(x)) * 4;
        return {texels[at], texels[at + 1], texels[at + 2], texels[at + 3]};
    }

    // The size OpenGL reports for texture i's first level.
    static std::pair<int, int> storedSize(KGraphicGL &graphic, int index = 0) {
        GLint w = 0, h = 0;
        kgl.BindTexture(graphic.textureTarget[index], GLuint(graphic.textureName[index]));
        kgl.GetTexLevelParameteriv(graphic.textureTarget[index], 0, GL_TEXTURE_WIDTH, &w);
        kgl.GetTexLevelParameteriv(graphic.textureTarget[index], 0, GL_TEXTURE_HEIGHT, &h);
        KGraphicGL::boundName = -1;
        return {w, h};
    }

    // An untextured opaque rectangle in screen coordinates, drawn straight
    // through OpenGL with the renderer's H - y.
    static void fillRect(float x1, float y1, float x2, float y2, float r, float g, float b) {
        const float H = KGraphicGL::drawHeight;
        const float quad[8] = {x1, H - y1, x2, H - y1, x2, H - y2, x1, H - y2};
        kgl.Disable(GL_TEXTURE_2D);
        kgl.Disable(GL_BLEND);
        kgl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
        kgl.DisableClientState(GL_COLOR_ARRAY);
        kgl.EnableClientState(GL_VERTEX_ARRAY);
        kgl.VertexPointer(2, GL_FLOAT, 0, quad);
        kgl.Color4f(r, g, b, 1.0f);
        kgl.DrawArrays(GL_QUADS, 0, 4);
        kgl.VertexPointer(2, GL_FLOAT, 0, KGraphicGL::sharedVertices);
        kgl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        KGraphicGL::colourSet = false;
    }

    std::unique_ptr<KWindowGL> window;
    imagetest::LogCapture log;
};

// For the tests that draw: each starts on a surface cleared to opaque black
// under a plain world view.
class GLDrawTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        clear();
    }

    void clear() {
        window->setClearColor(0, 0, 0, 1);
        window->setWorldView(0, 0, 0, 1, true);
    }
};

} // namespace gltest
