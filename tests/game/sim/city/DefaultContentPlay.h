// The shipped content played headless, shared by the 100-day run tests and
// the city benchmark: the loading step over a staged data folder, a new
// city, the simple player's choices for a day, the animation frames that
// follow a day, and a whole save. No test framework: the caller provides the
// clean process-wide state (and a KGame) and checks the results.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/platform/KGame.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace defaultcontent {

// The sleep screen's tally, applied as it closes: the night's happiness
// bonuses and the next day's energy.
inline void ApplySleepTally(Player *player) {
    const Character::SleepTally tally = Character::TallySleep(player);
    if (tally.happinessTotal != 0) player->AdjustTrait("happiness", static_cast<float>(tally.happinessTotal), false);
    player->SetTrait("energy", static_cast<float>(tally.energyTotal));
}

// The data files of the loading step, in its order; the router is the wide
// layout's.
inline const char *const kDataFiles[] = {"views",   "router",    "scenes",     "interfaces", "templates",
                                         "strings", "assets",    "npcs",       "popups",     "tooltips",
                                         "avatars", "vacations", "challenges", "mayor",      "guide"};

// The loading step over `folder` (seed, database, data files, the tutorial
// with its profiles under `state`, router), then a new city.
inline void LoadAndBuild(const std::string &folder, const std::string &state, uint32_t seed) {
    DestroyCityWorld();
    KMiscTools::setDataPath(folder.c_str());
    TessalyExtensions::SeedRandom(seed);
    delete g_database;
    g_database = new Database();
    delete g_gameData;
    g_gameData = new XMLData();
    g_gameData->SetName("data");
    for (const char *base : kDataFiles) {
        XMLData document;
        const std::string path = folder + "/" + base + ".dat";
        if (!std::filesystem::exists(path) || !document.Load(path.c_str(), false)) continue;
        if (XMLData *element = document.GetChild(base)) g_gameData->AddCopyOf(element);
    }
    g_database->LoadAssets(g_gameData->GetChild("assets"));
    FontSystem::Init(g_gameData->GetChild("strings"));
    ProfileManager::Init(state + "/v43_");
    delete g_tutorial;
    g_tutorial = new Tutorial();
    ResetRouter();
    g_router = new Router(g_gameData->GetChild("router"));
    CreateCityWorld(nullptr);
}

// The whole game saved as the save file holds it.
inline std::string SaveCity() {
    XMLData root;
    root.SetName("GAME");
    for (ISaveable *saveable : ISaveable::GetRegistered())
        saveable->save(&root);
    return root.Write(0);
}

// The tips the views would have shown by the time the simple player plays.
inline void MarkTipsShown() {
    for (const char *tip : {"ALERT_BAR", "GET_JOB_1", "CHALLENGE_COMPLETE_4"})
        g_tutorial->setShown(tip, true, true);
}

// The best paid job the player qualifies for, in an open building.
inline Datum *BestJob() {
    Datum *best = nullptr;
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_JOB]) {
        auto *job = dynamic_cast<DatumJob *>(record);
        if (!job || job->buildingID.empty() || g_buildingManager->isLocked(job->buildingID)) continue;
        if (!g_player->QualifiesFor(job->id)) continue;
        if (!best || job->money > best->money) best = job;
    }
    return best;
}

// The simple player's choices for one day, made before the day advances.
inline void PlayDay() {
    // A finished challenge leaves the stage as the victory screen closes,
    // opening the buildings of the completed count.
    Challenge *active = g_orvantaManager->activeChallenge;
    if (active && active->isComplete()) {
        g_orvantaManager->setActiveChallenge(nullptr);
        g_buildingManager->unlockBuildingsUpTo(g_orvantaManager->getNumCompletedChallenges());
    }
    if (!g_orvantaManager->activeChallenge)
        g_orvantaManager->setActiveChallenge(g_orvantaManager->getSuggestedChallenge());
    // A challenge that asks for a visit: the player walks in, as the
    // building's screen says on opening.
    if (Challenge *taken = g_orvantaManager->activeChallenge)
        for (const auto &detail : taken->details)
            if (detail && !detail->complete &&
                detail->type == OrvantaManager::getChallengeDetailType("CHALLENGE_TYPE_GOTO") &&
                !g_buildingManager->isLocked(detail->details)) {
                const std::string before = g_player->currentBuildingID;
                g_player->currentBuildingID = detail->details;
                EventHandler::TriggerEvents(new EEventString("EVENT_AT_BUILDING", detail->details));
                g_player->currentBuildingID = before;
            }
    Datum *job = BestJob();
    if (job && job->id != g_player->GetJobID()) Player::TakeJob(job, g_player);
    if (g_player->HasJob()) {
        const float cost = static_cast<float>(-g_player->currentJob->energy);
        for (int shift = 0; shift < 8 && g_player->GetTrait("energy") >= cost + 10.0f; ++shift)
            g_player->Work();
    }
    if (g_currentDay % 7 == 3 && g_player->CanAffordWithCash(-12.0f)) {
        g_player->AddItemCopy("ITEM_BOOK", false, RGB4());
        g_player->PayForItem("ITEM_BOOK", false);
    }
    constexpr float kReserve = 150.0f;
    const float onhand = g_player->GetMoney("onhand");
    if (onhand > kReserve) {
        g_player->SetMoney("inbank", g_player->GetMoney("inbank") + onhand - kReserve);
        g_player->SetMoney("onhand", kReserve);
    }
    // The night, so the next day's shifts have the night's energy.
    ApplySleepTally(g_player);
}

// Challenges the day completed open their buildings as the victory screen
// shows.
inline void AfterDay() { g_buildingManager->unlockBuildingsUpTo(g_orvantaManager->getNumCompletedChallenges()); }

// The animation frames that follow a day.
inline void AnimationFrames() {
    for (int frame = 0; frame < 10; ++frame) {
        g_player->Update();
        for (const auto &entry : g_npcs)
            entry.second->Update();
    }
}

// Everything the loading step and the city made, released as at shut-down.
inline void Unload() {
    DestroyCityWorld();
    delete g_database;
    g_database = nullptr;
    delete g_tutorial;
    g_tutorial = nullptr;
    delete g_gameData;
    g_gameData = nullptr;
    ResetRouter();
    FontSystem::Init(nullptr);
    ProfileManager::Reset();
    Datum::ResetGlobals();
    Character::ResetRegistry();
    ISaveable::ResetRegistry();
    EventHandler::reset();
}

// The sample cache and the strings need a game object; this one runs nothing.
class IdleGame : public KGame {
public:
    const char *getTitle() override { return "Orvanta2"; }
    const char *getName() override { return "Orvanta2"; }
    const char *getPublisher() override { return "Orvanta2"; }
    const char *getVersion() override { return "1.00"; }
    KWindowD3D9 *startUp() override { return nullptr; }
    void run() override {}
    void closeWindow(KWindowD3D9 *) override {}
};

} // namespace defaultcontent
