// The city world: the player, the city's people and the thirteen city
// managers, built together from a saved game (or for a new game), advanced
// one day at a time and torn down together. One CityState holds the player
// and the managers; the global pointers callers use (g_player,
// g_alertManager, ...) point into it while a world exists. The people
// (g_npcs), the day (g_currentDay) and the criminality total
// (g_totalCriminality) are the characters' own, which the world fills and
// empties. While no world exists those pointers are null, g_npcs and
// g_cityManagers are empty. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/sim/characters/CityServices.h"

class AlertManager;
class BankManager;
class BuildingManager;
class HospitalManager;
class MayorManager;
class NPC;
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
// the order they are deleted in. There is one for the process, which lives
// as long as it: CreateCityWorld fills it and DestroyCityWorld empties it;
// nothing else owns these objects. The people are made and deleted by
// NPC::CreateAll and NPC::DeleteAll (which the world calls); the day
// outlives the world until the next one is built.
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

// g_currentDay (CityServices.h): 0 at the start of a build, then the saved
// day the player's element holds; raised by AdvanceDay; kept by
// DestroyCityWorld.

// The days of a game: the advance into day index kGameDays ends it.
constexpr int32_t kGameDays = 100;
// The number the player is shown for a day index: the city counts from 0,
// the player from 1, and the index that ends the game is still the last day.
int32_t DayNumber(int32_t dayIndex);

// Builds the world from the saved-game root (null for a new game). Call it
// only while no world exists. Each manager is given its "manager" element
// found by type; one that is missing starts fresh.
void CreateCityWorld(XMLData *root);
// When the player's game has ended after its last day: a new game in its
// place (a new world, the tutorial's progress cleared) and saved, so that
// the ended one, whose score the high-score table keeps, is not played on.
// False, and nothing done, while the game runs.
bool StartNewGameAfterEnd();
// Deletes the player, the NPCs and the managers in table order and clears
// their pointers, then the state; safe when some or all of them are already
// gone. A player or manager that a caller put in a global pointer by hand,
// outside any world (tests do), is deleted the same way.
void DestroyCityWorld();
// Raises the day, runs every manager's daily step in construction order,
// then every character's, then on day 75 the warning that the game ends in
// 25 days.
void AdvanceDay();
