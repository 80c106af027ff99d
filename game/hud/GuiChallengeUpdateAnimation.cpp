#include "game/hud/GuiChallengeUpdateAnimation.h"

#include "engine/platform/KSound.h"
#include "game/city/AlertManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/gui/BasicAnimation.h"
#include "game/gui/GuiSprite.h"
#include "game/gui/SoundSystem.h"
#include "game/hud/GuiMenuBar.h"
#include "game/hud/GuiSidebar.h"
#include "game/hud/GuiTrophyAnimation.h"
#include "game/hud/IconFlight.h"

namespace {

constexpr int32_t kChallengeAlert = 600;

} // namespace

GuiChallengeUpdateAnimation::GuiChallengeUpdateAnimation(KUIElement *parentElement)
    : KUIElement(parentElement) {
    addClassTag("GuiChallengeUpdateAnimation");
    IconFlight::Home(g_menuBar ? g_menuBar->GetProgressButton() : nullptr, homeX, homeY, halfWidth,
                     halfHeight);
    sprite = new GuiSprite(this, 0, false);
    sprite->AddFramesByPattern(AlertManager::getAlertIcon(kChallengeAlert).c_str(), 0, 1, ".png", 1, false,
                               0);
    sprite->setPosition(homeX, homeY);
    const bool otherInFlight =
        g_sidebar && g_sidebar->trophyAnimation && g_sidebar->trophyAnimation->inFlight;
    float aimX = 0.0f;
    float aimY = 0.0f;
    IconFlight::Centre(sprite, otherInFlight, aimX, aimY);
    IconFlight::Start(sprite, aimX, aimY, homeX, homeY, this, "EVENT_CHALLENGE_UPDATE_ZOOMED",
                      "EVENT_CHALLENGE_UPDATE_SPLASH");
    sound = SoundSystem::LoadSample(kSound, 100, false, 1);
    if (sound) sound->playSample();
    AddListener("EVENT_CHALLENGE_UPDATE_ZOOMED", &GuiChallengeUpdateAnimation::OnZoomed);
    AddListener("EVENT_CHALLENGE_UPDATE_SPLASH", &GuiChallengeUpdateAnimation::OnSplash);
    setSize(sprite->getWidth(), sprite->getHeight());
    inFlight = true;
}

GuiChallengeUpdateAnimation::~GuiChallengeUpdateAnimation() {
    BasicAnimation::StopAnimationsOfElement(sprite);
    EventHandler::RemoveEventsRelatedTo(this);
    if (sound) SoundSystem::ReleaseSample(sound);
}

void GuiChallengeUpdateAnimation::AddListener(const char *eventName,
                                              void (GuiChallengeUpdateAnimation::*handler)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<GuiChallengeUpdateAnimation>(this, handler));
}

void GuiChallengeUpdateAnimation::OnZoomed(EEvent *event) {
    auto *zoomed = dynamic_cast<EEventElement *>(event);
    if (zoomed && zoomed->element == this && sound) sound->playSample();
}

void GuiChallengeUpdateAnimation::OnSplash(EEvent *event) {
    auto *splash = dynamic_cast<EEventElement *>(event);
    if (!splash || splash->element != this) return;
    IconFlight::Splash(homeX + halfWidth, homeY + halfHeight);
    inFlight = false;
}
