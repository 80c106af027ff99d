#include "game/city/BuildingManager.h"

#include "game/framework/XMLData.h"

BuildingManager *g_buildingManager = nullptr;

BuildingManager::BuildingManager(XMLData *) {}

BuildingManager::~BuildingManager() = default;

void BuildingManager::save(XMLData *parent) {
    AddManagerElement(parent, "building");
}

void BuildingManager::advanceDay() {}

void BuildingManager::setupAfterLoad() {}
