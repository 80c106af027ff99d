#include "game/ui/panels/InterfaceHome.h"

#include <vector>

#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/GuiItem.h"

namespace {

void ShowElement(KUIElement *element, bool on) {
    if (element) element->setVisible(on, false);
}

} // namespace

InterfaceHome::InterfaceHome(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "home") {
    Refresh();
    EventHandler::appendMemberCallback("EVENT_RELAXED", this, &InterfaceHome::OnRelaxed);
}

InterfaceHome::~InterfaceHome() = default;

void InterfaceHome::SetIcon(const char *buttonName, const char *iconId) {
    auto *button = dynamic_cast<GuiButton *>(element("main", buttonName));
    auto *icon = button ? dynamic_cast<GuiItem *>(button->GetElement("ITEM_ICON")) : nullptr;
    if (icon) icon->SetItemSprite(iconId);
}

void InterfaceHome::Refresh() {
    if (!player) return;
    KUIElement *switchButton = element("main", "BTN_SWITCH");
    if (buildingId == "bldg_apartment") {
        ShowElement(switchButton, false);
    } else {
        SetIcon("BTN_SWITCH", "ICON_HOME_SWITCH");
        ShowElement(switchButton, true);
        auto *button = dynamic_cast<GuiButton *>(switchButton);
        auto *label = button ? dynamic_cast<GuiText *>(button->GetElement("label")) : nullptr;
        if (label) label->SetStringID(player->renting ? "SWITCH_TO_OWNING" : "SWITCH_TO_RENTING");
    }

    ShowElement(element("main", "happyFace"), false);
    auto *meter = dynamic_cast<GuiMeter *>(element("main", "MTR_SICKNESS"));
    sicknessShown = player->IsSick();
    ShowElement(element("main", "sickFace"), sicknessShown);
    ShowElement(meter, sicknessShown);
    // The meter's label goes with the meter: alone it names nothing.
    ShowElement(element("main", "TXT_SICKNESS"), sicknessShown);
    if (sicknessShown && meter)
        meter->SetValue(static_cast<float>(player->sickness) / kFullSickness, true, false);

    const bool improvable = player->CanUpgradeHome(buildingId) == Player::Gate::Open;
    if (improvable) SetIcon("BTN_IMPROVE", "ICON_HOME_IMPROVEMENT");
    ShowElement(element("main", "BTN_IMPROVE"), improvable);

    SetIcon("BTN_DECORATE", "ICON_HOME_DECORATE");
    PackTopRow();
    SetIcon("BTN_RELAX", "ICON_HOME_RELAX");
    SetIcon("BTN_CLOTHES", "ICON_HOME_WARDROBE");
    SetIcon("BTN_SLEEP", "ICON_HOME_SLEEP");
    SetTooltips();
}

void InterfaceHome::PackTopRow() {
    static constexpr const char *kTopRow[] = {"BTN_SWITCH", "BTN_IMPROVE", "BTN_DECORATE"};
    // The places are the layout's, read before any button has moved.
    if (topRowPlaces.empty())
        for (const char *buttonName : kTopRow)
            if (KUIElement *button = element("main", buttonName)) topRowPlaces.push_back(button->getX());
    size_t place = 0;
    for (const char *buttonName : kTopRow) {
        KUIElement *button = element("main", buttonName);
        if (!button || !button->visible || place >= topRowPlaces.size()) continue;
        button->setPosition(topRowPlaces[place++], button->getY());
    }
}

void InterfaceHome::SetTooltips() {
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_HOME"));
    if (!tip) return;
    NotificationText text("TIP_HOME", "");
    Datum *relax = database ? database->GetDatum("RELAX_AT_HOME") : nullptr;
    // Relaxing costs energy: the record holds it as a negative change.
    const int32_t energyCost = relax ? -relax->energy : 0;
    if (auto *button = dynamic_cast<GuiButton *>(element("main", "BTN_RELAX"))) {
        text.values.clear();
        text.values.push_back(FontSystem::GetString("TIP_RELAX_BUTTON"));
        text.values.push_back(
            FontSystem::GetString("TIP_RELAX_BUTTON_DESC",
                                  {TessalyExtensions::FormatNumber(energyCost, false),
                                   TessalyExtensions::FormatNumber(player->GetExpectedRelaxBonus(), false)}));
        tip->AddTooltip(button, text);
    }
    if (auto *button = dynamic_cast<GuiButton *>(element("main", "BTN_SLEEP"))) {
        text.values.clear();
        text.values.push_back(FontSystem::GetString("TIP_SLEEP_BUTTON"));
        text.values.push_back(FontSystem::GetString("TIP_SLEEP_BUTTON_DESC", std::vector<std::string>{"50"}));
        tip->AddTooltip(button, text);
    }
}

void InterfaceHome::OnRelaxed(EEvent *) {
    if (!sicknessShown || !player) return;
    const float level = static_cast<float>(player->sickness) / kFullSickness;
    if (auto *meter = dynamic_cast<GuiMeter *>(element("main", "MTR_SICKNESS")))
        meter->SetValue(level, true, false);
    if (level > 0.0f) return;
    ShowElement(element("main", "sickFace"), false);
    ShowElement(element("main", "happyFace"), true);
    sicknessShown = false;
}
