#include "game/city/PrisonManager.h"

#include "game/framework/XMLData.h"

PrisonManager *g_prisonManager = nullptr;

PrisonManager::PrisonManager(XMLData *) {}

PrisonManager::~PrisonManager() = default;

void PrisonManager::save(XMLData *parent) {
    AddManagerElement(parent, "prison");
}

void PrisonManager::advanceDay() {}
