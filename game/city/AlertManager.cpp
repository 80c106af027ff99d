#include "game/city/AlertManager.h"

#include "game/framework/XMLData.h"

AlertManager *g_alertManager = nullptr;

AlertManager::AlertManager(XMLData *) {}

AlertManager::~AlertManager() = default;

void AlertManager::save(XMLData *parent) {
    AddManagerElement(parent, "alert");
}

void AlertManager::advanceDay() {}
