#include "game/ui/panels/InterfaceCars.h"

#include <algorithm>
#include <array>

#include "engine/platform/sound/KSound.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/ShopCards.h"

namespace {

constexpr const char *kApartment = "bldg_apartment";
// The only vehicles an apartment has room for.
constexpr std::array<const char *, 4> kApartmentVehicles = {"VEHICLE_ELECTRICBIKE", "VEHICLE_10SPEED",
                                                            "VEHICLE_MAMACHARIOT", "VEHICLE_STREETBOARD"};

int32_t ClampToInt32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void SetValueText(KUIElement *element, const std::string &value) {
    if (auto *text = dynamic_cast<GuiText *>(element)) text->SetStringValues(value, "", "");
}

void SpeedAndFun(Datum *record, float &speedRatio, float &funRatio) {
    auto *vehicle = dynamic_cast<DatumVehicle *>(record);
    speedRatio = vehicle ? vehicle->speed / g_maxVehicleSpeed : 0.0f;
    funRatio = vehicle ? vehicle->rating / g_maxVehicleRating : 0.0f;
}

bool FitsApartment(const std::string &id) {
    return std::find(kApartmentVehicles.begin(), kApartmentVehicles.end(), id) != kApartmentVehicles.end();
}

} // namespace

InterfaceCars::InterfaceCars(KUIElement *parentElement) : Interface(parentElement, "bldg_cars", "cars") {
    carCards.clear();
    init();
}

InterfaceCars::~InterfaceCars() {
    carCards.clear();
}

Character *InterfaceCars::Buyer() const {
    return VisitBuyer() ? VisitBuyer() : static_cast<Character *>(player);
}

Datum *InterfaceCars::CurrentCar() const {
    Character *customer = Buyer();
    if (!customer || !database) return nullptr;
    const std::string id = customer->GetVehicle().id;
    return id.empty() ? nullptr : database->GetDatum(id);
}

int32_t InterfaceCars::Price(Datum *record) {
    return record ? ClampToInt32(-int64_t(SaleManager::getSalePrice(record))) : 0;
}

int32_t InterfaceCars::ListPrice(Datum *record) {
    return record ? ClampToInt32(-int64_t(record->money)) : 0;
}

int32_t InterfaceCars::TradeInFor(Datum *record) {
    if (!record) return 0;
    const int64_t price = Price(record);
    const int64_t threeQuarters = int64_t(ListPrice(record)) * 3 / 4;
    const int64_t capped = std::max<int64_t>(std::min(threeQuarters, price), 1);
    return ClampToInt32(std::min(capped, price));
}

int32_t InterfaceCars::GetPaintJobCost() {
    const float tenth = float(Price(CurrentCar())) * 0.1f;
    return std::max(int32_t(tenth), 1);
}

void InterfaceCars::init() {
    carGrid = dynamic_cast<GuiGridArea *>(element("main", "boxCar_gridarea"));
    nextButton = dynamic_cast<GuiButton *>(element("info", "BTN_NEXT"));
    SetChooseCarPrompt();
    const NotificationText tipText("TIP_ITEM_WITH_HAPPY", "");
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));

    auto found = templates.find(kItemCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    Datum *current = CurrentCar();
    if (carGrid && cardTemplate && database) {
        for (Datum *record : database->recordsByType[DATUM_TYPE_VEHICLE]) {
            if (!record) continue;
            auto *card = new GuiItemButton(carGrid, cardTemplate);
            card->SetItem(record->id);
            card->SetClickEvent(new EEventElementString("EVENT_GRIDAREA_BUTTON_CLICKED", card, record->id));
            carGrid->AddItem(card);
            carGrid->UpdateLayout();
            SetShown(card->GetElement("selected"), false);
            carCards.push_back(card);
            const bool isCurrent = record == current;
            if (isCurrent) card->SetItemTexts(Buyer()->GetVehicle());
            const int32_t value = isCurrent ? GetPaintJobCost() : Price(record);
            ShowCardCost(card, isCurrent, value);
            if (tip) {
                NotificationText text = tipText;
                text.bodyId = record->id;
                text.values = {record->GetName(), FormatWithThousandsSeparator(value),
                               std::to_string(record->happiness)};
                tip->AddTooltip(card, text);
            }
        }
        SortGridByCost(carGrid);
    }
    ShowCurrentCar();
    EventHandler::appendMemberCallback("EVENT_GRIDAREA_BUTTON_CLICKED", this, &InterfaceCars::OnCarClicked);
    EventHandler::appendMemberCallback("EVENT_ACCEPT_COLOR_FOR_ITEM", this, &InterfaceCars::OnAcceptColor);
}

void InterfaceCars::ShowCardCost(GuiItemButton *card, bool current, int32_t value) {
    SetValueText(card->GetElement("TXT_COST"), FormatWithThousandsSeparator(value));
    SetShown(card->GetElement("TXT_PAINT"), current);
    SetShown(card->GetElement("TXT_NAME"), !current);
}

void InterfaceCars::SetChooseCarPrompt() {
    if (!nextButton) return;
    nextButton->SetClickEvent(
        new EEventPopup("EVENT_POPUP", "STANDARD", "PLEASE_CHOOSE_CAR_TITLE", "PLEASE_CHOOSE_CAR_BODY", ""));
}

