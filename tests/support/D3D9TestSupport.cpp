#include "tests/support/D3D9TestSupport.h"

#include <cstring>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

std::vector<uint32_t> backBufferPixels(d3d9sw::Device &device, int32_t *width) {
    using namespace d3d9sw;
    std::vector<uint32_t> pixels;
    Surface *back = nullptr;
    if (device.GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return pixels;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    // The back buffer is a render target: its pixels come out through a
    // system-memory copy.
    Texture *copy = nullptr;
    if (device.CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM, &copy) ==
        D3D_OK) {
        Surface *level = nullptr;
        copy->GetSurfaceLevel(0, &level);
        D3DLOCKED_RECT locked;
        if (device.GetRenderTargetData(back, level) == D3D_OK &&
            level->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            pixels.resize(size_t(desc.Width) * desc.Height);
            for (uint32_t y = 0; y < desc.Height; ++y)
                std::memcpy(&pixels[size_t(y) * desc.Width],
                            static_cast<uint8_t *>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                            desc.Width * 4);
            level->UnlockRect();
        }
        level->Release();
        copy->Release();
    }
    back->Release();
    if (width) *width = int32_t(desc.Width);
    return pixels;
}

std::vector<uint32_t> patternPixels(int32_t w, int32_t h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] =
                KImage::packPixel(uint8_t(x * 7 + 1), uint8_t(y * 5 + 3), uint8_t((x ^ y) * 3), 255);
    return pixels;
}

void D3D9WindowTest::SetUp() {
    installHeadlessWindowSystem();
    d3d9sw::SoftDeviceConfig::resetCurrent();
    KRenderer::rendererType = KRendererKind::Direct3D9;
}

void D3D9WindowTest::TearDown() {
    window.reset();
    d3d9sw::SoftDeviceConfig::resetCurrent();
    KRenderer::rendererType = KRendererKind::None;
    KDisplay::gameWindow = nullptr;
    headless().reset();
}

bool D3D9WindowTest::openWindow(int32_t w, int32_t h, const char *title,
                                const d3d9sw::SoftDeviceConfig &config, bool wantDepth) {
    d3d9sw::SoftDeviceConfig::setCurrent(config);
    window = std::make_unique<KWindowD3D9>();
    window->wantDepthBuffer = wantDepth;
    return window->openGameWindow(w, h, 32, true, title);
}

void D3D9WindowTest::clearTo(uint32_t argb) {
    window->device->Clear(0, nullptr, d3d9sw::D3DCLEAR_TARGET, argb, 1.0f, 0);
}

} // namespace testsupport
