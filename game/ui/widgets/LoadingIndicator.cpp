#include "game/ui/widgets/LoadingIndicator.h"

#include "engine/core/KMiscTools.h"
#include "engine/platform/KInputDevice.h"
#include "game/ui/widgets/KGameWithRenderNow.h"
#include "game/ui/widgets/GuiSprite.h"

namespace {

GuiSprite *s_animation = nullptr;
GuiSprite *s_hourglass = nullptr;
int32_t s_layer = -1;
bool s_enabled = true;
bool s_shown = false;
int32_t s_lastStepTime = 0;
int32_t s_referenceTime = 0;

// A clock difference that wraps like the 32-bit clock itself.
int32_t Since(int32_t now, int32_t then) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

void ShowHourglass() {
    if (!s_hourglass) return;
    s_hourglass->setVisible(true, false);
    s_hourglass->setPosition(static_cast<float>(KInputDevice::getMouseX()),
                             static_cast<float>(KInputDevice::getMouseY()));
}

// The first drawing since the last frame reset: the whole game picture with
// the hourglass, twice (both back buffers), then the indicator's layer.
void Show() {
    ShowHourglass();
    KGameWithRenderNow::RenderNow(0, -1);
    KGameWithRenderNow::RenderNow(0, -1);
    KGameWithRenderNow::RenderNow(s_layer, -1);
}

} // namespace

void LoadingIndicator::Init(GuiSprite *loadingSprite, GuiSprite *hourglassSprite, int32_t, int32_t) {
    s_animation = loadingSprite;
    s_hourglass = hourglassSprite;
}

void LoadingIndicator::SetLayer(int32_t layer) {
    s_layer = layer;
}

int32_t LoadingIndicator::GetLayer() {
    return s_layer;
}

void LoadingIndicator::SetEnabled(bool on) {
    s_enabled = on;
}

bool LoadingIndicator::IsEnabled() {
    return s_enabled;
}

void LoadingIndicator::StartTimer() {
    s_referenceTime = KMiscTools::readClockMs();
}

void LoadingIndicator::StopTimer() {}

void LoadingIndicator::Step() {
    const int32_t now = KMiscTools::readClockMs();
    if (!s_enabled || !s_animation) return;
    if (Since(now, s_lastStepTime) < kStepIntervalMs || Since(now, s_referenceTime) < kStartDelayMs) return;

    s_animation->setVisible(true, false);
    ShowHourglass();
    if (!s_shown) {
        Show();
        s_shown = true;
    }
    const int32_t count = s_animation->GetFrameCount();
    if (count > 0) s_animation->GotoFrame((s_animation->GetFrame() + 1) % count);
    KGameWithRenderNow::RenderNow(s_layer, -1);
    s_animation->setVisible(false, false);
    s_lastStepTime = now;
}

bool LoadingIndicator::IsShown() {
    return s_shown;
}

void LoadingIndicator::FrameReset() {
    s_shown = false;
    if (s_hourglass) s_hourglass->setVisible(false, false);
}

void LoadingIndicator::Release() {
    delete s_animation;
    delete s_hourglass;
    s_animation = nullptr;
    s_hourglass = nullptr;
    s_layer = -1;
    s_enabled = true;
    s_shown = false;
    s_lastStepTime = 0;
    s_referenceTime = 0;
}
