#include "game/app/LoadingIndicator.h"

#include "game/gui/GuiSprite.h"

namespace {

GuiSprite *s_loading = nullptr;
GuiSprite *s_hourglass = nullptr;
int32_t s_layer = 0;
bool s_enabled = false;
bool s_shown = false;

} // namespace

void LoadingIndicator::Init(GuiSprite *loadingSprite, GuiSprite *hourglassSprite, int32_t, int32_t) {
    s_loading = loadingSprite;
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

void LoadingIndicator::Step() {}

bool LoadingIndicator::IsShown() {
    return s_shown;
}

void LoadingIndicator::FrameReset() {
    s_shown = false;
    if (s_hourglass) s_hourglass->setVisible(false, false);
}

void LoadingIndicator::Release() {
    delete s_loading;
    delete s_hourglass;
    s_loading = nullptr;
    s_hourglass = nullptr;
    s_shown = false;
    s_enabled = false;
    s_layer = 0;
}
