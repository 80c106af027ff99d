#include "game/ui/hud/GuiAlertBar.h"

#include "engine/platform/sound/KSound.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/widgets/GameUtilities.h"

GuiAlertBar *g_alertBar = nullptr;

namespace {

constexpr int32_t kSaleType = 100;
constexpr int32_t kStarBurstType = 8;
constexpr int32_t kPoofGarbageTag = 800;
constexpr int32_t kDyingIconGarbageTag = 801;
constexpr float kPoofOffset = 25.0f;

bool IsPhoneCall(int32_t type) {
    return (type >= 200 && type <= 203) || (type >= 206 && type <= 218);
}

// A sample that failed to load comes back as the fallback sound; it is
// skipped like a missing one.
bool Loaded(KSound *sample) {
    return sample && sample != SoundSystem::GetFallbackSound();
}

void Play(KSound *sample) {
    if (Loaded(sample)) sample->playSample();
}

float SlotY(size_t index) {
    return GuiAlertBar::kFirstIconY + GuiAlertBar::kIconSpacing * static_cast<float>(index);
}

} // namespace

GuiAlertBar::GuiAlertBar(KUIElement *parentElement) : KUIElement(parentElement), homeParent(parentElement) {
    addClassTag("GuiAlertBar");
    setName("GuiAlertBar");
    setPosition(0.0f, 0.0f);
    Init();
}

GuiAlertBar::~GuiAlertBar() {
    if (g_alertBar == this) g_alertBar = nullptr;
    delete base;
    for (GuiButton *icon : icons)
        delete icon;
    for (GuiButton *icon : dyingIcons)
        delete icon;
    for (GuiSprite *poof : poofs)
        delete poof;
    SoundSystem::ReleaseSample(addedSound);
    SoundSystem::ReleaseSample(removedSound);
    SoundSystem::ReleaseSample(phoneSound);
    EventHandler::RemoveEventsRelatedTo(this);
    if (g_alertBar == this) g_alertBar = nullptr;
}

void GuiAlertBar::Init() {
    base = new GuiSprite(this, 0, false);
    base->AddFrame("images/alerts/alertBase.png", 1, false, 0);
    // The frame rings the column's head, centred on the first icon's place:
    // at the foot of the screen it would cover a building screen's tab row.
    base->setPosition(kIconX + (kIconSize - base->getWidth()) / 2.0f,
                      kFirstIconY + (kIconSize - base->getHeight()) / 2.0f);

    base->setVisible(false, false);

    setSize(static_cast<float>(ScreenGeometry::LogicalWidth()),
            static_cast<float>(ScreenGeometry::kLogicalHeight));

    AddListener("EVENT_ALERT_ADDED", &GuiAlertBar::OnAlertAdded);
    AddListener("EVENT_ALERT_REMOVED", &GuiAlertBar::OnAlertRemoved);

    XMLData *stars = GuiFactory::GetTemplate("STARS_SMALL");
    starSprite = stars ? stars->GetChild("sprite") : nullptr;

    if (g_alertManager) {
        for (size_t i = 0; i < g_alertManager->alerts.size(); i++) {
            GuiButton *icon = MakeIcon(g_alertManager->alerts[i].type, static_cast<int32_t>(i));
            icon->setPosition(kIconX, SlotY(i));
            icon->setVisible(i < kShownIcons, false);
            icons.push_back(icon);
        }
    }
    ShowFrameWithIcons();

    addedSound = SoundSystem::LoadSample("sounds/sfx/sfxEventAdded.ogg", 100, false, 1);
    removedSound = SoundSystem::LoadSample("sounds/sfx/sfxEventRemove.ogg", 100, false, 1);
    phoneSound = SoundSystem::LoadSample("sounds/sfx/sfxEventPhone.ogg", 100, false, 1);
}

void GuiAlertBar::ReturnHome() {
    if (homeParent && getParent() != homeParent) setParent(homeParent);
    setPosition(0.0f, 0.0f);
}

