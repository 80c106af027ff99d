// The Direct3D 9 renderer's test fixture and the back buffer read back, for
// the tests that draw through the software device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"

namespace d3d9sw {
class Device;
}

namespace testsupport {

// The device's back buffer as the device keeps its pixels (X8R8G8B8, the
// top byte as it was written), rows packed; empty when it cannot be read.
// Its width goes to *width when asked.
std::vector<uint32_t> backBufferPixels(d3d9sw::Device &device, int32_t *width = nullptr);

// An opaque w x h picture (KImage's pixels) whose every pixel differs from
// its neighbours.
std::vector<uint32_t> patternPixels(int32_t w, int32_t h);

// The headless window system, the software device's default adapter and the
// Direct3D 9 renderer; the end closes the window and puts them back.
class D3D9WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the game window, w x h, on the adapter `config` describes; false
    // when it does not open.
    bool openWindow(int32_t w, int32_t h, const char *title,
                    const d3d9sw::SoftDeviceConfig &config = d3d9sw::SoftDeviceConfig(),
                    bool wantDepth = true);
    // Clears the back buffer to the ARGB colour.
    void clearTo(uint32_t argb);

    std::unique_ptr<KWindowD3D9> window;
};

} // namespace testsupport
