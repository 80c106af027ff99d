// The map buildings' tooltips: a building raises "EVENT_MOUSEOVER_BUILDING"
// with its record id when the pointer rests on it, and the map answers with
// the tip at the building's "TIP_" anchor: the name, the description and the
// energy the walk there costs.
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/screens/city/ViewMap.h"

namespace {

GuiTip *AsTip(KUIElement *element) {
    return element && element->hasClassTag("GuiTip") ? static_cast<GuiTip *>(element) : nullptr;
}

} // namespace

void ViewMap::AttachBuildingTip(const std::string &buildingID) {
    KUIElement *element = GetElement(TessalyExtensions::ToLower(buildingID));
    if (!element || !element->hasClassTag("GuiBuilding")) return;
    auto *building = static_cast<GuiBuilding *>(element);
    building->SetRolloverEvent(new EEventString("EVENT_MOUSEOVER_BUILDING", buildingID));
    building->SetRolloutEvent(
        new EEventTip("EVENT_TOOLTIP_HIDE", AsTip(GetElement("TIP_" + buildingID)), NotificationText("", "")));
}

void ViewMap::OnMouseOverBuilding(EEvent *event) {
    auto *named = dynamic_cast<EEventString *>(event);
    if (!named || !g_database) return;
    const std::string buildingID = named->GetString();
    auto *record = dynamic_cast<DatumBuilding *>(g_database->GetDatum(buildingID));
    // Buildings reached through another building's waypoint show no tip.
    if (!record || record->GetWaypointName() != buildingID) return;

    const int32_t energy = player ? player->GetTravelEnergy(buildingID) : 0;
    NotificationText text(energy >= 1 ? "TIP_BUILDING" : "TIP_BUILDING_NO_DISTANCE", buildingID);
    text.values = {record->GetName(), "", record->GetDescription()};
    // The way's cost beside the energy the player has left, in the meter's
    // own units.
    if (energy >= 1) {
        TessalyExtensions::AddValueInt(energy, text.values);
        TessalyExtensions::AddValueInt(TessalyExtensions::TruncateToInt32(player->GetTrait("energy")), text.values);
    }
    EventHandler::TriggerEvents(new EEventTip("EVENT_TOOLTIP_SHOW", AsTip(GetElement("TIP_" + buildingID)), text));
}

void ViewMap::OnKnobelPrize(EEvent *event) {
    auto *won = dynamic_cast<EEventCharacter *>(event);
    if (won && g_player && won->character == g_player) AttachBuildingTip("BLDG_UNIVERSITY");
}
