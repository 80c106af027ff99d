// ViewMap, the unlock announcements: the buildings opened since the last
// announcement are announced one by one, 2 s apart, newest key first, while
// the map takes no input (a click on a building meanwhile is held and
// carried out when they end); the mall once, with its new shops. Also the two
// answers to the tutorial's offer, the "no" of which opens the first
// buildings.
#include "game/ui/screens/city/ViewMap.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/sound/KSound.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiSidebar.h"

namespace {

constexpr int32_t kAnnounceEveryMs = 2000;
constexpr int32_t kEffectShownMs = 3000;
constexpr int32_t kAlertBuildingUnlocked = 950;
// The window events' number of the left mouse button.
constexpr int32_t kLeftButton = 1;
const char *const kMall = "bldg_mall";

// Steps the tutorial's "no" marks as shown, quietly.
const char *const kDeclinedSteps[] = {"GET_JOB_1",
                                      "GET_JOB_2",
                                      "GET_JOB_2_AND_A_HALF",
                                      "GET_JOB_3",
                                      "GET_JOB_4",
                                      "WORK_JOB_1",
                                      "WORK_JOB_2",
                                      "CHALLENGE_COMPLETE_1",
                                      "CHALLENGE_COMPLETE_2",
                                      "CHALLENGE_COMPLETE_3",
                                      "CHALLENGE_COMPLETE_4",
                                      "CHALLENGE_FREE_1",
                                      "CHALLENGE_FREE_2"};

std::string DisplayName(const std::string &id) {
    Datum *record = g_database ? g_database->GetDatum(id) : nullptr;
    return record ? record->GetName() : id;
}

bool Queued(const std::vector<std::string> &pending, const std::string &id) {
    return std::find(pending.begin(), pending.end(), id) != pending.end();
}

} // namespace

// [SECTION] The sequence

void ViewMap::OnStartUnlockAnimation(EEvent *) {
    if (GetTopView() != this || !g_buildingManager) return;
    for (const auto &[key, locked] : g_buildingManager->locks) {
        const std::string id = TessalyExtensions::ToLower(key);
        if (id == kMall || Queued(pendingUnlocks, id)) continue;
        GuiBuilding *building = GetBuilding(id);
        if (building && building->IsLocked() != locked) pendingUnlocks.push_back(id);
    }
    if (!g_buildingManager->recentMallUnlocksForMap.empty() && !Queued(pendingUnlocks, kMall))
        pendingUnlocks.push_back(kMall);
    if (pendingUnlocks.empty()) {
        FinishUnlocks();
        return;
    }
    unlockPending = true;
    unlockCountdown = 0;
    unlockClock = static_cast<uint32_t>(KMiscTools::readClockMs());
}

void ViewMap::StepUnlocks() {
    const auto now = static_cast<uint32_t>(KMiscTools::readClockMs());
    unlockCountdown -= static_cast<int32_t>(now - unlockClock);
    unlockClock = now;
    if (unlockCountdown >= 1) return;
    unlockCountdown = kAnnounceEveryMs;
    if (pendingUnlocks.empty()) return;

    const std::string id = pendingUnlocks.back();
    pendingUnlocks.pop_back();
    GuiBuilding *building = GetBuilding(id);
    if (building) building->UpdateLock(true);
    if (id == kMall) {
        std::vector<std::string> &shops = g_buildingManager->recentMallUnlocksForMap;
        std::string names;
        for (const std::string &shop : shops)
            names += "\n" + DisplayName(shop);
        GuiNotification::Notify(shops.size() > 1 ? "NOTIFY_MALL_BUILDINGS_UNLOCK" : "NOTIFY_MALL_BUILDING_UNLOCK",
                                true, DisplayName(id), names, "");
        shops.clear();
    } else {
        AlertRecord alert(kAlertBuildingUnlocked, building ? building->GetBuildingID() : id);
        alert.expiration = kNoExpiry;
        EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", alert));
        GuiNotification::Notify("NOTIFY_BUILDING_UNLOCK", true, DisplayName(id), "", "");
    }
    if (pendingUnlocks.empty()) FinishUnlocks();
}

