// ViewBuilding: the building screens. For now the factory's rules around
// a visit and the visit score that purchases and activities of a companion
// add to while a building screen is open; the views work builds the
// screens themselves, and the map screen reads and clears the score when
// the visit ends.
#pragma once

#include <cstdint>
#include <string>

class Character;

class ViewBuilding {
public:
    // Opens a visit of the building: places every NPC but the companion
    // (null for a visit alone) in its building, starts the visit score at
    // 0 and lets the player catch the flu. The screen of the id comes with
    // the building views.
    static void CreateForBuilding(Character *companion, const std::string &buildingID);
};

extern int32_t visitScore;
// Who the purchases of the open building screen go to: the companion who
// came in with the player, else the player; null while no screen is open.
// The building screens set and clear it.
extern Character *buyer;