void InterfaceCars::ShowCurrentCar() {
    Datum *current = CurrentCar();
    if (!current) {
        tradeInValue = 0;
        ShowCarInfo(" ", 0, 0.0f, 0.0f, "CAR_NONE", " ");
        return;
    }
    tradeInValue = TradeInFor(current);
    float speedRatio = 0.0f;
    float funRatio = 0.0f;
    SpeedAndFun(current, speedRatio, funRatio);
    ShowCarInfo(current->GetName(), GetPaintJobCost(), speedRatio, funRatio, "CAR_PAINT_JOB_COST",
                current->GetDescription());
    if (nextButton) nextButton->SetClickEvent(new EEvent("EVENT_CAR_COLORIZE"));
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", current->id));
}

void InterfaceCars::ShowCarInfo(const std::string &carName, int32_t value, float speedRatio, float funRatio,
                                const std::string &costKey, const std::string &description) {
    SetValueText(element("info", "TXT_NAME"), carName);
    costLineKey = costKey;
    costLineValue = value;
    if (auto *costLine = dynamic_cast<GuiText *>(element("info", "TXT_COST_LABEL")))
        costLine->SetStringID(costKey, std::vector<std::string>{FormatWithThousandsSeparator(value)});
    if (auto *speed = dynamic_cast<GuiMeter *>(element("info", "MTR_SPEED")))
        speed->SetValue(speedRatio, true, false);
    if (auto *fun = dynamic_cast<GuiMeter *>(element("info", "MTR_FUN")))
        fun->SetValue(funRatio, true, false);
    SetValueText(element("info", "TXT_DESCRIPTION"), description);
}

void InterfaceCars::OnCarClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventElementString *>(event);
    if (!clicked || !database) return;
    const std::string id = clicked->GetString();
    Datum *record = database->GetDatum(id);
    if (!record) {
        DebugPrint(kChannelError, "InterfaceCars: no record for the vehicle '%s'\n", id.c_str());
        return;
    }
    for (GuiItemButton *card : carCards)
        SetShown(card->GetElement("selected"), card->GetItemRecord().id == id);

    Datum *current = CurrentCar();
    const int64_t afterTradeIn = int64_t(Price(record)) - tradeInValue;
    const char *costKey = "CAR_CASH_BACK";
    int32_t cost = ClampToInt32(-afterTradeIn);
    if (tradeInValue == 0) {
        costKey = "CAR_NEW_COST";
        cost = Price(record);
    } else if (record == current) {
        costKey = "CAR_PAINT_JOB_COST";
        cost = GetPaintJobCost();
    } else if (afterTradeIn > 0) {
        costKey = "CAR_TRADE_IN_COST";
        cost = ClampToInt32(afterTradeIn);
    }

    if (player && player->GetHome() == kApartment && !FitsApartment(id)) {
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "POPUP_NO_ROOM_FOR_CAR_TITLE",
                                                    "POPUP_NO_ROOM_FOR_CAR_BODY", ""));
        if (nextButton) nextButton->SetClickEvent(nullptr);
    } else {
        if (nextButton) nextButton->SetClickEvent(new EEvent("EVENT_CAR_COLORIZE"));
        EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", id));
    }
    float speedRatio = 0.0f;
    float funRatio = 0.0f;
    SpeedAndFun(record, speedRatio, funRatio);
    ShowCarInfo(record->GetName(), cost, speedRatio, funRatio, costKey, record->GetDescription());
}

void InterfaceCars::OnAcceptColor(EEvent *event) {
    auto *accepted = dynamic_cast<EEventStringItem *>(event);
    Character *customer = Buyer();
    if (!accepted || !database || !player || !customer) return;
    const Item item = accepted->GetItem();
    Datum *record = database->GetDatum(item.id);
    if (!record) {
        DebugPrint(kChannelError, "InterfaceCars: no record for the vehicle '%s'\n", item.id.c_str());
        return;
    }
    const bool repaint = record == CurrentCar();
    const int64_t cost = repaint ? int64_t(GetPaintJobCost()) : int64_t(Price(record)) - tradeInValue;
    if (float(cost) > player->GetMoney("onhand")) {
        const char *body =
            player->CanAfford(float(-cost)) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY";
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", body, ""));
        return;
    }
    customer->BuyVehicle(false, item);
    player->AdjustMoney("onhand", float(-cost), true);
    if (customer != static_cast<Character *>(player)) player->visitScore += ClampToInt32(std::max<int64_t>(cost, 0));
    if (!repaint) {
        player->AdjustTrait("happiness", float(record->happiness), false);
        player->AdjustTrait("energy", float(record->energy), true);
    }
    ShowCurrentCar();
    RefreshCards();
    if (coinSound) coinSound->playSample();
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
}

void InterfaceCars::RefreshCards() {
    if (!carGrid || !database) return;
    Datum *current = CurrentCar();
    for (KUIElement *item : carGrid->GetItems()) {
        auto *card = dynamic_cast<GuiItemButton *>(item);
        if (!card) continue;
        Datum *record = database->GetDatum(card->GetItemRecord().id);
        const bool isCurrent = current && record == current;
        if (isCurrent) card->SetItemTexts(Buyer()->GetVehicle());
        ShowCardCost(card, isCurrent, isCurrent ? GetPaintJobCost() : Price(record));
    }
}
