#include "game/city/MayorManager.h"

#include "game/city/BuildingManager.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

MayorManager *g_mayorManager = nullptr;

MayorManager::MayorManager(XMLData *) {}

MayorManager::~MayorManager() = default;

void MayorManager::save(XMLData *parent) {
    AddManagerElement(parent, "mayor");
}

void MayorManager::advanceDay() {}

void MayorManager::setFirstElectionOccurred() {
    if (!firstElectionOccurred) EventHandler::TriggerEvents(new EEvent("EVENT_MAYORAL_INTERFACE_UNLOCKED"));
    firstElectionOccurred = true;
}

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
