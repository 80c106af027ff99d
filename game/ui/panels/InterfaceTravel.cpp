#include "game/ui/panels/InterfaceTravel.h"

#include <algorithm>
#include <string>

#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/sim/city/TravelManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventRecords.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

struct TripKind {
    int32_t type;
    const char *button;
    const char *icon;
};

const TripKind kKinds[] = {
    {InterfaceTravel::kTrain, "TRAIN_BUTTON", "CATEGORY_TRAIN"},
    {InterfaceTravel::kCruise, "CRUISE_BUTTON", "CATEGORY_CRUISE"},
    {InterfaceTravel::kPlane, "PLANE_BUTTON", "CATEGORY_AIRPLANE"},
    {InterfaceTravel::kSpaceship, "SPACESHIP_BUTTON", "CATEGORY_SPACESHIP"},
};

void SetFirstValue(KUIElement *element, const std::string &value) {
    if (auto *text = dynamic_cast<GuiText *>(element)) text->SetStringValues(value, "", "");
}

} // namespace

InterfaceTravel::InterfaceTravel(KUIElement *parentElement) : Interface(parentElement, "bldg_travel", "travel") {
    Init();
}

InterfaceTravel::~InterfaceTravel() {
    selectedTripId.clear();
}

void InterfaceTravel::Init() {
    SetShown(container("info"), false);
    for (const TripKind &kind : kKinds)
        SetupTripButton(kind.type, kind.button, kind.icon, true);
    infoShown = false;
    animateContainer("info", "ANIM_INFO_START");
    ShowTakenCount();
    AddListener("EVENT_TRIP_TRAIN", &InterfaceTravel::OnTripTrain);
    AddListener("EVENT_TRIP_CRUISE", &InterfaceTravel::OnTripCruise);
    AddListener("EVENT_TRIP_PLANE", &InterfaceTravel::OnTripPlane);
    AddListener("EVENT_TRIP_SPACE_SHIP", &InterfaceTravel::OnTripSpaceShip);
    AddListener("EVENT_TRAVEL_GRIDBOX_OK_BUTTON", &InterfaceTravel::onChoseTrip);
    AddListener("EVENT_INTERFACE_HIDE", &InterfaceTravel::OnInterfaceHide);
    AddListener("EVENT_UPDATE_TRAVEL_SCREEN", &InterfaceTravel::Refresh);
}

Datum *InterfaceTravel::getTripOfType(int32_t type) {
    if (g_travelManager) {
        auto offer = g_travelManager->Current.find(type);
        if (offer != g_travelManager->Current.end() && !offer->second.tripID.empty()) {
            Datum *trip = database ? database->GetDatum(offer->second.tripID) : nullptr;
            if (trip) return trip;
        }
    }
    DebugPrint(kChannelError, "InterfaceTravel::getTripOfType - no trip on offer of type %d\n", type);
    return nullptr;
}

void InterfaceTravel::SetupTripButton(int32_t type, const std::string &buttonName, const std::string &iconId,
                                      bool withTooltip) {
    Datum *trip = getTripOfType(type);
    auto *button = dynamic_cast<GuiButton *>(element("main", buttonName));
    if (!button) return;
    // Without an offer the button would book nothing: it stays out of sight.
    button->setVisible(trip != nullptr, false);
    if (!trip) return;
    const int32_t price = SaleManager::getSalePrice(trip);
    SetFirstValue(button->GetElement("ITEM_NAME"), trip->GetName());
    if (auto *cost = dynamic_cast<GuiText *>(button->GetElement("ITEM_COST"))) cost->SetStringValues(-price, 0, 0);
    if (auto *icon = dynamic_cast<GuiItem *>(button->GetElement("ITEM_ICON"))) {
        Datum *iconRecord = database ? database->GetDatum(iconId) : nullptr;
        icon->SetItemSprite(iconRecord ? iconRecord->GetID() : iconId);
        icon->AlignSprites(kIconSize);
    }
    SetShown(button->GetElement("selected"), false);
    const std::vector<std::string> &taken = player ? player->tripExperiences : std::vector<std::string>();
    SetShown(button->GetElement("STAR_DONE"), std::find(taken.begin(), taken.end(), trip->GetID()) != taken.end());
    button->setSize(float(kButtonWidth), float(kButtonHeight));
    if (!withTooltip) return;
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    if (!tip) return;
    NotificationText text("TIP_ITEM_NO_EXTRAS_WIDE", iconId);
    text.values = {trip->GetName(), FormatWithThousandsSeparator(-price), std::to_string(trip->happiness)};
    tip->AddTooltip(button, text);
}

