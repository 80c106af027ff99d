// The UI fixture: a headless 800 x 600 game window whose frame time the test
// sets, a fake clock, and an initialised toolkit (root and default
// container). Every toolkit static is reset when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/platform/KWindowD3D9.h"

namespace testsupport {

class UITestWindow : public KWindowD3D9 {
public:
    double frameTime = 16.666666666666668;
    double getFrameTime() override { return frameTime; }
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void setFrameTime(double ms) { window->frameTime = ms; }
    static int32_t clockNow;

    std::unique_ptr<UITestWindow> window;
};

} // namespace testsupport
