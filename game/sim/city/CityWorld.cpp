#include "game/sim/city/CityWorld.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/BankManager.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/HospitalManager.h"
#include "game/sim/city/ICityManager.h"
#include "game/sim/city/MayorManager.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/PawnManager.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/city/ResearchManager.h"
#include "game/sim/city/SaleManager.h"
#include "game/sim/city/SportsManager.h"
#include "game/sim/city/TravelManager.h"
#include "game/sim/city/TrophyManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The manager's saved element, or null.
XMLData *ManagerElement(XMLData *root, const char *type) {
    return root ? root->GetChildWithProperty("manager", "type", type) : nullptr;
}

// The process's one city state. It is never destroyed, so that no object of
// a world left standing is deleted at exit, after the registries it leaves
// are gone; the world fills and empties it.
union StateStorage {
    StateStorage() : state() {}
    ~StateStorage() {}
    CityState state;
};
StateStorage cityStorage;
// A world exists: CreateCityWorld ran and DestroyCityWorld has not since.
bool worldExists = false;

// Hands the new object to its owner and points the global at it.
template <typename T> void Keep(std::unique_ptr<T> &owner, T *&pointer, T *object) {
    owner.reset(object);
    pointer = object;
}

// Deletes what the global points at (a manager's destructor takes it out of
// both registries) and clears the pointer; the pointer still names the
// object while its destructor runs. The world's own object goes through its
// owner. One that was already taken out of the world is only let go by the
// owner, and one put in by hand is deleted directly.
template <typename T> void Retire(std::unique_ptr<T> &owner, T *&pointer) {
    if (owner.get() == pointer) {
        owner.reset();
    } else {
        (void)owner.release();
        delete pointer;
    }
    pointer = nullptr;
}

// What the characters ask of the managers, answered by whichever managers
// exist at the time of the call.
class ManagerServices : public CityServices {
public:
    ManagerServices() { CityServices::Install(this); }
    ~ManagerServices() override { CityServices::Install(nullptr); }
    ManagerServices(const ManagerServices &) = delete;
    ManagerServices &operator=(const ManagerServices &) = delete;

    int32_t SalePrice(Datum *record) override { return SaleManager::getSalePrice(record); }
    std::optional<float> SaleDiscount() override {
        if (!g_saleManager) return std::nullopt;
        return g_saleManager->getCurrentSale().percentDiscount;
    }
    bool TutorialEnabled() override { return Tutorial::isEnabled(); }
    bool TutorialShown(const std::string &tipID) override { return g_tutorial && g_tutorial->isShown(tipID); }
    int32_t FluShotCost(int32_t recordPrice) override {
        return g_hospitalManager ? g_hospitalManager->getFluShotCost() : recordPrice;
    }
    std::string OutbreakBuilding() override {
        return g_hospitalManager ? g_hospitalManager->getOutbreakBuilding() : std::string();
    }
    bool IsMallShop(const std::string &buildingID) override { return BuildingManager::isMallShop(buildingID); }
    bool UnlockBuilding(const std::string &buildingID) override {
        if (!g_buildingManager) return false;
        g_buildingManager->unlock(buildingID);
        return true;
    }
    int64_t InvestmentPrice(const std::string &investmentID) override {
        return g_bankManager ? g_bankManager->getInvestment(investmentID).price : 0;
    }
    void AddResearchCandidate(const std::string &personID) override {
        const std::string news = ResearchManager::getRandomResearchNews();
        if (g_researchManager) g_researchManager->addCandidate(personID, news);
    }
    std::optional<int32_t> DaysUntilElection() override {
        if (!g_mayorManager) return std::nullopt;
        return g_mayorManager->daysUntilElection;
    }
    std::optional<std::string> DistrictLeader(const std::string &buildingID) override {
        if (!g_mayorManager) return std::nullopt;
        return g_mayorManager->getDistrictLeader(buildingID);
    }
    void AdjustPopularity(const std::string &personID, const std::string &buildingID, int32_t amount) override {
        if (g_mayorManager) g_mayorManager->adjustPopularity(personID, buildingID, amount);
    }
    Character *Mayor() override { return g_mayorManager ? g_mayorManager->mayor : nullptr; }
    bool HasTrophy(const std::string &trophyID) override {
        return g_trophyManager && g_trophyManager->hasTrophy(trophyID);
    }
    std::optional<int32_t> CompletedChallenges() override {
        if (!g_orvantaManager) return std::nullopt;
        return g_orvantaManager->getNumCompletedChallenges();
    }
    NPC *Prisoner() override { return g_prisonManager ? g_prisonManager->prisoner : nullptr; }
};

