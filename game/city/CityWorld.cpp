#include "game/city/CityWorld.h"

#include "game/characters/Character.h"
#include "game/characters/NPC.h"
#include "game/characters/Player.h"
#include "game/city/AlertManager.h"
#include "game/city/BankManager.h"
#include "game/city/BuildingManager.h"
#include "game/city/HospitalManager.h"
#include "game/city/ICityManager.h"
#include "game/city/MayorManager.h"
#include "game/city/OrvantaManager.h"
#include "game/city/PawnManager.h"
#include "game/city/PrisonManager.h"
#include "game/city/ResearchManager.h"
#include "game/city/SaleManager.h"
#include "game/city/SportsManager.h"
#include "game/city/TravelManager.h"
#include "game/city/TrophyManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"

#include <cstdio>
#include <string>
#include <vector>

int32_t g_currentDay = 0;

namespace {

// The manager's saved element, or null.
XMLData *ManagerElement(XMLData *root, const char *type) {
    return root ? root->GetChildWithProperty("manager", "type", type) : nullptr;
}

// Deletes the manager (whose destructor takes it out of both registries)
// and clears its pointer.
template <typename T> void DeleteManager(T *&pointer) {
    delete pointer;
    pointer = nullptr;
}

} // namespace

void CreateCityWorld(XMLData *root) {
    g_currentDay = 0;
    NPC::CreateAll(root);
    // The player's element sets the saved day, so every manager below is
    // built on that day.
    g_player = new Player(root ? root->GetChild("player") : nullptr, false);

    g_alertManager = new AlertManager(ManagerElement(root, "alert"));
    g_bankManager = new BankManager(ManagerElement(root, "bank"));
    g_buildingManager = new BuildingManager(ManagerElement(root, "building"));
    g_hospitalManager = new HospitalManager(ManagerElement(root, "hospital"));
    g_mayorManager = new MayorManager(ManagerElement(root, "mayor"));
    g_pawnManager = new PawnManager(ManagerElement(root, "pawn"));
    g_prisonManager = new PrisonManager(ManagerElement(root, "prison"));
    g_researchManager = new ResearchManager(ManagerElement(root, "research"));
    g_sportsManager = new SportsManager(ManagerElement(root, "sports"));
    g_travelManager = new TravelManager(ManagerElement(root, "travel"));
    g_trophyManager = new TrophyManager(ManagerElement(root, "trophy"));
    g_saleManager = new SaleManager(ManagerElement(root, "sale"));
    g_orvantaManager = new OrvantaManager(ManagerElement(root, "challenge"));

    g_orvantaManager->setupAfterLoad();
    g_buildingManager->setupAfterLoad();
}

void DestroyCityWorld() {
    delete g_player;
    g_player = nullptr;
    NPC::DeleteAll();

    DeleteManager(g_alertManager);
    DeleteManager(g_bankManager);
    DeleteManager(g_buildingManager);
    DeleteManager(g_hospitalManager);
    DeleteManager(g_mayorManager);
    DeleteManager(g_pawnManager);
    DeleteManager(g_prisonManager);
    DeleteManager(g_researchManager);
    DeleteManager(g_sportsManager);
    DeleteManager(g_travelManager);
    DeleteManager(g_trophyManager);
    DeleteManager(g_saleManager);
    DeleteManager(g_orvantaManager);
}

void AdvanceDay() {
    ++g_currentDay;
    // By index, so that a daily step that adds or removes a manager cannot
    // leave the walk on a moved vector.
    for (size_t i = 0; i < g_cityManagers.size(); ++i)
        g_cityManagers[i]->advanceDay();
    Character::AdvanceAllDay();

    if (g_currentDay == 75) {
        char daysLeft[16];
        std::snprintf(daysLeft, sizeof daysLeft, "%i", 25);
        std::vector<std::string> values{daysLeft};
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "GAME_ENDING_WARNING_TITLE",
                                                    "GAME_ENDING_WARNING_BODY", values, ""));
    }
}
