#include "game/hud/GuiTrophyAnimation.h"

#include "engine/platform/KSound.h"
#include "game/city/AlertManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/gui/BasicAnimation.h"
#include "game/gui/GuiSprite.h"
#include "game/gui/SoundSystem.h"
#include "game/hud/GuiMenuBar.h"
#include "game/hud/GuiSidebar.h"
#include "game/hud/GuiChallengeUpdateAnimation.h"
#include "game/hud/IconFlight.h"

namespace {

constexpr int32_t kTrophyAlert = 700;

} // namespace

GuiTrophyAnimation::GuiTrophyAnimation(KUIElement *parentElement) : KUIElement(parentElement) {
    addClassTag("GuiTrophyAnimation");
    IconFlight::Home(g_menuBar ? g_menuBar->GetTrophiesButton() : nullptr, homeX, homeY, halfWidth,
                     halfHeight);
    icon = new GuiSprite(this, 0, false);
    icon->AddFramesByPattern(AlertManager::getAlertIcon(kTrophyAlert).c_str(), 0, 1, ".png", 1, false, 0);
    icon->setPosition(homeX, homeY);
    const bool otherInFlight =
        g_sidebar && g_sidebar->challengeAnimation && g_sidebar->challengeAnimation->inFlight;
    float aimX = 0.0f;
    float aimY = 0.0f;
    IconFlight::Centre(icon, otherInFlight, aimX, aimY);
    IconFlight::Start(icon, aimX, aimY, homeX, homeY, this, "EVENT_CHALLENGE_UPDATE_ZOOMED",
                      "EVENT_CHALLENGE_UPDATE_SPLASH");
    sound = SoundSystem::LoadSample(kSound, 100, false, 1);
    if (sound) sound->playSample();
    AddListener("EVENT_CHALLENGE_UPDATE_ZOOMED", &GuiTrophyAnimation::OnZoomed);
    AddListener("EVENT_CHALLENGE_UPDATE_SPLASH", &GuiTrophyAnimation::OnSplash);
    setSize(icon->getWidth(), icon->getHeight());
    inFlight = true;
}

GuiTrophyAnimation::~GuiTrophyAnimation() {
    BasicAnimation::StopAnimationsOfElement(icon);
    EventHandler::RemoveEventsRelatedTo(this);
    if (sound) SoundSystem::ReleaseSample(sound);
}

void GuiTrophyAnimation::AddListener(const char *eventName, void (GuiTrophyAnimation::*handler)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<GuiTrophyAnimation>(this, handler));
}

void GuiTrophyAnimation::OnZoomed(EEvent *event) {
    auto *zoomed = dynamic_cast<EEventElement *>(event);
    if (zoomed && zoomed->element == this && sound) sound->playSample();
}

void GuiTrophyAnimation::OnSplash(EEvent *event) {
    auto *splash = dynamic_cast<EEventElement *>(event);
    if (!splash || splash->element != this) return;
    IconFlight::Splash(homeX + halfWidth, homeY + halfHeight);
    inFlight = false;
}
