// The map buildings' tooltips: a building raises "EVENT_MOUSEOVER_BUILDING"
// with its record id when the pointer rests on it, and the map answers with
// the tip at the building's "TIP_" anchor: the name, the description and the
// energy the walk there costs, or for a locked building what opens it. A
// click that sends the player there hides the tip.
#include <string>

#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiBuilding.h"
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

    // A locked building's tip says so, and what opens it, in place of the
    // walk's cost.
    // Shown locked and locked in the city: a building the city has opened
    // opens at the click even before the map shows it.
    KUIElement *shown = GetElement(TessalyExtensions::ToLower(buildingID));
    const bool lockedOnMap = shown && shown->hasClassTag("GuiBuilding") && static_cast<GuiBuilding *>(shown)->IsLocked();
    if (lockedOnMap && g_buildingManager && g_buildingManager->isLocked(buildingID)) {
        int32_t challengesLeft = 0;
        const char *reason = "TIP_LOCKED_LATER";
        switch (GuiBuilding::OpenedBy(*record, challengesLeft)) {
        case GuiBuilding::LockReason::kFirstChallengeStart: reason = "TIP_LOCKED_FIRST_CHALLENGE_START"; break;
        case GuiBuilding::LockReason::kFirstJob: reason = "TIP_LOCKED_FIRST_JOB"; break;
        case GuiBuilding::LockReason::kChallenges:
            // A building its challenges opened that is still locked (the
            // mall waits for its first shop) has no count to tell.
            if (challengesLeft >= 1) reason = "TIP_LOCKED_CHALLENGES";
            break;
        }
        NotificationText text("TIP_BUILDING_LOCKED", buildingID);
        text.values = {record->GetName(), "", record->GetDescription(),
                       FontSystem::GetString(reason, {std::to_string(challengesLeft)})};
        EventHandler::TriggerEvents(new EEventTip("EVENT_TOOLTIP_SHOW", AsTip(GetElement("TIP_" + buildingID)), text));
        return;
    }

    const int32_t energy = player ? player->GetTravelEnergy(buildingID) : 0;
    // A walk the energy left will not cover ends the day on the way; the
    // tip says so before the click. The way home needs no word: the day
    // ends there anyway.
    const bool endsTheDay = energy >= 1 && player->WalkEndsTheDay(buildingID) &&
                            TessalyExtensions::ToLower(buildingID) != TessalyExtensions::ToLower(player->GetHome());
    NotificationText text(energy < 1       ? "TIP_BUILDING_NO_DISTANCE"
                          : endsTheDay ? "TIP_BUILDING_TOO_FAR"
                                       : "TIP_BUILDING",
                          buildingID);
    text.values = {record->GetName(), "", record->GetDescription()};
    // The way's cost beside the energy the player has left, in the meter's
    // own units.
    if (energy >= 1) {
        TessalyExtensions::AddValueInt(energy, text.values);
        TessalyExtensions::AddValueInt(TessalyExtensions::TruncateToInt32(player->GetTrait("energy")), text.values);
    }
    EventHandler::TriggerEvents(new EEventTip("EVENT_TOOLTIP_SHOW", AsTip(GetElement("TIP_" + buildingID)), text));
}

void ViewMap::OnBuildingClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventGuiBuilding *>(event);
    if (!clicked || !clicked->building) return;
    GuiTip *tip = AsTip(GetElement("TIP_" + TessalyExtensions::ToUpper(clicked->building->GetBuildingID())));
    if (tip && GuiTip::s_shownTip == tip)
        EventHandler::TriggerEvents(new EEventTip("EVENT_TOOLTIP_HIDE", tip, NotificationText("", "")));
}

void ViewMap::OnKnobelPrize(EEvent *event) {
    auto *won = dynamic_cast<EEventCharacter *>(event);
    if (won && g_player && won->character == g_player) AttachBuildingTip("BLDG_UNIVERSITY");
}
