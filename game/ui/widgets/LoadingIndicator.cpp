#include "game/ui/widgets/LoadingIndicator.h"

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "game/ui/widgets/KGameWithRenderNow.h"
#include "game/ui/widgets/GuiSprite.h"

namespace {

GuiSprite *loadingAnimation = nullptr;
GuiSprite *hourglass = nullptr;
int32_t indicatorLayer = -1;
bool indicatorEnabled = true;
bool indicatorShown = false;
int32_t lastStepTime = 0;
int32_t referenceTime = 0;

// A clock difference that wraps like the 32-bit clock itself.
int32_t Since(int32_t now, int32_t then) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

void ShowHourglass() {
    if (!hourglass) return;
    hourglass->setVisible(true, false);
    hourglass->setPosition(static_cast<float>(KInputDevice::getMouseX()),
                             static_cast<float>(KInputDevice::getMouseY()));
}

// The first drawing since the last frame reset: the whole game picture with
// the hourglass, twice (both back buffers), then the indicator's layer.
void Show() {
    ShowHourglass();
    KGameWithRenderNow::RenderNow(0, -1);
    KGameWithRenderNow::RenderNow(0, -1);
    KGameWithRenderNow::RenderNow(indicatorLayer, -1);
}

} // namespace

void LoadingIndicator::Init(GuiSprite *loadingSprite, GuiSprite *hourglassSprite, int32_t, int32_t) {
    loadingAnimation = loadingSprite;
    hourglass = hourglassSprite;
}

void LoadingIndicator::SetLayer(int32_t layer) {
    indicatorLayer = layer;
}

int32_t LoadingIndicator::GetLayer() {
    return indicatorLayer;
}

void LoadingIndicator::SetEnabled(bool on) {
    indicatorEnabled = on;
}

bool LoadingIndicator::IsEnabled() {
    return indicatorEnabled;
}

void LoadingIndicator::StartTimer() {
    referenceTime = KMiscTools::readClockMs();
}

void LoadingIndicator::StopTimer() {}

void LoadingIndicator::Step() {
    const int32_t now = KMiscTools::readClockMs();
    if (!indicatorEnabled || !loadingAnimation) return;
    if (Since(now, lastStepTime) < kStepIntervalMs || Since(now, referenceTime) < kStartDelayMs) return;

    loadingAnimation->setVisible(true, false);
    ShowHourglass();
    if (!indicatorShown) {
        Show();
        indicatorShown = true;
    }
    const int32_t count = loadingAnimation->GetFrameCount();
    if (count > 0) loadingAnimation->GotoFrame((loadingAnimation->GetFrame() + 1) % count);
    KGameWithRenderNow::RenderNow(indicatorLayer, -1);
    loadingAnimation->setVisible(false, false);
    lastStepTime = now;
}

bool LoadingIndicator::IsShown() {
    return indicatorShown;
}

void LoadingIndicator::FrameReset() {
    indicatorShown = false;
    // A frame's own loads (a panel's pictures, an effect's sprites) are no
    // wait: the indicator comes only once one frame has run kStartDelayMs.
    referenceTime = KMiscTools::readClockMs();
    if (hourglass) hourglass->setVisible(false, false);
}

void LoadingIndicator::Release() {
    delete loadingAnimation;
    delete hourglass;
    loadingAnimation = nullptr;
    hourglass = nullptr;
    indicatorLayer = -1;
    indicatorEnabled = true;
    indicatorShown = false;
    lastStepTime = 0;
    referenceTime = 0;
}
