#include "game/city/TravelManager.h"

#include "game/framework/XMLData.h"

TravelManager *g_travelManager = nullptr;

TravelManager::TravelManager(XMLData *) {}

TravelManager::~TravelManager() = default;

void TravelManager::save(XMLData *parent) {
    AddManagerElement(parent, "travel");
}

void TravelManager::advanceDay() {}
