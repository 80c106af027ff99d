#include "game/sim/city/BuildingManager.h"

#include <algorithm>

#include "game/sim/characters/Player.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

BuildingManager *g_buildingManager = nullptr;

namespace {

// In the order the mall's lock tests them.
const char *const kMallShops[] = {"bldg_pets",      "bldg_general", "bldg_clothes",
                                  "bldg_furniture", "bldg_spa",     "bldg_electronics"};

} // namespace

BuildingManager::BuildingManager(XMLData *element) {
    if (g_database) {
        auto buildings = g_database->recordsByType.find(DATUM_TYPE_BUILDING);
        if (buildings != g_database->recordsByType.end()) {
            for (Datum *record : buildings->second) {
                locks[record->GetID()] = true;
                voiceover[record->GetID()] = 5;
            }
        }
    }
    load(element);
    rollDailyRandoms();
}

BuildingManager::~BuildingManager() = default;

void BuildingManager::load(XMLData *element) {
    ReadSavedFields(element, *this);
}

void BuildingManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "building"), *this);
}

void BuildingManager::advanceDay() {
    rollDailyRandoms();
}

bool BuildingManager::isLocked(const std::string &buildingID) {
    if (buildingID.empty()) return false;
    return locks[TessalyExtensions::ToUpper(buildingID)];
}

void BuildingManager::noteMallShopUnlock(const std::string &buildingID) {
    if (!isMallShop(buildingID)) return;
    recentMallUnlocksForMap.push_back(buildingID);
    recentMallUnlocksForMall.push_back(buildingID);
}

void BuildingManager::setLockedOne(const std::string &buildingID, bool locked) {
    if (buildingID.empty()) return;
    const std::string key = TessalyExtensions::ToUpper(buildingID);
    bool &entry = locks[key];
    if (entry == locked) return;
    noteMallShopUnlock(buildingID);
    entry = locked;
    unlockAnimationPending = true;
    if (!locked) EventHandler::TriggerEvents(new EEventString("EVENT_UNLOCKED_BUILDING", key));
}

void BuildingManager::unlock(const std::string &buildingID) {
    setLockedOne(buildingID, false);
    if (buildingID != "bldg_mall" && isMallShop(buildingID)) unlock("bldg_mall");
}

void BuildingManager::unlockBuildingsUpTo(int32_t level) {
    // Map iterators survive insertions, so a listener of the unlock event
    // may look up (and so enter) further ids while the walk runs.
    for (auto entry = locks.begin(); entry != locks.end(); ++entry) {
        const std::string key = entry->first;
        auto *building = dynamic_cast<DatumBuilding *>(g_database ? g_database->GetDatum(key) : nullptr);
        if (!building || building->unlockNumber > level) continue;
        if (entry->second) {
            noteMallShopUnlock(TessalyExtensions::ToLower(key));
            unlockAnimationPending = true;
        }
        setLockedOne(key, false);
    }
    syncMallLock();
}

void BuildingManager::syncMallLock() {
    bool allLocked = true;
    for (const char *shop : kMallShops) {
        if (!isLocked(shop)) {
            allLocked = false;
            break;
        }
    }
    if (isLocked("bldg_mall") != allLocked) unlockAnimationPending = true;
    setLockedOne("bldg_mall", allLocked);
}

void BuildingManager::setupAfterLoad() {
    animateLockChanges = false;
    int32_t level = 0;
    if (g_player && g_player->negativeUnlockLevel < 0)
        level = g_player->negativeUnlockLevel;
    else if (g_orvantaManager)
        level = g_orvantaManager->getNumCompletedChallenges();
    unlockBuildingsUpTo(level);

    if (g_player && g_database) {
        std::vector<std::string> jobIDs;
        for (const auto &job : g_player->jobs)
            jobIDs.push_back(job.first);
        for (const std::string &jobID : jobIDs)
            if (auto *job = dynamic_cast<DatumJob *>(g_database->GetDatum(jobID)))
                unlock(job->GetBuildingID());
    }

    unlockAnimationPending = false;
    animateLockChanges = true;
    recentMallUnlocksForMap.clear();
    recentMallUnlocksForMall.clear();
}

void BuildingManager::unlockForCompletedChallenges(int32_t completed) {
    // Saved so, the next load opens the same buildings.
    if (g_player && g_player->negativeUnlockLevel < 0) g_player->negativeUnlockLevel = 0;
    unlockBuildingsUpTo(completed);
}

bool BuildingManager::isMallShop(const std::string &buildingID) {
    return std::any_of(std::begin(kMallShops), std::end(kMallShops),
                       [&buildingID](const char *shop) { return buildingID == shop; });
}

int32_t BuildingManager::nextVoiceover(const std::string &key) {
    int32_t &value = voiceover[key];
    value = static_cast<int32_t>((static_cast<int64_t>(value) + 1) % 5);
    return value;
}

void BuildingManager::rollDailyRandoms() {
    dailyRandoms.clear();
    for (int attempts = 40; dailyRandoms.size() < 5 && attempts > 0; --attempts) {
        const int32_t n = TessalyExtensions::RandomInt(0, 31);
        if (std::find(dailyRandoms.begin(), dailyRandoms.end(), n) == dailyRandoms.end())
            dailyRandoms.push_back(n);
    }
}
