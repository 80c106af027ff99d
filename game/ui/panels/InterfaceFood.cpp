#include "game/ui/panels/InterfaceFood.h"

#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/PanelOwner.h"
#include "game/ui/panels/ShopCards.h"

namespace {

constexpr const char *kInfo = "food_info";
// Where the tutorial's ring stands along the eat button: round its end,
// its middle on the button whatever its pulse.
constexpr float kEatRingAlong = 0.85f;

void SetFirstValue(KUIElement *element, const std::string &value) {
    if (auto *text = dynamic_cast<GuiText *>(element)) text->SetStringValues(value, "", "");
}

std::string SalePriceText(Datum *record) {
    return std::to_string(-int64_t(SaleManager::getSalePrice(record)));
}

} // namespace

InterfaceFood::InterfaceFood(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "food") {
    init();
}

InterfaceFood::~InterfaceFood() {
    foodButtons.clear();
}

void InterfaceFood::init() {
    selectedFood = nullptr;
    infoShown = false;
    auto *grid = dynamic_cast<GuiGridArea *>(element("main", "boxfood_gridarea"));
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    NotificationText tipText("TIP_ITEM_WITH_HAPPY", "");

    const int32_t menu = buildingId == "bldg_restaurant" ? DATUM_TYPE_MENU2 : DATUM_TYPE_MENU1;
    auto found = templates.find(kItemCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    if (grid && cardTemplate && database) {
        for (Datum *record : database->recordsByType[menu]) {
            if (!record) continue;
            auto *card = new GuiItemButton(grid, cardTemplate);
            card->iconSize = kDishPictureSize;
            card->SetItem(record->id);
            card->SetClickEvent(new EEventDatum("EVENT_GRIDAREA_BUTTON_CLICKED", record));
            card->setSize(float(kCardWidth), float(kCardHeight));
            grid->AddItem(card);
            grid->UpdateLayout();
            SetShown(card->GetElement("selected"), false);
            if (tip) {
                tipText.bodyId = record->id;
                tipText.values = {record->GetName(), SalePriceText(record), std::to_string(record->happiness)};
                tip->AddTooltip(card, tipText);
            }
            foodButtons.push_back(card);
        }
    }
    if (grid) SortGridByCost(grid);
    animateContainer(kInfo, "ANIM_INFO_START");

    EventHandler::appendMemberCallback("EVENT_GRIDAREA_BUTTON_CLICKED", this, &InterfaceFood::OnItemClicked);
    EventHandler::appendMemberCallback("EVENT_EAT_THIS_FOOD", this, &InterfaceFood::OnEat);
    EventHandler::appendMemberCallback("EVENT_INTERFACE_HIDE", this, &InterfaceFood::OnInterfaceHide);
    EventHandler::appendMemberCallback("EVENT_INTERFACE_CHANGE", this, &InterfaceFood::OnInterfaceChange);
}

void InterfaceFood::BringInfoIn() {
    animateContainer(kInfo, "ANIM_INFO_ARRIVES");
    animateContainer("main", "ANIM_MAIN_ARRIVES");
}

void InterfaceFood::OnItemClicked(EEvent *event) {
    // Other panels' cards carry their item in other event kinds.
    auto *clicked = dynamic_cast<EEventDatum *>(event);
    if (!clicked || !clicked->datum) return;
    if (player && player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    SetShown(container(kInfo), true);
    if (!infoShown) BringInfoIn();
    infoShown = true;
    SelectFood(clicked->datum);
}

void InterfaceFood::SelectFood(Datum *record) {
    if (!record) return;
    selectedFood = record;
    for (GuiItemButton *card : foodButtons)
        SetShown(card->GetElement("selected"), card->GetItemRecord().id == record->id);
    if (!infoShown) {
        infoShown = true;
        BringInfoIn();
    }
    SetFirstValue(element(kInfo, "TXT_NAME"), record->GetName());
    SetFirstValue(element(kInfo, "TXT_HAPPY"), std::to_string(record->happiness));
    SetFirstValue(element(kInfo, "TXT_DESCRIPTION"), record->GetDescription());
    SetFirstValue(element(kInfo, "TXT_COST"), SalePriceText(record));
    if (auto *icon = dynamic_cast<GuiItem *>(element(kInfo, "ITEM_ICON"))) icon->SetItemSprite(record->id);

    // The ring goes round the eat button's end, clear of its word and of
    // the tip below it, where the sliding info comes to rest.
    if (ScreenStack::IsTutorialPopupShown())
        ScreenStack::RingTutorialArrow("EAT_BUTTON", element(kInfo, "BTN_EAT"), this, kEatRingAlong);
}

void InterfaceFood::OnEat(EEvent *) {
    if (!selectedFood || !player) return;
    if (player->Eat(selectedFood) && VisitBuyer() && VisitBuyer() != player) {
        // The companion's meal is the visit's joy whether or not it could
        // pay for it.
        VisitBuyer()->Eat(selectedFood);
        player->visitScore += selectedFood->happiness;
    }
    ScreenStack::HideTutorialArrow();
    if (owner && owner->IsTopView()) owner->EnableTabs();
}

void InterfaceFood::OnInterfaceHide(EEvent *event) {
    if (IsOwnHide(event)) SetShown(container(kInfo), false);
}

void InterfaceFood::OnInterfaceChange(EEvent *event) {
    auto *change = dynamic_cast<EEventString *>(event);
    if (!change || change->GetString() != "food" || !selectedFood) return;
    SetShown(container(kInfo), true);
    BringInfoIn();
    infoShown = true;
}

void InterfaceFood::update() {
    auto *eat = dynamic_cast<GuiButton *>(element(kInfo, "BTN_EAT"));
    if (!eat || !player) return;
    SetShown(eat->GetElement("eat_txt"), !player->hasEaten);
    SetShown(eat->GetElement("not_hungry_txt"), player->hasEaten);
}

void InterfaceFood::ActivateTutorialButtons() {
    GuiButton::SetAllActive(false);
    if (auto *eat = dynamic_cast<GuiButton *>(element(kInfo, "BTN_EAT"))) eat->SetActive(true);
    for (GuiItemButton *card : foodButtons)
        card->SetActive(true);
    if (g_sidebar) g_sidebar->EnableControls();
}
