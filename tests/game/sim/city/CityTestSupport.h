// The city tests' fixture: the characters' fixture (clean process-wide
// objects, a temporary data folder) plus a city built the way the loading
// step builds it: seeded generator, record table from a string, the merged
// data document, the strings, the tutorial (with the profiles in a temporary
// state folder), the router, then CreateCityWorld.
#pragma once

#include <sys/stat.h>

#include <string>

#include "game/sim/city/AlertManager.h"
#include "game/sim/city/BankManager.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/CityWorld.h"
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
#include "game/framework/GameData.h"
#include "game/framework/StringTable.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace citytest {

using chartest::EventLog;
using chartest::kJobNone;
using chartest::Record;

// An XML text read into a new node; the caller owns it.
inline XMLData *ParseXML(const std::string &text) {
    auto *node = new XMLData();
    node->LoadFromMemory(text.data(), text.size(), false, "test");
    return node;
}

// A "challenges" element of one quest "QUEST_PLAIN" with `count` challenges
// "CHALLENGE_PLAIN_0", "CHALLENGE_PLAIN_1", ... that have no details and no
// opponent; the first is open from the start.
inline std::string PlainQuest(int count) {
    std::string text = R"(<challenges><orvanta id="QUEST_PLAIN" unlockAtStart="CHALLENGE_PLAIN_0">)";
    for (int i = 0; i < count; ++i)
        text += R"(<challenge id="CHALLENGE_PLAIN_)" + std::to_string(i) + R"(" opponentID="NONE"/>)";
    return text + "</orvanta></challenges>";
}

// Completes the first `count` challenges of the plain quest through the
// game's own completion (each raises its event and is paid).
inline void CompletePlainChallenges(int count) {
    for (int i = 0; i < count; ++i)
        if (Challenge *challenge = g_orvantaManager->getChallenge("CHALLENGE_PLAIN_" + std::to_string(i)))
            challenge->complete();
}

class CityFixture : public chartest::CharacterFixture {
protected:
    static constexpr uint32_t kSeed = 12345;

    void SetUp() override {
        CharacterFixture::SetUp();
        state = dir.file("state");
        mkdir(state.c_str(), 0700);
    }
    void TearDown() override {
        DestroyCityWorld();
        delete g_gameData;
        g_gameData = nullptr;
        FontSystem::Init(nullptr);
        CharacterFixture::TearDown();
    }

    // The world as the loading step makes it, from the saved-game root
    // (null for a new game), the record table and the data document's text.
    // Files a test wants read (the tutorial's tables) are written before.
    void BuildCity(XMLData *root = nullptr, const std::string &table = kJobNone,
                   const std::string &data = "<data/>") {
        DestroyCityWorld();
        TessalyExtensions::SeedRandom(kSeed);
        LoadDatabase(table);
        delete g_gameData;
        g_gameData = ParseXML(data);
        FontSystem::Init(g_gameData->GetChild("strings"));
        ProfileManager::Init(state + "/v43_");
        delete g_tutorial;
        g_tutorial = new Tutorial();
        ResetRouter();
        g_router = new Router(g_gameData->GetChild("router"));
        CreateCityWorld(root);
    }

    std::string state;
};

} // namespace citytest
