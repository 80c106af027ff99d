#include "game/sim/city/ICityManager.h"

#include <algorithm>

#include "game/framework/XMLData.h"

std::vector<ICityManager *> g_cityManagers;

ICityManager::ICityManager() {
    g_cityManagers.push_back(this);
}

ICityManager::~ICityManager() {
    auto entry = std::find(g_cityManagers.begin(), g_cityManagers.end(), this);
    if (entry != g_cityManagers.end()) g_cityManagers.erase(entry);
}

XMLData *ICityManager::AddManagerElement(XMLData *parent, const char *type) {
    if (!parent) return nullptr;
    XMLData *element = parent->AddChild("manager");
    element->SetPropertyString("type", type);
    return element;
}
