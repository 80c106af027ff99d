// The UI fixture: a headless 800 x 600 game window whose frame time the test
// sets, a fake clock, and an initialised toolkit (root and default
// container), with the pointer and the left button under the test's control.
// Every toolkit static is reset when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/rendering/KWindowD3D9.h"

namespace testsupport {

// The game window with a settable frame time; while `calls` is set it also
// writes the drawing calls of the UI to it ("world m0 m5 m12 m13",
// "stencil clear write reference inverted", "end stencil").
class UITestWindow : public KWindowD3D9 {
public:
    double frameTime = 16.666666666666668;
    std::vector<std::string> *calls = nullptr;

    double getFrameTime() override { return frameTime; }
    void setWorldMatrix(const float *matrix) override;
    void setStencilClip(bool clearStencil, bool writeMask, float referenceAlpha, bool outside) override;
    void endStencilClip() override;
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void setFrameTime(double ms) { window->frameTime = ms; }
    // Places the pointer at a window point.
    void setMouse(int32_t x, int32_t y);
    void holdLeftButton(bool down);
    // Clears the back buffer to an opaque colour (0xRRGGBB).
    void clearBackBuffer(uint32_t rgb);
    // The back buffer read back as 0xRRGGBB pixels, rows packed.
    std::vector<uint32_t> readBackBuffer();
    static int32_t clockNow;

    std::unique_ptr<UITestWindow> window;
};

} // namespace testsupport
