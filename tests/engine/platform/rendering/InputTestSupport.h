// A game window open on the headless window system with a fake clock, the
// events its callback received, and short descriptions of them for tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/support/TestSupport.h"

namespace inputtest {

inline int32_t fakeNow = 100000;
inline std::vector<KWindowEvent> events;
// What the callback answers for the events of messages.
inline bool accepting = true;

inline bool recordEvent(KWindowEvent *event) {
    events.push_back(*event);
    return accepting;
}

// "type" and the fields that matter for it: pointer events give their
// button and position, filtered ones their phase and positions, key and
// character events their key fields.
inline std::string describe(const KWindowEvent &e) {
    std::string text = std::to_string(e.type);
    auto add = [&](const char *name, int64_t value) {
        text += std::string(" ") + name + "=" + std::to_string(value);
    };
    auto at = [&](const char *name, int32_t x, int32_t y) {
        text += std::string(" ") + name + "=" + std::to_string(x) + "," + std::to_string(y);
    };
    switch (e.type) {
    case 1:
    case 2:
    case 3:
    case 8:
        add("b", e.button);
        at("at", e.x, e.y);
        break;
    case 100:
        add("phase", e.phase);
        at("at", e.filterX, e.filterY);
        at("prev", e.previousX, e.previousY);
        break;
    case 106:
        at("at", e.filterX, e.filterY);
        break;
    default:
        if (e.keyByte) add("kb", e.keyByte);
        if (e.virtualKey) add("vk", e.virtualKey);
        if (e.keyCode != KInputDevice::kNoKey) add("kc", e.keyCode);
        if (e.character) add("ch", e.character);
        if (e.wheelDelta) add("wd", e.wheelDelta);
        break;
    }
    return text;
}

inline std::vector<std::string> described() {
    std::vector<std::string> result;
    for (const KWindowEvent &event : events)
        result.push_back(describe(event));
    return result;
}

class InputWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::installHeadlessWindowSystem();
        ws = &testsupport::headless();
        d3d9sw::SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::Direct3D9;
        fakeNow = 100000;
        KMiscTools::setClockSource([] { return fakeNow; });
        events.clear();
        accepting = true;
        KInputDevice::mouseFilter = {};
        KInputDevice::filteredX = KInputDevice::filteredY = 0;
        KInputDevice::filteredLeftDown = false;
        KDisplay::cursorHidden = false;
        ASSERT_TRUE(window.openGameWindow(1200, 900, 32, true, "input"));
        handle = window.getWindowHandle();
        window.setEventCallback(recordEvent);
    }

    void TearDown() override {
        window.setMouseFilter(false);
        window.cleanUp();
        KMiscTools::setClockSource(nullptr);
        KRenderer::rendererType = KRendererKind::None;
        KDisplay::cursorHidden = false;
        d3d9sw::SoftDeviceConfig::resetCurrent();
        ws->reset();
    }

    // Puts the pointer on a client pixel of the window.
    void pointAt(int32_t x, int32_t y) {
        KPoint point{x, y};
        ws->clientToScreen(handle, &point);
        ws->cursor = point;
    }

    int64_t send(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0) {
        return KWindowD3D9::handleWindowMessage(handle, message, wParam, lParam);
    }

    KWindowSystemHeadless *ws = nullptr;
    KWindowD3D9 window;
    KWindowHandle handle = 0;
};

} // namespace inputtest