// Installed for the whole run of every program that builds or tears down a
// city world, which links this file.
ManagerServices managerServices;

} // namespace

CityState::CityState() = default;
CityState::~CityState() = default;

CityState *GetCityState() {
    return worldExists ? &cityStorage.state : nullptr;
}

void CreateCityWorld(XMLData *root) {
    g_currentDay = 0;
    worldExists = true;
    CityState &state = cityStorage.state;
    NPC::CreateAll(root);
    // The player's element sets the saved day, so every manager below is
    // built on that day.
    Keep(state.player, g_player, new Player(root ? root->GetChild("player") : nullptr, false));

    Keep(state.alertManager, g_alertManager, new AlertManager(ManagerElement(root, "alert")));
    Keep(state.bankManager, g_bankManager, new BankManager(ManagerElement(root, "bank")));
    Keep(state.buildingManager, g_buildingManager, new BuildingManager(ManagerElement(root, "building")));
    Keep(state.hospitalManager, g_hospitalManager, new HospitalManager(ManagerElement(root, "hospital")));
    Keep(state.mayorManager, g_mayorManager, new MayorManager(ManagerElement(root, "mayor")));
    Keep(state.pawnManager, g_pawnManager, new PawnManager(ManagerElement(root, "pawn")));
    Keep(state.prisonManager, g_prisonManager, new PrisonManager(ManagerElement(root, "prison")));
    Keep(state.researchManager, g_researchManager, new ResearchManager(ManagerElement(root, "research")));
    Keep(state.sportsManager, g_sportsManager, new SportsManager(ManagerElement(root, "sports")));
    Keep(state.travelManager, g_travelManager, new TravelManager(ManagerElement(root, "travel")));
    Keep(state.trophyManager, g_trophyManager, new TrophyManager(ManagerElement(root, "trophy")));
    Keep(state.saleManager, g_saleManager, new SaleManager(ManagerElement(root, "sale")));
    Keep(state.orvantaManager, g_orvantaManager, new OrvantaManager(ManagerElement(root, "challenge")));

    g_orvantaManager->setupAfterLoad();
    g_buildingManager->setupAfterLoad();
}

void DestroyCityWorld() {
    // Without a world the state holds nothing, so that pointers set by hand
    // are still deleted.
    CityState *state = &cityStorage.state;
    Retire(state->player, g_player);
    NPC::DeleteAll();

    Retire(state->alertManager, g_alertManager);
    Retire(state->bankManager, g_bankManager);
    Retire(state->buildingManager, g_buildingManager);
    Retire(state->hospitalManager, g_hospitalManager);
    Retire(state->mayorManager, g_mayorManager);
    Retire(state->pawnManager, g_pawnManager);
    Retire(state->prisonManager, g_prisonManager);
    Retire(state->researchManager, g_researchManager);
    Retire(state->sportsManager, g_sportsManager);
    Retire(state->travelManager, g_travelManager);
    Retire(state->trophyManager, g_trophyManager);
    Retire(state->saleManager, g_saleManager);
    Retire(state->orvantaManager, g_orvantaManager);
    worldExists = false;
}

bool StartNewGameAfterEnd() {
    // All goals complete also ends the game, before its last day: that one
    // goes on to day 100, where it is scored.
    if (!g_player || !g_player->gameEnded || g_currentDay < kGameDays) return false;
    DestroyCityWorld();
    CreateCityWorld(nullptr);
    if (g_tutorial) {
        XMLData noProgress;
        g_tutorial->loadProgress(&noProgress);
    }
    SaveGameIfEnabled();
    return true;
}

int32_t DayNumber(int32_t dayIndex) {
    return std::clamp(dayIndex, 0, kGameDays - 1) + 1;
}

void AdvanceDay() {
    ++g_currentDay;
    // Numbered as the screens number it: the first day is day 1.
    KMiscTools::logLine("Day: day %d begins", DayNumber(g_currentDay));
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
