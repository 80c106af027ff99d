#include "tests/support/UITestSupport.h"

#include <cstdio>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/ui/KUIElement.h"
#include "tests/support/D3D9TestSupport.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

int32_t UITest::clockNow = 0;

void UITest::SetUp() {
    installHeadlessWindowSystem();
    clockNow = 1000;
    KMiscTools::setClockSource([] { return clockNow; });
    // The software renderer, so that the toolkit has its debug graphic.
    KRenderer::rendererType = KRendererKind::Direct3D9;
    window = std::make_unique<UITestWindow>();
    ASSERT_TRUE(window->openGameWindow(800, 600, 32, true, "ui"));
    KUIElement::s_window = window.get();
    KUIElement::initialize();
}

void UITest::TearDown() {
    KUIElement::resetToolkit();
    // The input device keeps the last window's filter switch and button.
    KInputDevice::filterOn = false;
    KInputDevice::filteredLeftDown = false;
    headless().keysDown.clear();
    window.reset();
    KRenderer::rendererType = KRendererKind::None;
    KMiscTools::setClockSource(nullptr);
}

} // namespace testsupport

namespace testsupport {

void UITest::setMouse(int32_t x, int32_t y) {
    KInputDevice::setMousePosition(x, y);
}

void UITest::holdLeftButton(bool down) {
    if (down)
        headless().keysDown.insert(VK_LBUTTON);
    else
        headless().keysDown.erase(VK_LBUTTON);
}

} // namespace testsupport

namespace testsupport {

namespace {
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}
} // namespace

void UITestWindow::setWorldMatrix(const float *matrix) {
    if (calls && matrix)
        calls->push_back("world " + number(matrix[0]) + " " + number(matrix[5]) + " " + number(matrix[12]) +
                         " " + number(matrix[13]));
    KWindowD3D9::setWorldMatrix(matrix);
}

void UITestWindow::setStencilClip(bool clearStencil, bool writeMask, float referenceAlpha, bool outside) {
    if (calls)
        calls->push_back("stencil " + std::to_string(clearStencil) + " " + std::to_string(writeMask) + " " +
                         number(referenceAlpha) + " " + std::to_string(outside));
    KWindowD3D9::setStencilClip(clearStencil, writeMask, referenceAlpha, outside);
}

void UITestWindow::endStencilClip() {
    if (calls) calls->push_back("end stencil");
    KWindowD3D9::endStencilClip();
}

} // namespace testsupport

namespace testsupport {

void UITest::clearBackBuffer(uint32_t rgb) {
    window->device->Clear(0, nullptr, d3d9sw::D3DCLEAR_TARGET, 0xFF000000u | rgb, 1.0f, 0);
}

std::vector<uint32_t> UITest::readBackBuffer() {
    std::vector<uint32_t> pixels = backBufferPixels(*window->device);
    for (uint32_t &p : pixels)
        p &= 0xFFFFFFu;
    return pixels;
}

} // namespace testsupport
