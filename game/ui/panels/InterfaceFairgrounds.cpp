#include "game/ui/panels/InterfaceFairgrounds.h"

#include <algorithm>
#include <cmath>

#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/ShopCards.h"

namespace {

void SetFirstValue(KUIElement *element, int64_t value) {
    if (auto *text = dynamic_cast<GuiText *>(element)) text->SetStringValues(std::to_string(value), "", "");
}

// Truncated toward zero, but a share that float arithmetic left a hair
// below a whole number (40 % of 10 comes out as 3.9999998) counts as that
// number.
int32_t WholeHappiness(float happiness) {
    constexpr double kFloatSlack = 1e-4;
    const double value = double(happiness);
    return int32_t(std::clamp(std::trunc(value + (value < 0 ? -kFloatSlack : kFloatSlack)), double(INT32_MIN),
                              double(INT32_MAX)));
}

int32_t SalePrice(Datum *record) {
    return int32_t(std::clamp<int64_t>(-int64_t(SaleManager::getSalePrice(record)), INT32_MIN, INT32_MAX));
}

} // namespace

InterfaceFairgrounds::InterfaceFairgrounds(KUIElement *parentElement)
    : Interface(parentElement, "bldg_fairgrounds", "fairground") {
    init();
}

InterfaceFairgrounds::~InterfaceFairgrounds() {
    ratingMeters.clear();
}

void InterfaceFairgrounds::init() {
    selectedButton = nullptr;
    infoShown = false;
    SetShown(container("info"), false);
    rideBox = dynamic_cast<GuiScrollbox *>(element("main", "BOXFAIR"));
    rideGrid = dynamic_cast<GuiGridArea *>(element("main", "boxFair_gridarea"));
    if (rideBox) {
        rideBox->content = rideGrid;
        if (rideGrid) rideBox->ScrollToTop();
    }

    hasGuide = player && player->HasItem("ITEM_RIDEGUIDE");
    auto found = templates.find(hasGuide ? "TEMPLATE_BTN_WITHGUIDE" : "TEMPLATE_BTN_NOGUIDE");
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    NotificationText tipText("TIP_RIDE", "");

    const std::vector<Datum *> none;
    const std::vector<Datum *> &rides = database ? database->recordsByType[DATUM_TYPE_RIDE] : none;
    maxRideHappiness = 0;
    if (hasGuide)
        for (Datum *ride : rides)
            if (ride) maxRideHappiness = std::max(maxRideHappiness, ride->happiness);

    if (rideGrid && cardTemplate) {
        for (Datum *ride : rides) {
            if (!ride) continue;
            auto *card = new GuiItemButton(rideGrid, cardTemplate);
            card->SetItem(ride->id);
            card->SetStringID("TXT_COST", "ITEM_COST", SalePrice(ride), 0, 0);
            SetShown(card->GetElement("selected"), false);
            card->SetClickEvent(new EEventElementString("EVENT_GRIDAREA_BUTTON_CLICKED", card, ride->id));
            rideGrid->AddItem(card);
            rideGrid->UpdateLayout();
            if (hasGuide)
                if (auto *meter = dynamic_cast<GuiMeter *>(card->GetElement("MTR_RATING"))) {
                    meter->setInteractive(false);
                    meter->SetValue(RatingOf(ride->id), true, false);
                    ratingMeters[ride->id] = meter;
                }
            if (tip) {
                tipText.bodyId = ride->id;
                tipText.values = {ride->GetName(), std::to_string(SalePrice(ride)), ride->GetDescription()};
                tip->AddTooltip(card, tipText);
            }
        }
        SortGridByCost(rideGrid);
    }

    EventHandler::appendMemberCallback("EVENT_GRIDAREA_BUTTON_CLICKED", this, &InterfaceFairgrounds::OnItemClicked);
    EventHandler::appendMemberCallback("EVENT_FAIRGROUND_GRIDBOX_OK_BUTTON", this, &InterfaceFairgrounds::OnRide);
    EventHandler::appendMemberCallback("EVENT_INTERFACE_HIDE", this, &InterfaceFairgrounds::OnInterfaceHide);
}

float InterfaceFairgrounds::RatingOf(const std::string &rideId) {
    // With no ride that gives happiness every bar stays empty rather than
    // dividing by zero.
    if (maxRideHappiness <= 0 || !player) return 0.0f;
    return player->GetRideHappiness(rideId) / float(maxRideHappiness);
}

void InterfaceFairgrounds::OnItemClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventElementString *>(event);
    auto *card = clicked ? dynamic_cast<GuiItemButton *>(clicked->GetElement()) : nullptr;
    // Cards of other panels are not rides.
    if (!card || !rideGrid || !rideGrid->Contains(card)) return;
    SelectRideButton(card);
    selectedRide = database ? database->GetDatum(clicked->GetString()) : nullptr;
    ShowRideInfo(selectedRide);
}

void InterfaceFairgrounds::SelectRideButton(GuiItemButton *card) {
    if (!card) return;
    if (selectedButton) SetShown(selectedButton->GetElement("selected"), false);
    selectedButton = card;
    SetShown(card->GetElement("selected"), true);
}

void InterfaceFairgrounds::ShowRideInfo(Datum *ride) {
    if (!ride) return;
    if (auto *title = dynamic_cast<GuiText *>(element("TXT_RIDE"))) title->SetStringValues(ride->GetName(), "", "");
    SetFirstValue(element("TXT_COST"), SalePrice(ride));
    SetFirstValue(element("TXT_ENERGY"), -int64_t(ride->energy));
    if (auto *text = dynamic_cast<GuiText *>(element("TXT_DESCRIPTION")))
        text->SetStringValues(ride->GetDescription(), "", "");
    if (auto *happy = dynamic_cast<GuiText *>(element("TXT_HAPPY"))) {
        if (hasGuide && player)
            happy->SetStringValues(std::to_string(WholeHappiness(player->GetRideHappiness(ride->id))), "", "");
        else
            happy->SetStringID("RIDE_HAPPY_NEED_GUIDE");
    }
    if (infoShown) return;
    infoShown = true;
    if (auto *paper = dynamic_cast<GuiAnimatedInfoBackground *>(element("info", "infobox_bg")))
        paper->UnrollBehind(element("info", "TXT_RIDE"));
    SetShown(container("info"), true);
    animateContainer("main", "ANIM_MAIN_MOVE");
    animateContainer("info", "ANIM_INFO_MOVE");
}

void InterfaceFairgrounds::OnRide(EEvent *) {
    if (!player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    if (!selectedRide) return;
    const float price = float(SaleManager::getSalePrice(selectedRide));
    if (!player->CanAffordWithCash(price)) {
        // Bank money counts only for telling the player where the money is.
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE",
                                                    player->CanAfford(price) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY"
                                                                             : "COST_TOO_HIGH_BODY",
                                                    ""));
        return;
    }
    const std::string rideId = selectedRide->id;
    player->Ride(rideId);
    if (VisitBuyer() && VisitBuyer() != player) {
        VisitBuyer()->Ride(rideId);
        player->visitScore += selectedRide->happiness;
    }
    RefreshRatings();
    if (g_buildingManager) g_buildingManager->unlock("bldg_stadium");
}

void InterfaceFairgrounds::RefreshRatings() {
    for (auto &[rideId, meter] : ratingMeters)
        if (meter) meter->SetValue(RatingOf(rideId), true, false);
    ShowRideInfo(selectedRide);
}

void InterfaceFairgrounds::OnInterfaceHide(EEvent *event) {
    if (ParkInfoOnHide(event, kInfoHiddenX)) infoShown = false;
}
