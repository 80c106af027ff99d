// A headless window with a software device on it for the drawing pipeline's
// tests: the engine's vertex layouts, the window's default render states, the
// game camera, textures filled from ARGB words, quads, and pixel probes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/support/TestSupport.h"

namespace pipelinetest {

using namespace d3d9sw;

// Screen-space vertex (pixels, pre-transformed), 28 bytes.
struct TLVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
constexpr uint32_t kTLFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// World-space vertex of the graphics, 24 bytes.
struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
constexpr uint32_t kFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Two-texture vertex of the mask blit, 32 bytes.
struct Vertex2 {
    float x, y, z;
    uint32_t colour;
    float u0, v0, u1, v1;
};
constexpr uint32_t kFormat2 = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// Vertex of the static 3D batch (no colour), 32 bytes.
struct NormalVertex {
    float x, y, z, nx, ny, nz, u, v;
};
constexpr uint32_t kNormalFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

inline int64_t quietProc(KWindowHandle, uint32_t, uint64_t, int64_t) {
    return 0;
}

// A strip of two triangles covering (x1, y1)-(x2, y2) in pixels, u and v
// running from (u1, v1) to (u2, v2).
inline std::vector<TLVertex> quad(float x1, float y1, float x2, float y2, uint32_t colour, float u1 = 0.0f,
                                  float v1 = 0.0f, float u2 = 1.0f, float v2 = 1.0f, float z = 0.0f) {
    return {{x1, y1, z, 1.0f, colour, u1, v1},
            {x2, y1, z, 1.0f, colour, u2, v1},
            {x1, y2, z, 1.0f, colour, u1, v2},
            {x2, y2, z, 1.0f, colour, u2, v2}};
}

// A quad covering exactly pixel (x, y), sampling the texture at (u, v) everywhere.
inline std::vector<TLVertex> pixelQuad(int x, int y, uint32_t colour, float u = 0.5f, float v = 0.5f) {
    return quad(float(x) - 0.5f, float(y) - 0.5f, float(x) + 0.5f, float(y) + 0.5f, colour, u, v, u, v);
}

// A matrix as Direct3D 9 reads it from the engine's KMatrix4x4 (row vectors).
inline D3DMATRIX translation(float x, float y, float z) {
    D3DMATRIX m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

inline D3DMATRIX orthographic(float width, float height) {
    D3DMATRIX m;
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = 2.0f / height;
    m.m[2][2] = 1.0f;
    return m;
}

// round(a x b / 255) written out independently of the device.
inline uint32_t product(uint32_t a, uint32_t b) {
    return (2 * a * b + 255) / 510;
}

// A 32-bit surface's pixel at (x, y) as stored.
inline uint32_t pixelOf(Surface *surface, int x, int y) {
    uint32_t value;
    std::memcpy(&value, surface->bits() + size_t(y) * surface->pitch() + size_t(x) * 4, 4);
    return value;
}

// X8R8G8B8 or A8R8G8B8 words as a PNG (alpha kept).
inline bool writePng(const std::string &path, uint32_t width, uint32_t height,
                     const std::vector<uint32_t> &argb) {
    KImage image;
    image.setPixels(KImage::allocatePixels(width, height), int32_t(width), int32_t(height), false, true);
    for (size_t i = 0; i < argb.size(); ++i) {
        uint32_t c = argb[i];
        image.pixels[i] = KImage::packPixel(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24));
    }
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!image.encodeImage(KImage::detectFormat(path.c_str()), &data, &size)) return false;
    bool written = testsupport::writeFile(path, std::string(reinterpret_cast<char *>(data), size));
    std::free(data);
    return written;
}

