#include "game/sim/city/OfferedActivities.h"

#include <string>

#include "game/framework/Database.h"
#include "game/framework/TessalyExtensions.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/SportsManager.h"

std::vector<Datum *> OfferedActivities() {
    std::vector<Datum *> offered;
    if (!g_database) return offered;
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_ACTIVITY]) {
        if (!record) continue;
        auto *building = dynamic_cast<DatumBuilding *>(record);
        const std::string place =
            TessalyExtensions::ToLower(building ? building->GetWaypointName() : record->GetID());
        if (g_buildingManager && g_buildingManager->isLocked(place)) continue;
        if (g_player && g_player->hasEaten && (place == "bldg_diner" || place == "bldg_restaurant")) continue;
        if (g_sportsManager && g_sportsManager->gamePlayedToday && place == "bldg_stadium") continue;
        offered.push_back(record);
    }
    return offered;
}
