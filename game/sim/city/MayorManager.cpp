#include "game/sim/city/MayorManager.h"

#include <vector>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Notification.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

MayorManager *g_mayorManager = nullptr;

namespace {

// The mayor's daily pay before the edict's bonus.
constexpr int32_t kMayorPay = 30;
// The countdown's value on an election day.
constexpr int32_t kElectionDay = 9;

// The building records without a waypoint, in the table's order.
std::vector<Datum *> StandaloneBuildings() {
    std::vector<Datum *> buildings;
    if (!g_database) return buildings;
    auto found = g_database->recordsByType.find(DATUM_TYPE_BUILDING);
    if (found == g_database->recordsByType.end()) return buildings;
    for (Datum *record : found->second) {
        auto *building = dynamic_cast<DatumBuilding *>(record);
        if (building && building->waypoint.empty()) buildings.push_back(building);
    }
    return buildings;
}

} // namespace

MayorManager::MayorManager(XMLData *element) {
    readEdicts();
    chooseFirstMayor();
    const std::string mayorID = getMayorID();
    for (Datum *building : StandaloneBuildings())
        leaders[getDistrictOfBuilding(building->id)] = mayorID;
    load(element);
    EventHandler::appendMemberCallback("EVENT_NEW_MAYOR", this, &MayorManager::onNewMayor);
}

MayorManager::~MayorManager() {
    // Shut-down may have ended the wait already; the screens ignore a wait
    // that has ended.
    ScreenListener::CancelRaise(newMayorWait);
    newMayorWait = 0;
    EventHandler::RemoveEventsRelatedTo(this);
}

void MayorManager::chooseFirstMayor() {
    mayor = nullptr;
    if (g_npcs.empty()) return;
    int32_t best = 0;
    std::vector<NPC *> candidates;
    for (const auto &[npcID, npc] : g_npcs) {
        const int32_t value = npc->GetMayorality();
        if (value > best) {
            best = value;
            candidates.clear();
            candidates.push_back(npc);
        } else if (value == best) {
            candidates.push_back(npc);
        }
    }
    if (candidates.empty()) {
        mayor = g_npcs.begin()->second;
        return;
    }
    const auto draw = static_cast<size_t>(TessalyExtensions::Rand());
    mayor = candidates[draw % candidates.size()];
}

std::string MayorManager::getMayorID() const {
    return mayor ? mayor->GetID() : std::string();
}

bool MayorManager::isPlayerMayor() const {
    return mayor && g_player && mayor == g_player;
}

// [SECTION] Saved state

void MayorManager::load(XMLData *element) {
    ReadSavedFields(element, *this);
}

void MayorManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "mayor"), *this);
}

void MayorManager::setMayorByID(const std::string &mayorID) {
    if (Character *saved = mayorID.empty() ? nullptr : Character::Find(mayorID)) mayor = saved;
}

// [SECTION] The day

void MayorManager::advanceDay() {
    const int32_t oldCountdown = daysUntilElection;
    if (oldCountdown != 0) updateBuildingLeaders();

    if (isPlayerMayor()) {
        const Edict edict = getEdict(currentEdictID);
        const int32_t amount = TessalyExtensions::ClampToInt32(static_cast<int64_t>(edict.bonus) + kMayorPay);
        g_player->AdjustMoney("onhand", static_cast<float>(amount), true);
        Notification::Notify("NOTIFY_MAYOR_BONUS", amount, 0, 0, false);
        if (oldCountdown != 0) {
            const std::string mayorID = getMayorID();
            auto all = edict.popularity.find("ALL");
            if (all != edict.popularity.end()) {
                for (Datum *building : StandaloneBuildings())
                    adjustPopularity(mayorID, building->id, all->second);
            } else {
                for (const auto &[building, effect] : edict.popularity)
                    adjustPopularity(mayorID, building, effect);
            }
        }
    }

    // Days 1 to 7 count down to 0; from day 8 on a ten-day cycle starting
    // with the election (9) and running 8 down to 0.
    const int64_t day = g_currentDay;
    const int64_t countdown = day < 8 ? 7 - day : kElectionDay - (day - 8) % 10;
    daysUntilElection = TessalyExtensions::ClampToInt32(countdown);
    if (daysUntilElection == kElectionDay) holdElection();
}

// [SECTION] Districts, popularity and leaders

bool MayorManager::isMallShop(const std::string &buildingID) {
    return buildingID == "bldg_furniture" || buildingID == "bldg_clothes" ||
           buildingID == "bldg_electronics" || buildingID == "bldg_spa" || buildingID == "bldg_pets" ||
           buildingID == "bldg_general";
}

std::string MayorManager::getDistrictOfBuilding(const std::string &buildingID) {
    if (isMallShop(buildingID)) return "bldg_mall";
    return TessalyExtensions::ToLower(buildingID);
}

std::string MayorManager::getDistrictLeader(const std::string &buildingID) {
    return leaders[getDistrictOfBuilding(buildingID)];
}

std::map<std::string, int32_t> &MayorManager::getDistrictPopularity(const std::string &buildingID) {
    return popularity[getDistrictOfBuilding(buildingID)];
}

int32_t MayorManager::getPopularity(const std::string &personID, const std::string &buildingID) {
    return getDistrictPopularity(buildingID)[personID];
}

void MayorManager::adjustPopularity(const std::string &personID, const std::string &buildingID,
                                    int32_t amount) {
    int32_t &value = getDistrictPopularity(buildingID)[personID];
    value = TessalyExtensions::ClampToInt32(static_cast<int64_t>(value) + amount);
}

std::string MayorManager::updateDistrictLeader(const std::string &buildingID) {
    return leaderOfDistrict(getDistrictOfBuilding(buildingID));
}

std::string MayorManager::leaderOfDistrict(const std::string &district) const {
    auto current = leaders.find(district);
    std::string leader = current == leaders.end() ? std::string() : current->second;
    auto table = popularity.find(district);
    if (table == popularity.end()) return leader;
    auto held = table->second.find(leader);
    int32_t best = held == table->second.end() ? 0 : held->second;
    for (const auto &[personID, value] : table->second) {
        if (value > best) {
            leader = personID;
            best = value;
        }
    }
    return leader;
}

void MayorManager::updateBuildingLeaders() {
    for (Datum *building : StandaloneBuildings()) {
        const std::string district = getDistrictOfBuilding(building->id);
        // The district itself, not mapped again: a standalone "BLDG_SPA" is
        // the district "bldg_spa", which as a building id would be the mall.
        std::string leader = leaderOfDistrict(district);
        if (leader.empty()) leader = getMayorID();
        leaders[district] = leader;
    }
}