void ViewMap::FinishUnlocks() {
    unlockPending = false;
    if (g_buildingManager) g_buildingManager->unlockAnimationPending = false;
    setEnabled(true);
    // The click the announcements held acts now, on the map as it now
    // stands (a building just opened walks).
    const std::string clicked = std::move(heldBuildingClick);
    heldBuildingClick.clear();
    if (GuiBuilding *building = clicked.empty() ? nullptr : GetBuilding(clicked)) building->ClickHeld();
}

void ViewMap::OnMouseButton(int32_t button, bool released) {
    // The map is disabled while the announcements run, so a click there
    // reaches no building: the building under the pointer is found here.
    if (!unlockPending || !released || button != kLeftButton || GetTopView() != this) return;
    const auto pointerX = static_cast<float>(KInputDevice::getMouseX());
    const auto pointerY = static_cast<float>(KInputDevice::getMouseY());
    for (const auto &[key, element] : namedElements)
        if (element && element->hasClassTag("GuiBuilding") &&
            static_cast<GuiBuilding *>(element)->IsUnder(pointerX, pointerY))
            heldBuildingClick = static_cast<GuiBuilding *>(element)->GetBuildingID();
}

void ViewMap::OnPlayBuildingUnlockAnimation(EEvent *event) {
    auto *carried = dynamic_cast<EEventElement *>(event);
    KUIElement *element = carried ? carried->GetElement() : nullptr;
    auto *building = element && element->hasClassTag("GuiBuilding") ? static_cast<GuiBuilding *>(element) : nullptr;
    KUIElement *effect = GetElement("UNLOCK_ANIMATION");
    const bool effects = !Settings::current || Settings::current->effects;
    if (effects && building && effect) {
        unlockAnimation = effect;
        BasicAnimation::StopAnimationsOfElement(effect);
        effect->setPosition(building->getX() + building->GetUnlockAnimationX(),
                            building->getY() + building->GetUnlockAnimationY());
        // Over every building and the night's layers, yet under the walkers'
        // names, which stay readable over it.
        if (markerNames && markerNames->getParent() == effect->getParent())
            effect->moveBehind(markerNames);
        else
            effect->bringToFront();
        // A building's tip shown already stays readable over the effect.
        if (GuiTip *tip = GuiTip::s_shownTip; tip && tip->getParent() == effect->getParent()) tip->bringToFront();
        effect->setAlpha(1.0f);
        if (effect->hasClassTag("GuiSprite")) {
            auto *sprite = static_cast<GuiSprite *>(effect);
            sprite->SetLoop(false);
            sprite->Rewind();
            sprite->Play();
        }
        auto *wait = new BasicAnimation(false, effect, kEffectShownMs);
        wait->nextAnimations.push_back(new AnimationAlpha(effect, 0, 0.0f));
        BasicAnimation::AddAnimation(wait);
    }
    if (unlockSample) unlockSample->playSample();
}

// [SECTION] The tutorial's offer

void ViewMap::RemoveTutorialListeners() {
    EventHandler::removeCallback(tutorialYesListener);
    EventHandler::removeCallback(tutorialNoListener);
    tutorialYesListener = nullptr;
    tutorialNoListener = nullptr;
}

void ViewMap::OnTutorialYes(EEvent *) {
    if (g_tutorial) g_tutorial->enabled = true;
    RemoveTutorialListeners();
}

void ViewMap::OnTutorialNo(EEvent *) {
    if (g_tutorial) {
        g_tutorial->enabled = false;
        MarkTutorialStepsDone();
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_START_UNLOCK_ANIMATION"));
    RemoveTutorialListeners();
    GuiButton::SetAllActive(true);
    if (player) player->negativeUnlockLevel = 0;
    if (g_buildingManager) g_buildingManager->unlockBuildingsUpTo(0);
    if (sidebar) sidebar->SetICPButtonsState(true);
    UnlockProgressButton();
}

void ViewMap::MarkTutorialStepsDone() {
    for (const char *step : kDeclinedSteps)
        g_tutorial->setShown(step, true, true);
}

bool ViewMap::OpenCityWithoutTutorial() {
    // Without the tutorial nothing would lift the first days' locks: the
    // player gets the buildings that declining the tutorial opens. Its
    // steps stay unmarked: marking them changes later screens' behaviour.
    if (!g_tutorial || g_tutorial->enabled || !g_player || g_player->negativeUnlockLevel >= 0) return false;
    g_player->negativeUnlockLevel = 0;
    if (g_buildingManager) g_buildingManager->unlockBuildingsUpTo(0);
    return true;
}
