// MayorManager: the city's politics: the mayor, the leader of each district,
// every person's popularity in each district, the elections every ten days
// and the edicts (the mayor's policies) with the one in force.
//
// A district is named by a building id: the six mall shops share
// "bldg_mall", any other building is its own district (its id in lower
// case). The standalone buildings are the building records without a
// waypoint; they seed the leaders, get their leaders recomputed each day and
// make up "ALL" in an edict.
//
//   MayorManager.cpp          districts, popularity, leaders, the day, saving
//   MayorManagerPolitics.cpp  the edict table, the election, the new-mayor
//                             announcement, the edicts on offer
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/sim/city/Edict.h"
#include "game/sim/city/ICityManager.h"

class Character;
class EEvent;
class XMLData;

class MayorManager : public ICityManager {
public:
    // Reads the edict table, chooses the first mayor among the NPCs, hands
    // every standalone district to the mayor, then loads the saved element
    // when one is given, and listens for "EVENT_NEW_MAYOR".
    explicit MayorManager(XMLData *element = nullptr);
    // Stops the new-mayor timer and the subscription.
    ~MayorManager() override;

    // The saved values replace the new game's; a mayorID that names nobody
    // keeps the mayor chosen at creation. A null element changes nothing.
    void load(XMLData *element);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("firstElectionOccurred", self.firstElectionOccurred);
        io.Value("daysUntilElection", self.daysUntilElection);
        // The mayor by id; an id that names no one keeps the mayor there is.
        std::string mayorID = Io::kWriting ? self.getMayorID() : std::string();
        io.Value("mayorID", mayorID);
        if constexpr (!Io::kWriting) self.setMayorByID(mayorID);
        io.Value("currentEdictID", self.currentEdictID);
        io.Child("leaders", [&](auto &list) { list.Map(self.leaders); });
        io.Child("popularity", [&](auto &tables) {
            tables.Entries("district", "name", self.popularity, [](auto &district, auto &table) { district.Map(table); });
        });
        io.Child("availEdicts", [&](auto &list) { list.List(self.availEdicts); });
    }
    // Recomputes the leaders (not on an election day), pays a player-mayor
    // and applies the edict in force, then counts down, holding the
    // election when the countdown reaches 9.
    void advanceDay() override;

    // [SECTION] Districts, popularity and leaders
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
    // The district's leader by popularity: the current leader keeps a tie,
    // a challenger needs strictly more, and among equal challengers the
    // first id wins. Stores and enters nothing.
    std::string updateDistrictLeader(const std::string &buildingID);
    // Stores the leader of every standalone district; a district nobody
    // leads goes to the mayor.
    void updateBuildingLeaders();

    // [SECTION] Elections and edicts
    // The winner's id: every district but the mall shops votes for its
    // leader by popularity (stored as its new leader; a district won by the
    // player adds 1000 to the player's score); the mayor keeps a tie, and
    // among equal challengers the first id wins.
    std::string countVotes();
    // A copy of the row; an id not in the table gives an empty edict and is
    // not entered.
    Edict getEdict(const std::string &edictID) const;
    std::string getCurrentEdictID() const { return currentEdictID; }
    // Makes the edict current and posts "NOTIFY_MAYOR_EDICT".
    void setCurrentEdict(const std::string &edictID);
    // The fixed edicts in id order, then others drawn at random, up to 8 in
    // all; the first becomes current. A table without rows changes nothing
    // but the (empty) offer.
    void refreshAvailableEdicts();
    // The first time only, raises "EVENT_MAYORAL_INTERFACE_UNLOCKED"; sets
    // the flag.
    void setFirstElectionOccurred();
    // The new-mayor timer's end: shows the popup "JUST_ELECTED".
    void onNewMayor(EEvent *event);
    // Developer tools (standard output): the edicts on offer, the current
    // one marked; and making a character mayor at once.
    void printAvailableEdicts() const;
    void overrideMayor(Character *character);

    // The mayor's id; "" while there is no mayor.
    std::string getMayorID() const;
    // True only when there is a player and it is the mayor.
    bool isPlayerMayor() const;

    bool firstElectionOccurred = false;
    // 9 on an election day.
    int32_t daysUntilElection = 8;
    // One of the registered characters; not owned. Null only in a city
    // without NPCs.
    Character *mayor = nullptr;
    // The screens' wait before the new-mayor popup (ScreenListener::RaiseAfter),
    // 0 when none runs.
    uint32_t newMayorWait = 0;
    // District id to the id of the person who leads it.
    std::map<std::string, std::string> leaders;
    // District id to (person id to popularity).
    std::map<std::string, std::map<std::string, int32_t>> popularity;
    // Edict id to its row; read from the data, never saved.
    std::map<std::string, Edict> edicts;
    // The edicts the mayor may choose from.
    std::vector<std::string> availEdicts;
    std::string currentEdictID;

private:
    // A saved mayor id that names nobody leaves the mayor as it is.
    void setMayorByID(const std::string &mayorID);
    // updateDistrictLeader for a district id as it stands.
    std::string leaderOfDistrict(const std::string &district) const;
    void readEdicts();
    void chooseFirstMayor();
    // Counts the votes, makes the winner mayor and announces it.
    void holdElection();
};

// The city's mayor manager; null while no city exists.
extern MayorManager *g_mayorManager;
