// The city world: the player, the city's people and the thirteen city
// managers, built together from a saved game (or for a new game), advanced
// one day at a time and torn down together. One CityState owns the player
// and the managers; the global pointers callers use (g_player,
// g_alertManager, ...) point into it while it exists. While no world exists
// those pointers are null and g_cityManagers is empty. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

class AlertManager;
class BankManager;
class BuildingManager;
class HospitalManager;
class MayorManager;
class OrvantaManager;
class PawnManager;
class Player;
class PrisonManager;
class ResearchManager;
class SaleManager;
class SportsManager;
class TravelManager;
class TrophyManager;
class XMLData;

// What one game's city is made of: the player, then the managers in the
// order they are built, which is also the order their daily steps run and
// the order they are deleted in. CreateCityWorld makes it and
// DestroyCityWorld deletes it; nothing else owns these objects. The city's
// people stay with NPC (NPC::CreateAll, NPC::DeleteAll), and the day lives
// outside because it outlives the world.
struct CityState {
    CityState();
    ~CityState();
    CityState(const CityState &) = delete;
    CityState &operator=(const CityState &) = delete;

    std::unique_ptr<Player> player;
    std::unique_ptr<AlertManager> alertManager;
    std::unique_ptr<BankManager> bankManager;
    std::unique_ptr<BuildingManager> buildingManager;
    std::unique_ptr<HospitalManager> hospitalManager;
    std::unique_ptr<MayorManager> mayorManager;
    std::unique_ptr<PawnManager> pawnManager;
    std::unique_ptr<PrisonManager> prisonManager;
    std::unique_ptr<ResearchManager> researchManager;
    std::unique_ptr<SportsManager> sportsManager;
    std::unique_ptr<TravelManager> travelManager;
    std::unique_ptr<TrophyManager> trophyManager;
    std::unique_ptr<SaleManager> saleManager;
    std::unique_ptr<OrvantaManager> orvantaManager;
};

// The state of the world that exists, else null.
CityState *GetCityState();

// The current day number: 0 at the start of a build, then the saved day the
// player's element holds; raised by AdvanceDay; kept by DestroyCityWorld.
extern int32_t g_currentDay;

// Builds the world from the saved-game root (null for a new game). Call it
// only while no world exists. Each manager is given its "manager" element
// found by type; one that is missing starts fresh.
void CreateCityWorld(XMLData *root);
// Deletes the player, the NPCs and the managers in table order and clears
// their pointers, then the state; safe when some or all of them are already
// gone. A player or manager that a caller put in a global pointer by hand,
// outside any world (tests do), is deleted the same way.
void DestroyCityWorld();
// Raises the day, runs every manager's daily step in construction order,
// then every character's, then on day 75 the warning that the game ends in
// 25 days.
void AdvanceDay();
