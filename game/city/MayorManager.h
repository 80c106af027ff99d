// MayorManager: the city's politics: the mayor, the leader of each district
// and every person's popularity in each district. For now the city-manager
// frame (element with its type "mayor", empty daily step), the districts and
// the popularity tables that the characters campaign in, and the opening of
// the mayoral interface that the quest manager asks for; its own rules
// complete the first mayor, the leaders' updates, the elections, the edicts
// and the saved state.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/city/ICityManager.h"

class Character;
class XMLData;

class MayorManager : public ICityManager {
public:
    explicit MayorManager(XMLData *element = nullptr);
    ~MayorManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;

    // True for the six shops of the mall, written exactly in lower case.
    static bool isMallShop(const std::string &buildingID);
    // "bldg_mall" for a mall shop, else the id in lower case.
    static std::string getDistrictOfBuilding(const std::string &buildingID);

    // The lookups below map the building to its district first and enter
    // what they do not find: an empty leader, an empty table, a 0.
    std::string getDistrictLeader(const std::string &buildingID);
    std::map<std::string, int32_t> &getDistrictPopularity(const std::string &buildingID);
    int32_t getPopularity(const std::string &personID, const std::string &buildingID);
    // Adds the amount, held to the int32 range.
    void adjustPopularity(const std::string &personID, const std::string &buildingID, int32_t amount);

    // Opens the mayoral interface: "EVENT_MAYORAL_INTERFACE_UNLOCKED" the
    // first time only.
    void setFirstElectionOccurred();

    bool firstElectionOccurred = false;
    // 9 on an election day.
    int32_t daysUntilElection = 8;
    // One of the registered characters; not owned. None until chosen.
    Character *mayor = nullptr;
    // District id to the id of the person who leads it.
    std::map<std::string, std::string> leaders;
    // District id to (person id to popularity).
    std::map<std::string, std::map<std::string, int32_t>> popularity;
};

// The city's mayor manager; null while no city exists.
extern MayorManager *g_mayorManager;
