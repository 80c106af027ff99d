#include "game/ui/panels/Interface.h"

#include <cmath>
#include <limits>

#include "engine/platform/sound/KSound.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/panels/PanelOwner.h"

namespace {

constexpr const char *kCoinSound = "sounds/sfx/sfxCoins.ogg";

// The whole-number part of a percentage; values past the int range (or not
// a number) are held to it rather than converted undefined.
int32_t WholePercent(float percent) {
    if (std::isnan(percent)) return 0;
    if (percent >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (percent <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(percent);
}

// The named property when present; reading an absent one would add it.
std::string PropertyOf(XMLData *node, const char *key) {
    return node->HasProperty(key) ? node->GetProperty(key) : std::string();
}

} // namespace

// [SECTION] Construction

Interface::Interface(KUIElement *parentElement, const std::string &theBuildingId, const char *interfaceName)
    : KUIElement(parentElement) {
    addClassTag("Interface");
    buildingId = theBuildingId;
    isHidden = true;
    database = g_database;
    player = g_player;
    owner = PanelOwner::Find(parentElement);
    if (interfaceName) {
        addClassTag(interfaceName);
        initFromXML(interfaceName);
    }
    setSize(static_cast<float>(ScreenGeometry::LogicalWidth()),
            static_cast<float>(ScreenGeometry::kLogicalHeight));
    coinSound = SoundSystem::LoadSample(kCoinSound, 100, false, 1);
    showSaleBanner();
}

Interface::~Interface() {
    for (auto &entry : containers) {
        delete entry.second.root;
        entry.second.root = nullptr;
        entry.second.animations.clear();
    }
    containers.clear();
    EventHandler::RemoveEventsRelatedTo(this);
    SoundSystem::ReleaseSample(coinSound);
    coinSound = nullptr;
    buildingId.clear();
    templates.clear();
}

void Interface::initFromXML(const std::string &interfaceName) {
    setName(interfaceName.c_str());
    XMLData *interfaces = g_gameData ? g_gameData->GetChild("interfaces") : nullptr;
    if (!interfaces) return;
    XMLData *node = nullptr;
    for (int i = 0; i < interfaces->GetChildCount() && !node; ++i) {
        XMLData *child = interfaces->ChildAt(i);
        if (child && child->GetName() == "interface" && child->HasProperty("name") &&
            child->GetProperty("name") == interfaceName)
            node = child;
    }
    if (!node) return;

    const float screenWidth = static_cast<float>(ScreenGeometry::LogicalWidth());
    const float screenHeight = static_cast<float>(ScreenGeometry::kLogicalHeight);
    // One working record for the whole node: each filed record is a copy of
    // everything built so far, so a lookup in a later container also finds
    // the widgets of the containers before it. Panels' data relies on this.
    InterfaceContainer working;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *containerNode = node->ChildAt(i);
        if (!containerNode || containerNode->GetName() != "container") continue;
        const std::string containerName = PropertyOf(containerNode, "name");

        auto *root = new KUIElement(this);
        root->setSize(screenWidth, screenHeight);
        // Parked outside the visible area until a slide brings it in.
        root->setPosition(screenWidth, screenHeight);
        if (containerNode->PropertyEquals("hidden", "true")) root->setVisible(false, false);
        working.root = root;
        working.moveWithInterface = !containerNode->PropertyEquals("moveWithInterface", "false");
        CreateAllFromXML(&working.elements, &templates, containerNode, root, nullptr, nullptr,
                         &working.animations);

        if (containerName.empty() || containers.count(containerName)) {
            DebugPrint(kChannelError, "Interface::initFromXML() container '%s' of '%s' not filed\n",
                       containerName.c_str(), interfaceName.c_str());
            continue;
        }
        containers[containerName] = working;
    }
}

void Interface::showSaleBanner() {
    KUIElement *banner = optionalElement("sale");
    if (!banner) return;
    const Sale sale = g_saleManager ? g_saleManager->getCurrentSale() : Sale();
    // With no sale running the sale's building is empty: a panel without a
    // building (the avatar creator's colour chooser) must not match it.
    if (sale.building.empty() || sale.building != buildingId) {
        banner->setVisible(false, false);
        return;
    }
    if (banner->hasClassTag("GuiButton")) {
        auto *button = static_cast<GuiButton *>(banner);
        button->SetStringValues("saleAmount", std::to_string(WholePercent(sale.percentDiscount)), "", "");
        button->SetPressOffset(false);
    }
    banner->setEnabled(false);
    banner->setVisible(true, false);
}

// [SECTION] Lookups

KUIElement *Interface::container(const std::string &containerName) {
    auto found = containers.find(containerName);
    if (found == containers.end()) {
        DebugPrint(kChannelError, "Could not locate container '%s'\n", containerName.c_str());
        return nullptr;
    }
    return found->second.root;
}

KUIElement *Interface::element(const std::string &containerName, const std::string &widgetName) {
    auto found = containers.find(containerName);
    if (found == containers.end()) {
        DebugPrint(kChannelError, "Could not locate container '%s'\n", containerName.c_str());
        return nullptr;
    }
    auto widget = found->second.elements.find(widgetName);
    if (widget == found->second.elements.end()) {
        DebugPrint(kChannelError, "Could not locate element '%s.%s'\n", containerName.c_str(), widgetName.c_str());
        return nullptr;
    }
    return widget->second;
}

KUIElement *Interface::optionalElement(const std::string &widgetName) {
    for (auto &entry : containers) {
        auto widget = entry.second.elements.find(widgetName);
        if (widget != entry.second.elements.end()) return widget->second;
    }
    return nullptr;
}

KUIElement *Interface::element(const std::string &widgetName) {
    KUIElement *widget = optionalElement(widgetName);
    if (!widget) DebugPrint(kChannelError, "Could not locate element '%s'\n", widgetName.c_str());
    return widget;
}

// [SECTION] Animations

void Interface::animateContainer(const std::string &containerName, const std::string &animationName) {
    auto found = containers.find(containerName);
    if (found == containers.end()) {
        DebugPrint(kChannelError, "Could not locate container '%s'\n", containerName.c_str());
        return;
    }
    auto animation = found->second.animations.find(animationName);
    if (animation == found->second.animations.end()) {
        DebugPrint(kChannelError, "Could not locate animation '%s.%s'\n", containerName.c_str(), animationName.c_str());
        return;
    }
    applyContainerAnimation(found->second.root, animation->second);
}

void Interface::slideTo(int32_t fromX, int32_t toX) {
    ContainerAnimation slide;
    slide.fromX = static_cast<float>(fromX);
    slide.toX = static_cast<float>(toX);
    slide.duration = kSlideDuration;
    animateSlidingContainers(slide);
}

void Interface::animateSlidingContainers(const ContainerAnimation &animation) {
    for (auto &entry : containers)
        if (entry.second.moveWithInterface) applyContainerAnimation(entry.second.root, animation);
}

bool Interface::isAnimating() const {
    for (const auto &entry : containers)
        if (entry.second.root && entry.second.root->KUIElement::isAnimating()) return true;
    return false;
}

void Interface::applyContainerAnimation(KUIElement *target, const ContainerAnimation &animation) {
    if (!target) return;
    const double delay = animation.holdDelay;
    const double duration = animation.duration;
    if (animation.fromX != animation.toX || animation.fromY != animation.toY) {
        if (animation.fromX == 0.0f && animation.fromY == 0.0f)
            target->animatePositionTo(animation.toX, animation.toY, delay, duration, kEaseOut);
        else
            target->animatePosition(animation.fromX, animation.fromY, animation.toX, animation.toY, delay,
                                    duration, kEaseOut);
    }
    if (animation.fromScaleX != animation.toScaleX || animation.fromScaleY != animation.toScaleY)
        target->animateScaleXY(animation.fromScaleX, animation.fromScaleY, animation.toScaleX,
                               animation.toScaleY, delay, duration, kEaseOut);
}

bool Interface::IsOwnHide(EEvent *event) {
    auto *hide = dynamic_cast<EEventString *>(event);
    return hide && getName() && hide->GetString() == getName();
}

bool Interface::ParkInfoOnHide(EEvent *event, float hiddenX) {
    if (!IsOwnHide(event)) return false;
    if (KUIElement *info = container("info")) {
        info->setVisible(false, false);
        info->setPosition(hiddenX, 0.0f);
    }
    return true;
}

void Interface::slideOut() {
    slideTo(0, -(ScreenGeometry::LogicalWidth() + kSlideMargin));
    isHidden = true;
    raiseSlideEvent("EVENT_INTERFACE_HIDE");
}

void Interface::slideOutRight() {
    slideTo(0, ScreenGeometry::LogicalWidth() + kSlideMargin);
    isHidden = true;
}

void Interface::slideInFromRight() {
    slideTo(ScreenGeometry::LogicalWidth() + kSlideMargin, 0);
    isHidden = false;
    raiseSlideEvent("EVENT_INTERFACE_CHANGE");
}

void Interface::slideInFromLeft() {
    slideTo(-(ScreenGeometry::LogicalWidth() + kSlideMargin), 0);
    isHidden = false;
    raiseSlideEvent("EVENT_INTERFACE_CHANGE");
}

void Interface::raiseSlideEvent(const char *eventName) {
    EventHandler::TriggerEvents(new EEventString(eventName, getName()));
}

// [SECTION] Cart

void Interface::showItemCost(int32_t &sum, GuiText *costText, GuiGridArea *cart) {
    int64_t total = 0;
    if (cart) {
        for (KUIElement *entry : cart->GetItems()) {
            auto *card = dynamic_cast<GuiItemButton *>(entry);
            if (!card) continue;
            Datum *record = database ? database->GetDatum(card->GetItemRecord().id) : nullptr;
            total += SaleManager::getSalePrice(record);
        }
    }
    // A cart never holds enough to pass the int range; held to it all the same.
    sum = static_cast<int32_t>(std::max<int64_t>(total, -std::numeric_limits<int32_t>::max()));
    if (costText) costText->SetStringID("ITEM_COST", FormatWithThousandsSeparator(-sum), "", "");
    const bool occupied = cart && !cart->GetItems().empty();
    EventHandler::TriggerEvents(new EEvent(occupied ? "EVENT_CART_OCCUPIED" : "EVENT_CART_EMPTY"));
}

bool Interface::checkPurchase(int32_t sum, GuiGridArea *cart, bool useAdjustedCost, bool applyEffects) {
    if (!player) return false;
    const float cost = -static_cast<float>(sum);
    if (cost > player->GetMoney("onhand")) {
        const char *body = player->GetMoney("total") >= cost ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY";
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", body, ""));
        return false;
    }
    if (!cart) return true;
    // Listeners may change the cart while it is paid for.
    const std::vector<KUIElement *> cards = cart->GetItems();
    if (cards.empty()) return true;
    Character *receiver = VisitBuyer() ? VisitBuyer() : player;
    const bool keepsCardKey = buildingId == "bldg_furniture" || buildingId == "bldg_electronics";
    for (KUIElement *entry : cards) {
        auto *card = dynamic_cast<GuiItemButton *>(entry);
        if (!card) continue;
        const Item item = card->GetItemRecord();
        Datum *record = database ? database->GetDatum(item.id) : nullptr;
        if (receiver != player) {
            receiver->AddItem(false, item);
            if (applyEffects && record) player->visitScore += record->happiness;
        } else {
            // A furniture or electronics card stands for the trial piece the
            // mall's preview filed; a card without one (no preview room, or
            // no place for the item there) is filed now, acquisition left to
            // the mall as for a trial piece.
            int32_t key = Character::kNoKey;
            if (!keepsCardKey)
                key = player->AddItem(false, item);
            else
                key = card->key != Character::kNoKey ? card->key : player->AddItem(true, item);
            if (applyEffects) player->ApplyDatumHappiness(item.id);
            EventHandler::TriggerEvents(new EEventInt("EVENT_CART_ITEM_ADDED_TO_PLAYER", key));
        }
        player->PayForDatum(useAdjustedCost, item);
        if (applyEffects) player->ApplyDatumEnergy(item.id);
    }
    if (coinSound) coinSound->playSample();
    return true;
}

Character *Interface::VisitBuyer() const {
    return owner ? owner->GetBuyer() : nullptr;
}

GuiAvatar *Interface::PlayerAvatar() const {
    return owner ? owner->GetPlayerAvatar() : GuiSidebar::GetPortrait();
}
