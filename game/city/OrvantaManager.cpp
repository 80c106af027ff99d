#include "game/city/OrvantaManager.h"

#include "game/framework/XMLData.h"

OrvantaManager *g_orvantaManager = nullptr;

OrvantaManager::OrvantaManager(XMLData *) {}

OrvantaManager::~OrvantaManager() = default;

void OrvantaManager::save(XMLData *parent) {
    AddManagerElement(parent, "challenge");
}

void OrvantaManager::advanceDay() {}

void OrvantaManager::setupAfterLoad() {}