void InterfaceTravel::ShowTripInfo(Datum *trip) {
    if (!trip) return;
    for (const TripKind &kind : kKinds) {
        auto *button = dynamic_cast<GuiButton *>(element("main", kind.button));
        if (button) SetShown(button->GetElement("selected"), trip->type == kind.type);
    }
    const int32_t price = SaleManager::getSalePrice(trip);
    const auto *travel = dynamic_cast<const DatumTravel *>(trip);
    SetFirstValue(element("info", "TXT_TRIP"), trip->GetName());
    SetFirstValue(element("info", "TXT_COST"), FormatWithThousandsSeparator(-price));
    SetFirstValue(element("info", "TXT_ENERGY"), std::to_string(-trip->energy));
    SetFirstValue(element("info", "TXT_DESCRIPTION"), trip->GetDescription());
    SetFirstValue(element("info", "TXT_HAPPY"), std::to_string(travel ? travel->bonusDays : 0));
    if (auto *days = dynamic_cast<GuiText *>(element("info", "TXT_DAYS"))) {
        int32_t left = 0;
        if (g_travelManager) {
            auto offer = g_travelManager->Current.find(trip->type);
            if (offer != g_travelManager->Current.end()) left = offer->second.expires;
        }
        if (left < 1)
            days->SetStringID("TRIP_DAYS_DATA_SINGLE", TessalyExtensions::FormatNumber(left, false), "", "");
        else
            days->SetStringID("TRIP_DAYS_DATA", TessalyExtensions::FormatNumber(left + 1, false), "", "");
    }
    if (infoShown) return;
    infoShown = true;
    if (auto *paper = dynamic_cast<GuiAnimatedInfoBackground *>(element("info", "infobox_bg")))
        paper->UnrollBehind(element("info", "TXT_TRIP"));
    SetShown(container("info"), true);
    animateContainer("info", "ANIM_INFO_ARRIVES");
    animateContainer("main", "ANIM_MAIN_ARRIVES");
}

void InterfaceTravel::SelectKind(int32_t type) {
    Datum *trip = getTripOfType(type);
    // A kind without an offer selects nothing.
    selectedTripId = trip ? trip->GetID() : std::string();
    ShowTripInfo(trip);
}

void InterfaceTravel::OnTripTrain(EEvent *) {
    SelectKind(kTrain);
}

void InterfaceTravel::OnTripCruise(EEvent *) {
    SelectKind(kCruise);
}

void InterfaceTravel::OnTripPlane(EEvent *) {
    SelectKind(kPlane);
}

void InterfaceTravel::OnTripSpaceShip(EEvent *) {
    SelectKind(kSpaceship);
}

void InterfaceTravel::onChoseTrip(EEvent *) {
    if (!player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    Datum *trip = selectedTripId.empty() || !database ? nullptr : database->GetDatum(selectedTripId);
    if (!trip) {
        DebugPrint(kChannelError, "InterfaceTravel::onChoseTrip - chose vacation which does not exist: %s\n",
                   selectedTripId.c_str());
        return;
    }
    const int32_t price = SaleManager::getSalePrice(trip);
    if (player->GetMoney("onhand") >= float(-price)) {
        // Taken before the player's trip, whose vacation screen goes over
        // this building's screen.
        Character *companion = VisitBuyer();
        const std::string tripId = selectedTripId;
        player->Travel(tripId);
        if (companion && companion != player) companion->Travel(tripId);
        return;
    }
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE",
                                                player->CanAfford(float(price)) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY"
                                                                                : "COST_TOO_HIGH_BODY",
                                                ""));
}

void InterfaceTravel::Refresh(EEvent *) {
    for (const TripKind &kind : kKinds)
        SetupTripButton(kind.type, kind.button, kind.icon, false);
    ShowTakenCount();
}

void InterfaceTravel::OnInterfaceHide(EEvent *event) {
    if (ParkInfoOnHide(event, kInfoHiddenX)) infoShown = false;
}

void InterfaceTravel::ShowTakenCount() {
    auto *count = dynamic_cast<GuiText *>(element("main", "TXT_NUMBER_TAKEN"));
    if (!count || !player) return;
    count->SetStringValues(int32_t(player->tripExperiences.size()), 0, 0);
}
