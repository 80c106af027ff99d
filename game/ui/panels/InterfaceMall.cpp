#include "game/ui/panels/InterfaceMall.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

struct Store {
    const char *button;
    const char *shopId;
    const char *iconId;
};

// Button order is set-up order.
constexpr Store kStores[InterfaceMall::kStoreCount] = {
    {"BTN_STORE0", "bldg_clothes", "ICON_MALL_CLOTHES"},
    {"BTN_STORE1", "bldg_electronics", "ICON_MALL_ELECTRONICS"},
    {"BTN_STORE2", "bldg_furniture", "ICON_MALL_FURNITURE"},
    {"BTN_STORE3", "bldg_general", "ICON_MALL_GENERAL"},
    {"BTN_STORE4", "bldg_pets", "ICON_MALL_PETS"},
    {"BTN_STORE5", "bldg_spa", "ICON_MALL_SPA"},
};

// The order in which shops are looked up and their locks refreshed.
constexpr const char *kLockOrder[InterfaceMall::kStoreCount] = {"bldg_clothes",   "bldg_spa",     "bldg_furniture",
                                                                "bldg_electronics", "bldg_general", "bldg_pets"};

constexpr int32_t kStateDisabled = 0;
constexpr int32_t kStateNormal = 1;
constexpr int32_t kFireworksBursts = 3;
constexpr int32_t kFireworksIntervalFrames = 15;

const Store *FindStore(const std::string &shopId) {
    for (const Store &store : kStores)
        if (shopId == store.shopId) return &store;
    return nullptr;
}

} // namespace

InterfaceMall::InterfaceMall(KUIElement *parentElement) : Interface(parentElement, "bldg_mall", "mall") { init(); }

InterfaceMall::~InterfaceMall() {
    if (unlockSprite) BasicAnimation::StopAnimationsOfElement(unlockSprite);
    // A fade of an earlier shop's sprite may still be queued as well.
    for (const Store &store : kStores)
        if (auto *button = dynamic_cast<GuiButton *>(element("MAIN", store.button)))
            if (KUIElement *sprite = button->GetElement("UNLOCK_ANIMATION"))
                BasicAnimation::StopAnimationsOfElement(sprite);
    BasicAnimation::StopAnimationsOfElement(this);
    unlockSprite = nullptr;
}

void InterfaceMall::init() {
    for (const Store &store : kStores)
        setupStoreButton(dynamic_cast<GuiButton *>(element("MAIN", store.button)), store.shopId, store.iconId);
    EventHandler::appendMemberCallback("EVENT_BUILDING_SHOW_SALE", this, &InterfaceMall::onShowSale);
    EventHandler::appendMemberCallback("EVENT_BUILDING_UPDATE_LOCKS", this, &InterfaceMall::onUpdateLocks);
    EventHandler::appendMemberCallback("EVENT_BUILDING_SHOW_WORK", this, &InterfaceMall::onShowWork);
    unlockQueue = g_buildingManager ? &g_buildingManager->recentMallUnlocksForMall : nullptr;
    unlockPending = false;
    onShowSale(nullptr);
    onUpdateLocks(nullptr);
    onShowWork(nullptr);
    unlockCountdownMs = kUnlockIntervalMs;
    lastClockMs = static_cast<uint32_t>(KMiscTools::readClockMs());
    unlockSprite = nullptr;
    unlockPending = unlockQueue && !unlockQueue->empty();
}

GuiButton *InterfaceMall::getButtonForBuilding(const std::string &shopId) {
    for (const char *candidate : kLockOrder)
        if (shopId == candidate) return dynamic_cast<GuiButton *>(element("MAIN", FindStore(shopId)->button));
    return nullptr;
}

void InterfaceMall::setupStoreButton(GuiButton *button, const std::string &shopId, const std::string &iconId) {
    if (!button) return;
    button->SetClickEvent(new EEventString("EVENT_MALL_STORE", shopId));
    if (auto *icon = dynamic_cast<GuiItem *>(button->GetElement("ITEM_ICON"))) icon->SetItemSprite(iconId);
    Datum *record = database ? database->GetDatum(shopId) : nullptr;
    const std::string shopName = record ? record->GetName() : std::string();
    NotificationText tipText("TIP_BUILDING_IN_MALL", iconId);
    tipText.values = {shopName, "", record ? record->GetDescription() : std::string()};
    if (auto *tip = dynamic_cast<GuiTip *>(element("MAIN", "TIP_ITEM"))) tip->AddTooltip(button, tipText);
    if (auto *label = dynamic_cast<GuiText *>(button->GetElement("TXT_LABEL"))) label->SetStringValues(shopName, "", "");
}

