// A headless window with a software device on it, for the device's tests.
// The fixture checks on the way out that every device object was released.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/support/TestSupport.h"

namespace d3d9swtest {

using namespace d3d9sw;

inline int64_t quietProc(KWindowHandle, uint32_t, uint64_t, int64_t) {
    return 0;
}

class D3D9SwTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoftDeviceConfig::resetCurrent();
        windows = &testsupport::headless();
        windows->reset();
        windows->registerClass("d3d9sw test", quietProc);
        window = windows->createWindow("d3d9sw test", u"device", WS_CAPTION, 64, 48);
        ASSERT_NE(window, 0u);
    }

    void TearDown() override {
        device.reset();
        direct3d.reset();
        EXPECT_TRUE(liveObjects().empty());
        SoftDeviceConfig::resetCurrent();
        windows->reset();
    }

    // A windowed device of 64 x 48 (the window's size) with a D24S8 depth buffer.
    HRESULT open(bool windowed = true, uint32_t width = 0, uint32_t height = 0, bool depth = true) {
        direct3d = Ref<Direct3D9>(Direct3D9::create(*windows));
        parameters = D3DPRESENT_PARAMETERS();
        parameters.BackBufferWidth = width;
        parameters.BackBufferHeight = height;
        parameters.Windowed = windowed;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.EnableAutoDepthStencil = depth;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
        if (!windowed) parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        return direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, device.out());
    }

    // Reads a render target back through a SYSTEMMEM texture of its size
    // and format, as packed rows.
    std::vector<uint8_t> readBack(Surface *target) {
        D3DSURFACE_DESC desc;
        EXPECT_EQ(target->GetDesc(&desc), D3D_OK);
        Ref<Texture> copy;
        EXPECT_EQ(
            device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM, copy.out()),
            D3D_OK);
        if (!copy) return {};
        Ref<Surface> level;
        EXPECT_EQ(copy->GetSurfaceLevel(0, level.out()), D3D_OK);
        EXPECT_EQ(device->GetRenderTargetData(target, level.get()), D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(copy->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const uint8_t *bits = static_cast<const uint8_t *>(locked.pBits);
        std::vector<uint8_t> bytes(bits, bits + size_t(locked.Pitch) * desc.Height);
        EXPECT_EQ(copy->UnlockRect(0), D3D_OK);
        return bytes;
    }

    std::vector<uint32_t> readBackBuffer() {
        Ref<Surface> back;
        EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.out()), D3D_OK);
        std::vector<uint8_t> bytes = readBack(back.get());
        std::vector<uint32_t> pixels(bytes.size() / 4);
        std::memcpy(pixels.data(), bytes.data(), pixels.size() * 4);
        return pixels;
    }

    KWindowSystemHeadless *windows = nullptr;
    KWindowHandle window = 0;
    Ref<Direct3D9> direct3d;
    Ref<Device> device;
    D3DPRESENT_PARAMETERS parameters;
};

} // namespace d3d9swtest
