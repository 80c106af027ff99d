#include "game/city/SportsManager.h"

#include "game/framework/XMLData.h"

SportsManager *g_sportsManager = nullptr;

SportsManager::SportsManager(XMLData *) {}

SportsManager::~SportsManager() = default;

void SportsManager::save(XMLData *parent) {
    AddManagerElement(parent, "sports");
}

void SportsManager::advanceDay() {}