bool InterfaceMall::isQueued(const std::string &shopId) const {
    return unlockQueue && std::find(unlockQueue->begin(), unlockQueue->end(), shopId) != unlockQueue->end();
}

void InterfaceMall::showOverlay(const std::string &shopId, const char *childName, bool on) {
    ShowChild(getButtonForBuilding(shopId), childName, on);
}

// [SECTION] Listeners

void InterfaceMall::onUpdateLocks(EEvent *) {
    for (const char *shopId : kLockOrder) {
        const bool open = g_buildingManager && !g_buildingManager->isLocked(shopId) && !isQueued(shopId);
        GuiButton *button = getButtonForBuilding(shopId);
        if (!button) continue;
        button->setState(open ? kStateNormal : kStateDisabled);
        ShowChild(button, "BOARDED", !open);
    }
    onShowWork(nullptr);
}

void InterfaceMall::onShowSale(EEvent *) {
    for (const Store &store : kStores)
        showOverlay(store.shopId, "SALE", false);
    const std::string saleShop = g_saleManager ? g_saleManager->getCurrentSale().building : std::string();
    if (!saleShop.empty() && FindStore(saleShop)) showOverlay(saleShop, "SALE", true);
}

void InterfaceMall::onShowWork(EEvent *) {
    const std::string workShop = player ? player->GetJobBuildingID() : std::string();
    for (const Store &store : kStores)
        showOverlay(store.shopId, "WORK", false);
    // The tag goes on the shop's open front: on the boards it would stand
    // over their "Closed" and say both at once. A shop the player was just
    // hired at waits boarded for its opening, and shows it then.
    GuiButton *button = FindStore(workShop) ? getButtonForBuilding(workShop) : nullptr;
    KUIElement *boards = button ? button->GetElement("BOARDED") : nullptr;
    if (button && !(boards && boards->visible)) showOverlay(workShop, "WORK", true);
}

// [SECTION] Unlock animations

void InterfaceMall::update() {
    if (!unlockPending) return;
    if (!unlockQueue || unlockQueue->empty()) {
        unlockPending = false;
        return;
    }
    const uint32_t now = static_cast<uint32_t>(KMiscTools::readClockMs());
    const uint32_t elapsed = now - lastClockMs;
    lastClockMs = now;
    if (elapsed < static_cast<uint32_t>(unlockCountdownMs)) {
        unlockCountdownMs -= static_cast<int32_t>(elapsed);
        return;
    }
    // Time past the deadline is dropped: a late frame opens one shop only.
    unlockCountdownMs = kUnlockIntervalMs;
    const std::string shopId = unlockQueue->back();
    unlockQueue->pop_back();
    playUnlockAnimation(shopId);
}

void InterfaceMall::playUnlockAnimation(const std::string &shopId) {
    GuiButton *button = getButtonForBuilding(shopId);
    if (!button) return;
    button->setState(kStateNormal);
    ShowChild(button, "BOARDED", false);
    onShowWork(nullptr);
    if (!EffectsOnUnlessTurnedOff()) return;

    if (auto *sprite = dynamic_cast<GuiSprite *>(button->GetElement("UNLOCK_ANIMATION"))) {
        // A sprite still fading from an earlier shop keeps its own fade.
        unlockSprite = sprite;
        sprite->SetLoop(false);
        sprite->Rewind();
        sprite->setAlpha(1.0f);
        sprite->Play();
        // The panel's animation only waits; its follow-up hides the sprite.
        auto *wait = new BasicAnimation(this, kUnlockIntervalMs, BasicAnimation::s_biasLinear, false);
        wait->nextAnimations.push_back(new AnimationAlpha(sprite, 1, 0.0f));
        BasicAnimation::AddAnimation(wait);
    }
    const float atX = button->getX();
    const float atY = button->getY();
    new GuiFireworks(this, FireworksSize::Small, kFireworksBursts, static_cast<int32_t>(atX + 10.0f),
                     static_cast<int32_t>(atY + 30.0f), static_cast<int32_t>(atX + 150.0f),
                     static_cast<int32_t>(atY + 50.0f), kFireworksIntervalFrames, FireworksStart::AtOnce);
}