void GuiAlertBar::AddListener(const std::string &eventName, void (GuiAlertBar::*handler)(EEvent *)) {
    EventHandler::appendMemberCallback(eventName, this, handler);
}

GuiButton *GuiAlertBar::MakeIcon(int32_t type, int32_t index) {
    auto *icon = new GuiButton(this);
    icon->AddSprite(AlertManager::getAlertIcon(type), 0, 1, ".png");
    icon->SetClickEvent(new EEventInt("EVENT_ALERT_CLICKED", index));
    return icon;
}

void GuiAlertBar::ResettleFrom(size_t first) {
    for (size_t i = first; i < icons.size(); i++) {
        icons[i]->animatePositionTo(kIconX, SlotY(i), 0.0, 150.0, kEaseOut);
        icons[i]->setVisible(i < kShownIcons, false);
        icons[i]->SetClickEvent(new EEventInt("EVENT_ALERT_CLICKED", static_cast<int32_t>(i)));
    }
}

void GuiAlertBar::ShowFrameWithIcons() {
    if (base) base->setVisible(!icons.empty(), false);
}

void GuiAlertBar::OnAlertAdded(EEvent *event) {
    const AlertRecord alert = static_cast<EEventAlert *>(event)->GetAlert();
    if (alert.type != kSaleType && Tutorial::isAlertBarTipPending()) return;

    setVisible(true, false);

    GuiButton *icon = MakeIcon(alert.type, 0);
    icon->animatePosition(-kIconSpacing, kFirstIconY, kIconX, kFirstIconY, 0.0, 500.0, kEaseOut);
    icons.insert(icons.begin(), icon);
    ResettleFrom(1);
    ShowFrameWithIcons();

    if (EffectsOn())
        GuiStars::Burst(kStarBurstType, starSprite, static_cast<int32_t>(kIconX), static_cast<int32_t>(kFirstIconY),
                        0, false);

    Play(IsPhoneCall(alert.type) ? phoneSound : addedSound);
}

void GuiAlertBar::OnAlertRemoved(EEvent *event) {
    const int32_t index = static_cast<EEventInt *>(event)->GetInt();
    if (index < 0 || static_cast<size_t>(index) >= icons.size()) return;
    const size_t k = static_cast<size_t>(index);
    GuiButton *icon = icons[k];

    if (EffectsOn()) {
        auto *poof = new GuiSprite(this, 2, false);
        poof->AddFramesByPattern("images/alerts/poofB", 0, 13, ".png", 1, false, 0);
        poof->setPosition(icon->getX() - kPoofOffset, icon->getY() - kPoofOffset);
        poof->Play();
        poofs.push_back(poof);
    }

    dyingIcons.push_back(icon);
    icon->setVisible(false, false);
    icons.erase(icons.begin() + index);
    ResettleFrom(k);
    ShowFrameWithIcons();

    if (Loaded(addedSound) && Loaded(removedSound) && !addedSound->isPlaying() && !removedSound->isPlaying())
        removedSound->playSample();
}

void GuiAlertBar::update() {
    for (size_t j = poofs.size(); j-- > 0;) {
        GuiSprite *poof = poofs[j];
        // A poof without frames never plays; it counts as finished.
        if (poof->IsPlaying() && poof->GetFrameCount() > 0) continue;
        PendingGarbage::Add(kPoofGarbageTag, poof);
        poofs.erase(poofs.begin() + static_cast<std::ptrdiff_t>(j));
        if (j < dyingIcons.size()) {
            PendingGarbage::Add(kDyingIconGarbageTag, dyingIcons[j]);
            dyingIcons.erase(dyingIcons.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

void GuiAlertBar::ActivateAlerts() {
    if (!g_alertBar) return;
    for (GuiButton *icon : g_alertBar->icons)
        icon->SetActive(true);
}
