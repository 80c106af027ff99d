#include "game/sim/city/PrisonManager.h"

#include <string>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

PrisonManager *g_prisonManager = nullptr;

PrisonManager::PrisonManager(XMLData *element) {
    load(element);
}

PrisonManager::~PrisonManager() = default;

void PrisonManager::load(XMLData *element) {
    ReadSavedFields(element, *this);
}

void PrisonManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "prison"), *this);
}

std::string PrisonManager::prisonerID() const {
    return prisoner ? prisoner->GetID() : std::string();
}

void PrisonManager::setPrisonerByID(const std::string &id) {
    prisoner = id.empty() ? nullptr : NPC::FindByID(id);
}

void PrisonManager::advanceDay() {
    if (g_buildingManager && g_buildingManager->isLocked("bldg_police")) return;
    if (prisoner) {
        if (daysUntilRelease > 0)
            --daysUntilRelease;
        else
            freePrisoner();
        // No patrol on the day the cell empties.
        return;
    }
    if (g_currentDay < 5) return;
    if (TessalyExtensions::Rand() % 5 != 0) return;
    arrest(NPC::PickCriminal());
    ScreenListener::TriggerTutorial("NPC_ARRESTED");
}

void PrisonManager::arrest(NPC *npc) {
    if (!npc) return;
    prisoner = npc;
    daysUntilRelease = TessalyExtensions::RandomInt(5, 10);
    EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(400, npc->GetName())));
}

void PrisonManager::freePrisoner() {
    if (!prisoner) return;
    EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(401, prisoner->GetName())));
    prisoner = nullptr;
}
