#include "game/ui/hud/GuiFireworks.h"

#include <cmath>

#include "engine/platform/sound/KSound.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/widgets/ScreenStack.h"

GuiFireworks::GuiFireworks(KUIElement *parentElement, FireworksSize size, int32_t burstCount,
                           int32_t areaMinX, int32_t areaMinY, int32_t areaMaxX, int32_t areaMaxY,
                           int32_t intervalFrames, FireworksStart firstBurst)
    : GuiSprite(parentElement, 0, false), small(size == FireworksSize::Small), minX(areaMinX), maxX(areaMaxX),
      minY(areaMinY), maxY(areaMaxY), interval(intervalFrames) {
    XMLData *stars = GuiFactory::GetTemplate(small ? "STARS_SMALL" : "STARS_LARGE");
    starTemplate = stars ? stars->GetChild("sprite") : nullptr;
    sound = SoundSystem::LoadSample(small ? kSmallSound : kLargeSound, 100, false, 1);
    remaining = burstCount;
    if (firstBurst == FireworksStart::AtOnce) {
        Fire();
        remaining = burstCount - 1;
    }
    countdown = remaining > 0 ? interval : 0;
}

GuiFireworks::~GuiFireworks() {
    SoundSystem::ReleaseSample(sound);
}

namespace {

// Random places tried for a burst, and how far its stars reach from it:
// aside, up, and down as they fall while still seen.
constexpr int32_t kPlaceTries = 8;
constexpr float kBurstReach = 200.0f;
constexpr float kBurstRise = 80.0f;
constexpr float kBurstFall = 260.0f;

} // namespace

void GuiFireworks::update() {
    if (countdown <= 0) return;
    if (--countdown > 0) return;
    Fire();
    remaining--;
    if (remaining > 0) countdown = interval;
}

void GuiFireworks::Fire() {
    // The area is relative to the parent's origin in game coordinates.
    float windowX = 0.0f;
    float windowY = 0.0f;
    if (KUIElement *owner = getParent()) owner->localToWindow(0.0f, 0.0f, &windowX, &windowY);
    const int32_t originX = ScreenGeometry::ScreenToGameX(static_cast<int32_t>(std::trunc(windowX)));
    const int32_t originY = ScreenGeometry::ScreenToGameY(static_cast<int32_t>(std::trunc(windowY)));
    // A burst goes off where its stars, spraying out and falling, cross no
    // text of the screen; with no such place among a few tries, none does.
    KUIElement *gameLayer = ScreenStack::GameLayer();
    for (int32_t attempt = 0; attempt < kPlaceTries; ++attempt) {
        const int32_t burstX =
            originX + TessalyExtensions::RandomInt(static_cast<float>(minX), static_cast<float>(maxX));
        const int32_t burstY =
            originY + TessalyExtensions::RandomInt(static_cast<float>(minY), static_cast<float>(maxY));
        const float bx = static_cast<float>(burstX), by = static_cast<float>(burstY);
        if (gameLayer && ScreenTextsMeet(gameLayer, bx - kBurstReach, by - kBurstRise, bx + kBurstReach, by + kBurstFall))
            continue;
        GuiStars::Burst(small ? 12 : 11, starTemplate, burstX, burstY, 0, true);
        if (sound) sound->playSample();
        return;
    }
}
