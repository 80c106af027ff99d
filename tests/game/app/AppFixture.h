// The application's start-up state around a save fixture: the headless
// window system fresh, the software device at its defaults, and Orvanta2's
// process-wide state and settings record cleared before and after.
#pragma once

#include <cstring>

#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KRenderer.h"
#include "game/app/Orvanta2.h"
#include "game/framework/Settings.h"
#include "tests/game/framework/SaveTestFixture.h"

namespace apptest {

class AppFixture : public savetest::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        testsupport::installHeadlessWindowSystem();
        windows = &testsupport::headless();
        d3d9sw::SoftDeviceConfig::resetCurrent();
        Orvanta2::ResetState();
    }
    void TearDown() override {
        Orvanta2::ResetState();
        d3d9sw::SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::None;
        KDisplay::cursorHidden = false;
        windows->reset();
        SaveFixture::TearDown();
    }

    KWindowSystemHeadless *windows = nullptr;
};

} // namespace apptest