class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoftDeviceConfig::resetCurrent();
        windows = &testsupport::headless();
        windows->reset();
        windows->registerClass("d3d9sw pipeline test", quietProc);
    }

    void TearDown() override {
        if (device && device->inScene()) device->EndScene();
        device.reset();
        direct3d.reset();
        EXPECT_TRUE(liveObjects().empty());
        SoftDeviceConfig::resetCurrent();
        windows->reset();
    }

    // A windowed device with a back buffer of width x height, a depth-stencil
    // surface of `depth` (UNKNOWN: none), the window's render states, an open
    // scene and a back buffer cleared to `background`.
    void open(uint32_t width = 64, uint32_t height = 48, D3DFORMAT depth = D3DFMT_D24S8,
              uint32_t background = 0xFF000000) {
        window = windows->createWindow("d3d9sw pipeline test", u"pipeline", WS_CAPTION, int32_t(width),
                                       int32_t(height));
        ASSERT_NE(window, 0u);
        direct3d = Ref<Direct3D9>(Direct3D9::create(*windows));
        parameters = D3DPRESENT_PARAMETERS();
        parameters.BackBufferWidth = width;
        parameters.BackBufferHeight = height;
        parameters.Windowed = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.EnableAutoDepthStencil = depth != D3DFMT_UNKNOWN;
        parameters.AutoDepthStencilFormat = depth;
        ASSERT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, device.out()),
                  D3D_OK);
        windowStates();
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        uint32_t flags =
            D3DCLEAR_TARGET | (depth != D3DFMT_UNKNOWN ? D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL : 0);
        if (depth == D3DFMT_D16 || depth == D3DFMT_D24X8) flags &= ~D3DCLEAR_STENCIL;
        ASSERT_EQ(device->Clear(0, nullptr, flags, background, 1.0f, 0), D3D_OK);
    }

    // The states the game window sets after creating or resetting its device.
    void windowStates() {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    }

    // The game camera: orthographic width x height, view moved by (-w/2, h/2),
    // so that world (x, -y) lands on pixel position (x, y).
    void camera(float width, float height) {
        D3DMATRIX identity, view = translation(-width / 2, height / 2, 0.0f),
                            projection = orthographic(width, height);
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
    }

    void blend(uint32_t source, uint32_t destination) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRS_SRCBLEND, source);
        device->SetRenderState(D3DRS_DESTBLEND, destination);
    }

    void filter(uint32_t stage, uint32_t filterType, uint32_t mip = D3DTEXF_NONE) {
        device->SetSamplerState(stage, D3DSAMP_MINFILTER, filterType);
        device->SetSamplerState(stage, D3DSAMP_MAGFILTER, filterType);
        device->SetSamplerState(stage, D3DSAMP_MIPFILTER, mip);
    }

    template <class V>
    void draw(D3DPRIMITIVETYPE type, uint32_t primitives, const std::vector<V> &vertices, uint32_t fvf) {
        ASSERT_EQ(device->SetFVF(fvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(type, primitives, vertices.data(), sizeof(V)), D3D_OK);
    }
    void drawQuad(const std::vector<TLVertex> &vertices) {
        draw(D3DPT_TRIANGLESTRIP, 2, vertices, kTLFormat);
    }

    // A MANAGED texture of `format` whose level n holds levels[n] (ARGB words, rows packed).
    Ref<Texture> texture(uint32_t width, uint32_t height, const std::vector<std::vector<uint32_t>> &levels,
                         D3DFORMAT format = D3DFMT_A8R8G8B8) {
        Ref<Texture> made;
        EXPECT_EQ(device->CreateTexture(width, height, uint32_t(levels.size()), 0, format, D3DPOOL_MANAGED,
                                        made.out()),
                  D3D_OK);
        for (uint32_t level = 0; made && level < levels.size(); ++level) {
            D3DSURFACE_DESC desc;
            made->GetLevelDesc(level, &desc);
            EXPECT_EQ(levels[level].size(), size_t(desc.Width) * desc.Height);
            D3DLOCKED_RECT locked;
            EXPECT_EQ(made->LockRect(level, &locked, nullptr, 0), D3D_OK);
            for (uint32_t y = 0; y < desc.Height; ++y) {
                std::memcpy(static_cast<uint8_t *>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch),
                            levels[level].data() + size_t(y) * desc.Width, desc.Width * 4);
            }
            made->UnlockRect(level);
        }
        return made;
    }

    Surface *backBuffer() { return device->state().renderTarget; }

    // The back buffer's pixel at (x, y) as stored (X8R8G8B8: the top byte is 0xFF).
    uint32_t pixel(int x, int y) { return pixelOf(backBuffer(), x, y); }
    uint8_t stencilAt(int x, int y) {
        Surface *depth = device->state().depthStencil;
        return depth->stencil()[size_t(y) * depth->width() + size_t(x)];
    }

    KWindowSystemHeadless *windows = nullptr;
    KWindowHandle window = 0;
    Ref<Direct3D9> direct3d;
    Ref<Device> device;
    D3DPRESENT_PARAMETERS parameters;
};

} // namespace pipelinetest
