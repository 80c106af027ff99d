#include "game/ui/screens/city/ViewBuildingHome.h"

#include <algorithm>

#include "game/ui/widgets/ApplicationListener.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/SharedConstants.h"
#include "game/ui/hud/GuiFanfare.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/panels/InterfaceDecorate.h"
#include "game/ui/panels/InterfaceHome.h"
#include "game/ui/panels/InterfaceRelocation.h"
#include "game/ui/panels/InterfaceUpgrades.h"
#include "game/ui/panels/InterfaceWardrobe.h"
#include "game/ui/screens/city/SceneRoom.h"
#include "game/ui/screens/city/TabController.h"

namespace {

constexpr int32_t kBalloons = 30;
constexpr int32_t kConfetti = 50;
constexpr int32_t kBursts = 3;
constexpr int32_t kBurstInterval = 20;

// The record of the move: renting or buying the building; null when the
// building cannot be had that way.
const char *MoveRecord(const std::string &building, bool byRenting) {
    if (building == "bldg_apartment") return byRenting ? "LIVE_RENT_APARTMENT" : nullptr;
    if (building == "bldg_condo") return byRenting ? "LIVE_RENT_CONDO" : "LIVE_BUY_CONDO";
    if (building == "bldg_house") return byRenting ? "LIVE_RENT_HOUSE" : "LIVE_BUY_HOUSE";
    return nullptr;
}

} // namespace

ViewBuildingHome::ViewBuildingHome(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingHome") {
    init();
}

ViewBuildingHome::~ViewBuildingHome() {
    // A room's end gives up the keys still listed as trial pieces; the
    // player's own pieces are taken off those lists first, in every room
    // this screen made. A player already gone (the game's world torn down
    // before its screens) has nothing left to keep.
    if (!ApplicationListener::HasMainLoopEnded() && player && player == g_player) {
        std::vector<int32_t> keys;
        player->GetAllItemKeys(keys);
        for (SceneRoom *room : rooms)
            for (int32_t key : keys)
                room->_temporaryItems.erase(key);
    }
    rooms.clear();
    interfaceHome = nullptr;
    interfaceRelocation = nullptr;
    interfaceDecorate = nullptr;
    interfaceWardrobe = nullptr;
    interfaceUpgrades = nullptr;
    EventHandler::RemoveEventsRelatedTo(this);
}

SceneRoom *ViewBuildingHome::Room() const {
    return dynamic_cast<SceneRoom *>(scene);
}

void ViewBuildingHome::init() {
    goToBedPending = false;
    if (SceneRoom *room = Room()) rooms.push_back(room);
    interfaceHome = new InterfaceHome(interfacesContainer, buildingId);
    interfaceRelocation = nullptr;
    interfaceDecorate = nullptr;
    interfaceWardrobe = nullptr;
    interfaceUpgrades = nullptr;
    if (!player || buildingId != player->GetHome()) {
        interfaceRelocation = new InterfaceRelocation(interfacesContainer, buildingId);
        SetMainInterface(interfaceRelocation);
    } else {
        SetMainInterface(interfaceHome);
        if (SceneRoom *room = Room()) room->ShowRoomOf(player);
    }
    if (tabRow) tabRow->SetMainTabLabel("TAB_HOME");
    mainTabName = "TAB_HOME";
    AddWorkShopChoice("");

    AddListener("EVENT_DECORATE_MENU", this, &ViewBuildingHome::onDecorateMenu);
    AddListener("EVENT_IMPROVE_MENU", this, &ViewBuildingHome::onImproveMenu);
    AddListener("EVENT_RELAX_NOW", this, &ViewBuildingHome::onRelaxNow);
    AddListener("EVENT_WARDROBE_MENU", this, &ViewBuildingHome::onWardrobeMenu);
    AddListener("EVENT_DECORATE_ADD_ITEM", this, &ViewBuildingHome::onDecorateAddItem);
    AddListener("EVENT_DECORATE_REMOVE_ITEM", this, &ViewBuildingHome::onDecorateRemoveItem);
    AddListener("EVENT_RELOCATE_RENT", this, &ViewBuildingHome::onRent);
    AddListener("EVENT_RELOCATE_BUY", this, &ViewBuildingHome::onBuy);
    AddListener("EVENT_SWITCH_RENT_OWN", this, &ViewBuildingHome::onSwitchRentOwn);
    AddListener("EVENT_SLEEP_NOW", this, &ViewBuildingHome::onSleepNow);
}

void ViewBuildingHome::Update() {
    if (goToBedPending && !IsTutorialPopupShown()) {
        goToBedPending = false;
        // The view stack deletes the screen at the end of the frame.
        View::PopView(this);
        EventHandler::TriggerEvents(new EEvent("EVENT_MAP_SHOW_NIGHT"));
        EventHandler::TriggerEvents(new EEvent("EVENT_SLEEP_VIEW"));
    }
    if (player && buildingId == player->GetHome()) View::TriggerTutorial("HOME");
    ViewBuilding::Update();
}

