#include "game/ui/hud/GuiIconFlightAnimation.h"

#include "engine/platform/sound/KSound.h"
#include "game/sim/city/AlertManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/IconFlight.h"

GuiIconFlightAnimation::GuiIconFlightAnimation(KUIElement *parentElement, const char *classTag,
                                               KUIElement *homeButton, int32_t alertId, bool otherInFlight)
    : KUIElement(parentElement) {
    addClassTag(classTag);
    IconFlight::Home(homeButton, homeX, homeY, halfWidth, halfHeight);
    icon = new GuiSprite(this, 0, false);
    const std::string picture = AlertManager::getAlertIcon(alertId);
    const float base =
        IconFlight::LoadPicture(icon, (picture + "Flight.png").c_str(), (picture + "0.png").c_str());
    float aimX = 0.0f;
    float aimY = 0.0f;
    IconFlight::Centre(icon, otherInFlight, aimX, aimY);
    IconFlight::Start(icon, base, aimX, aimY, homeX, homeY, this, "EVENT_CHALLENGE_UPDATE_ZOOMED",
                      "EVENT_CHALLENGE_UPDATE_SPLASH");
    sound = SoundSystem::LoadSample(kSound, 100, false, 1);
    if (sound) sound->playSample();
    AddListener("EVENT_CHALLENGE_UPDATE_ZOOMED", &GuiIconFlightAnimation::OnZoomed);
    AddListener("EVENT_CHALLENGE_UPDATE_SPLASH", &GuiIconFlightAnimation::OnSplash);
    setSize(icon->getWidth(), icon->getHeight());
    inFlight = true;
}

GuiIconFlightAnimation::~GuiIconFlightAnimation() {
    BasicAnimation::StopAnimationsOfElement(icon);
    EventHandler::RemoveEventsRelatedTo(this);
    if (sound) SoundSystem::ReleaseSample(sound);
}

void GuiIconFlightAnimation::AddListener(const char *eventName,
                                         void (GuiIconFlightAnimation::*handler)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<GuiIconFlightAnimation>(this, handler));
}

void GuiIconFlightAnimation::OnZoomed(EEvent *event) {
    auto *zoomed = dynamic_cast<EEventElement *>(event);
    if (zoomed && zoomed->element == this && sound) sound->playSample();
}

void GuiIconFlightAnimation::OnSplash(EEvent *event) {
    auto *splash = dynamic_cast<EEventElement *>(event);
    if (!splash || splash->element != this) return;
    IconFlight::Splash(homeX + halfWidth, homeY + halfHeight);
    inFlight = false;
}
