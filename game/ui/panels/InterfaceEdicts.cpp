#include "game/ui/panels/InterfaceEdicts.h"


#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Edict.h"
#include "game/sim/city/MayorManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/panels/PanelOwner.h"

namespace {

void ShowMarker(GuiButton *button, bool on) {
    if (!button) return;
    if (KUIElement *marker = button->GetElement("SPR_SELECTED")) marker->setVisible(on, false);
}

} // namespace

InterfaceEdicts::InterfaceEdicts(KUIElement *parentElement)
    : Interface(parentElement, "bldg_cityhall", "edicts") {
    currentEdictId.clear();
    Init();
}

InterfaceEdicts::~InterfaceEdicts() = default;

void InterfaceEdicts::Init() {
    selectedIndex = 0;
    currentEdictId = g_mayorManager ? g_mayorManager->getCurrentEdictID() : std::string();
    if (g_mayorManager) {
        int32_t index = 0;
        for (const std::string &id : g_mayorManager->availEdicts)
            SetupEdictButton(index++, id);
    }
    if (player && player->settingEdicts && g_menuBar) g_menuBar->SetButtonsEnabled(false);
    EventHandler::appendMemberCallback("EVENT_EDICT_SELECTED", this, &InterfaceEdicts::OnEdictSelected);
}

GuiButton *InterfaceEdicts::EdictButton(int32_t index) {
    return dynamic_cast<GuiButton *>(element("main", "BTN_EDICT" + std::to_string(index)));
}

std::string InterfaceEdicts::DistrictList(const std::string &edictId, bool approving) {
    std::string list;
    if (g_mayorManager) {
        const Edict edict = g_mayorManager->getEdict(edictId);
        for (const auto &[buildingId, effect] : edict.popularity) {
            if ((effect >= 0) != approving) continue;
            std::string label;
            if (buildingId == "ALL") {
                label = FontSystem::GetString("EDICT_ALL");
            } else if (auto *building =
                           dynamic_cast<DatumBuilding *>(g_database ? g_database->GetDatum(buildingId) : nullptr)) {
                label = building->note;
            }
            if (!list.empty()) list += ", ";
            list += label;
        }
    }
    return list.empty() ? FontSystem::GetString("EDICT_NONE") : list;
}

void InterfaceEdicts::SetupEdictButton(int32_t index, const std::string &edictId) {
    GuiButton *button = EdictButton(index);
    if (!button) return;
    const Edict edict = g_mayorManager ? g_mayorManager->getEdict(edictId) : Edict();
    button->SetStringID("TXT_NAME", edict.nameID);
    button->SetStringValues("TXT_APPROVE", DistrictList(edictId, true), "", "");
    button->SetStringValues("TXT_DISAPPROVE", DistrictList(edictId, false), "", "");
    button->SetClickEvent(new EEventIntString("EVENT_EDICT_SELECTED", index, edictId));
    if (edictId == currentEdictId) {
        selectedIndex = index;
    } else {
        ShowMarker(button, false);
    }
}

void InterfaceEdicts::OnEdictSelected(EEvent *event) {
    auto *picked = dynamic_cast<EEventIntString *>(event);
    if (!picked) return;
    const std::string id = picked->GetString();
    if (id != currentEdictId) {
        ShowMarker(EdictButton(selectedIndex), false);
        ShowMarker(EdictButton(picked->GetInt()), true);
        selectedIndex = picked->GetInt();
        currentEdictId = id;
        if (g_mayorManager) g_mayorManager->setCurrentEdict(id);
    }
    if (!player || !player->settingEdicts) return;
    player->settingEdicts = false;
    // A panel shown on its own has no screen whose tabs it could rebuild.
    if (owner) owner->RefreshTabs();
    if (g_menuBar) g_menuBar->SetButtonsEnabled(true);
    EventHandler::TriggerEvents(new EEvent("EVENT_MAYOR"));
}