void ViewBuildingHome::ShowMansionScene() {
    auto *room = dynamic_cast<SceneRoom *>(Scene::CreateScene(scenesContainer, "bldg_mansion", false));
    if (!room) return;
    scene = room;
    rooms.push_back(room);
    room->ShowRoomOf(player);
}

// [SECTION] Panels

void ViewBuildingHome::onImproveMenu(EEvent *) {
    if (!interfaceUpgrades) interfaceUpgrades = new InterfaceUpgrades(interfacesContainer);
    ShowInterface(interfaceUpgrades, false);
}

void ViewBuildingHome::onDecorateMenu(EEvent *) {
    if (!interfaceDecorate) interfaceDecorate = new InterfaceDecorate(interfacesContainer, buildingId);
    ShowInterface(interfaceDecorate, false);
}

void ViewBuildingHome::onWardrobeMenu(EEvent *) {
    if (!interfaceWardrobe) interfaceWardrobe = new InterfaceWardrobe(interfacesContainer, buildingId);
    ShowInterface(interfaceWardrobe, false);
    View::TriggerTutorial("OUTFIT_CHANGE");
}

void ViewBuildingHome::onSwitchRentOwn(EEvent *) {
    if (!interfaceRelocation) interfaceRelocation = new InterfaceRelocation(interfacesContainer, buildingId);
    interfaceRelocation->Refresh();
    ShowInterface(interfaceRelocation, false);
}

// [SECTION] Relaxing and sleeping

void ViewBuildingHome::onRelaxNow(EEvent *) {
    if (player) player->Relax();
    if (buyer && buyer != player) buyer->Relax();
    View::TriggerTutorial("RELAX");
}

void ViewBuildingHome::onSleepNow(EEvent *) {
    goToBedPending = true;
    View::TriggerTutorial("EARLY_BED");
}

// [SECTION] Decorating

void ViewBuildingHome::onDecorateAddItem(EEvent *event) {
    auto *added = dynamic_cast<EEventIntItem *>(event);
    if (!added || !player) return;
    const int32_t key = added->GetInt();
    player->AddItemToRoom(key);
    int32_t displaced = Character::kNoKey;
    if (SceneRoom *room = Room()) room->ShowItem(key, false, true, added->GetItem(), &displaced);
    if (displaced == Character::kNoKey) return;
    player->RemoveItemFromRoom(displaced);
    if (!interfaceDecorate) return;
    auto card = interfaceDecorate->cards.find(displaced);
    if (card != interfaceDecorate->cards.end())
        interfaceDecorate->MoveItemCard(card->second, interfaceDecorate->roomGrid, interfaceDecorate->listGrid,
                                        interfaceDecorate->listBox);
}

void ViewBuildingHome::onDecorateRemoveItem(EEvent *event) {
    auto *removed = dynamic_cast<EEventIntItem *>(event);
    if (!removed || !player) return;
    player->RemoveItemFromRoom(removed->GetInt());
    if (SceneRoom *room = Room()) room->RemoveItem(removed->GetInt(), removed->GetItem());
}

// [SECTION] Moving

void ViewBuildingHome::onRent(EEvent *) {
    Relocate(true);
}

void ViewBuildingHome::onBuy(EEvent *) {
    Relocate(false);
}

void ViewBuildingHome::Relocate(bool byRenting) {
    if (!player) return;
    if (buildingId == player->GetHome() && player->renting == byRenting) {
        interfaceHome->Refresh();
        ShowInterface(interfaceHome, true);
        return;
    }
    const int32_t resale = player->GetHomeResaleValue();
    int32_t cost = 0;
    const char *recordId = MoveRecord(buildingId, byRenting);
    Datum *record = recordId && g_database ? g_database->GetDatum(recordId) : nullptr;
    if (record) {
        cost = record->money;
    } else if (byRenting) {
        DebugPrint(kChannelError, "ViewBuildingHome::onRent - Tried to rent an unknown location: %s\n",
                   buildingId.c_str());
    } else {
        DebugPrint(kChannelError, "ViewBuildingHome::onBuy - Tried to sell a home that was not a condo or house: %s\n",
                   buildingId.c_str());
    }
    const auto net = static_cast<float>(
        TessalyExtensions::ClampToInt32(static_cast<int64_t>(cost) - static_cast<int64_t>(resale)));

    if (player->GetMoney("onhand") >= -net) {
        player->AdjustMoney("onhand", net, true);
        player->ChangeHome(buildingId, byRenting);
        if (SceneRoom *room = Room()) {
            room->HideAllItems();
            room->ShowRoomOf(player);
        }
        interfaceHome->Refresh();
        ShowInterface(interfaceHome, true);
        if (Settings::current && Settings::current->effects) {
            // In the container, under the dimmer that a popup opened over
            // the screen brings to its front.
            auto *fanfare = new GuiFanfare(container, kBalloons, kConfetti, 0, 0);
            fanfare->Start();
            new GuiFireworks(container, FireworksSize::Large, kBursts, 300, 200, g_widescreen ? 1300 : 900, 400,
                             kBurstInterval, FireworksStart::AfterInterval);
        }
    } else {
        const char *body = player->CanAfford(net) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY";
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", body, ""));
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_UPDATE_SIDEBAR_HOME"));
}
