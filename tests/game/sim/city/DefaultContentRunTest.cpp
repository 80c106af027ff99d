// The shipped simulation content, played headless: the staged data folder is
// loaded with the game's readers in the loading step's order, a new city is
// built and 100 days are played by a simple player (or by one who does
// nothing), with the city's invariants checked after every day.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/sim/city/CityWorld.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/Quest.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"
#include "tests/game/sim/city/DefaultContentPlay.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

using namespace citytest;
using namespace defaultcontent;

// Notes the day of the events the run checks.
class DayNotes {
public:
    DayNotes() {
        for (const char *name : {"EVENT_POPUP", "EVENT_SHOW_NEWSPAPER", "EVENT_TODAYS_STOCK_CHANGE"})
            EventHandler::appendMemberCallback(name, this, &DayNotes::Note);
    }
    ~DayNotes() { EventHandler::RemoveEventsRelatedTo(this); }
    DayNotes(const DayNotes &) = delete;
    DayNotes &operator=(const DayNotes &) = delete;

    void Note(EEvent *event) {
        const std::string name = event->GetName();
        if (name == "EVENT_POPUP") {
            auto *popup = dynamic_cast<EEventPopup *>(event);
            if (popup && popup->GetTitle() == "GAME_ENDING_WARNING_TITLE")
                endingWarnings.push_back(g_currentDay);
        } else if (name == "EVENT_SHOW_NEWSPAPER") {
            auto *news = dynamic_cast<EEventStringAndVariables *>(event);
            if (news && news->GetString() == "NEWS_MAYOR_ELECTED") elections.push_back(g_currentDay);
        } else {
            ++stockChanges;
        }
    }

    std::vector<int32_t> endingWarnings;
    std::vector<int32_t> elections;
    int stockChanges = 0;
};

class DefaultContentRunTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
    }

    void LoadAndBuild() { defaultcontent::LoadAndBuild(ORVANTA_STAGED_DATA, state, kSeed); }

    // Saves, destroys, builds from that save and saves again: the two
    // documents must match.
    void RoundTrip() {
        const std::string first = SaveCity();
        std::unique_ptr<XMLData> root(ParseXML(first));
        DestroyCityWorld();
        XMLData *saved = root->GetChild("GAME") ? root->GetChild("GAME") : root.get();
        CreateCityWorld(saved);
        const std::string second = SaveCity();
        size_t at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at])
            ++at;
        EXPECT_EQ(at, first.size()) << "day " << g_currentDay << ": the saves differ at\n"
                                    << first.substr(at > 100 ? at - 100 : 0, 600) << "\n----\n"
                                    << second.substr(at > 100 ? at - 100 : 0, 600);
        EXPECT_EQ(second.size(), first.size());
    }

    static void CheckInvariants() {
        EXPECT_GE(g_player->GetMoney("onhand"), 0.0f);
        EXPECT_GE(g_player->GetMoney("inbank"), 0.0f);
        for (const auto &[id, npc] : g_npcs) {
            EXPECT_GE(npc->GetMoney("onhand"), 0.0f) << id;
            EXPECT_GE(npc->GetMoney("inbank"), 0.0f) << id;
        }
        EXPECT_EQ(g_cityManagers.size(), 13u);
        EXPECT_LE(g_alertManager->alerts.size(), 10u) << "day " << g_currentDay;
        EXPECT_TRUE(g_alertManager->pendingAlerts.empty()) << "day " << g_currentDay;
    }
};

TEST_F(DefaultContentRunTest, ContentIsStaged) {
    for (const char *name : {"database.txt", "npcs.dat", "challenges.dat", "mayor.dat", "router.dat",
                             "strings.dat", "assets.dat", "tutorial.txt", "tutorialCircles.txt"})
        EXPECT_TRUE(testsupport::fileExists(std::string(ORVANTA_STAGED_DATA) + "/" + name)) << name;
}

TEST_F(DefaultContentRunTest, PlayedCityLastsHundredDays) {
    LoadAndBuild();
    ASSERT_NE(g_player, nullptr);
    MarkTipsShown();
    DayNotes notes;
    for (int day = 1; day <= 100; ++day) {
        PlayDay();
        AdvanceDay();
        AfterDay();
        AnimationFrames();
        ASSERT_EQ(g_currentDay, day);
        CheckInvariants();
        if (day == 50 || day == 100) RoundTrip();
    }
    EXPECT_EQ(notes.endingWarnings, std::vector<int32_t>{75});
    std::vector<int32_t> electionDays;
    for (int day = 8; day <= 98; day += 10)
        electionDays.push_back(day);
    EXPECT_EQ(notes.elections, electionDays);
    EXPECT_EQ(notes.stockChanges, 100);

    int open = 0;
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_BUILDING])
        open += g_buildingManager->isLocked(record->id) ? 0 : 1;
    bool wholeQuest = false;
    for (const auto &quest : g_orvantaManager->quests) {
        bool all = !quest->challenges.empty() && quest->isComplete();
        wholeQuest = wholeQuest || all;
    }
    const int completed = g_orvantaManager->getNumCompletedChallenges();
    EXPECT_GE(completed, 6);
    EXPECT_TRUE(wholeQuest);
    std::printf("[ run ] money %.0f, completed challenges %d, open buildings %d\n",
                static_cast<double>(g_player->GetMoney("total")), completed, open);
}

TEST_F(DefaultContentRunTest, IdlePlayerLastsHundredDays) {
    LoadAndBuild();
    ASSERT_NE(g_player, nullptr);
    ASSERT_TRUE(Tutorial::isAlertBarTipPending());
    for (int day = 1; day <= 100; ++day) {
        AdvanceDay();
        AnimationFrames();
        ASSERT_EQ(g_currentDay, day);
        CheckInvariants();
        // While the alert bar's tip waits, only sale alerts are listed.
        constexpr int32_t kAlertSale = 100;
        if (Tutorial::isAlertBarTipPending()) {
            for (const AlertRecord &alert : g_alertManager->alerts)
                EXPECT_EQ(alert.type, kAlertSale) << "day " << day;
        }
    }
}

// What would fail silently: an id naming nothing, an investment fed by no
// sales, a building the streets do not reach, a tutorial row without its
// line break.
TEST_F(DefaultContentRunTest, DataNamesOnlyWhatExists) {
    LoadAndBuild();
    for (const char *table : {"tutorial.txt", "tutorialCircles.txt"}) {
        const std::string text = testsupport::readFile(std::string(ORVANTA_STAGED_DATA) + "/" + table);
        ASSERT_FALSE(text.empty()) << table;
        EXPECT_EQ(text.back(), '\n') << table;
    }
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_INVESTMENT]) {
        const std::string key = TessalyExtensions::ToLower(dynamic_cast<DatumInvestment *>(record)->key);
        EXPECT_TRUE(key == "bldg_pawnshop" || !g_database->GetCategoryRecords(key).empty()) << record->id;
    }
    for (const auto &quest : g_orvantaManager->quests)
        for (const auto &challenge : quest->challenges) {
            if (!challenge->unlockWithBuilding.empty()) {
                EXPECT_NE(g_database->GetDatum(challenge->unlockWithBuilding), nullptr) << challenge->id;
            }
            // Record ids are the details' texts with an "_" (traits are lower-case words).
            for (const auto &detail : challenge->details) {
                const std::string &named = detail->details;
                if (named.find('_') == std::string::npos || named == "YOUR_JOB") continue;
                EXPECT_NE(g_database->GetDatum(named), nullptr) << detail->id;
            }
        }
    for (const auto &[id, npc] : g_npcs) {
        EXPECT_NE(g_database->GetDatum(npc->GetJobID()), nullptr) << id;
        // An entry places the person while end < the player's energy <= start.
        for (const auto &schedule : npc->schedules)
            for (const auto &entry : schedule) {
                EXPECT_NE(g_database->GetDatum(entry.location), nullptr) << id;
                EXPECT_GT(entry.start, entry.end) << id << " at " << entry.location;
                EXPECT_LE(static_cast<float>(entry.start), g_player->GetTrait("energymax")) << id;
            }
    }
    for (const auto &[id, edict] : g_mayorManager->edicts)
        for (const auto &[building, effect] : edict.popularity)
            EXPECT_TRUE(building == "ALL" || g_database->GetDatum(building)) << id;
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_BUILDING])
        EXPECT_EQ(g_router->FindRoute("bldg_apartment", record->id, true).back(), "bldg_apartment") << record->id;
    // Colour choosers show eight picks, and new homes and default clothes
    // draw a pick from 0 to 7: every palette but the skin tones has them.
    for (const auto &[name, asset] : g_database->assetsByName) {
        XMLData *palette = asset->GetChild("palette");
        if (!palette || g_database->IsSkinPalette(name)) continue;
        for (int pick = 0; pick < 8; ++pick) {
            const std::string pickName = "pick" + std::to_string(pick);
            EXPECT_NE(palette->GetChildWithProperty("color", "name", pickName.c_str()), nullptr) << name << " " << pickName;
        }
    }
}

// The route caches of both layouts are what the game's router computes, for
// every pair of buildings, and every building can be reached from every
// other.
// Each building lies in a named district: the campaign panel and the
// edicts show the name.
TEST_F(DefaultContentRunTest, EveryBuildingNamesItsDistrict) {
    LoadAndBuild();
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_BUILDING]) {
        auto *building = dynamic_cast<DatumBuilding *>(record);
        ASSERT_NE(building, nullptr) << record->id;
        EXPECT_FALSE(building->note.empty()) << record->id;
    }
}

// Only a friend can be dated: everyone becomes a friend before they can be
// asked out.
TEST_F(DefaultContentRunTest, EveryoneIsAFriendBeforeTheyCanBeDated) {
    LoadAndBuild();
    for (const auto &[id, npc] : g_npcs)
        EXPECT_LT(npc->GetParameter("canPhone"), npc->GetParameter("canDate")) << id;
}

TEST_F(DefaultContentRunTest, StagedRouteCachesAreTheRoutersOwn) {
    LoadAndBuild();
    std::vector<std::string> buildings;
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_BUILDING])
        buildings.push_back(record->id);
    ASSERT_EQ(buildings.size(), 26u);
    for (const char *file : {"router.dat", "router_nonWide.dat"}) {
        SCOPED_TRACE(file);
        XMLData document;
        ASSERT_TRUE(document.Load((std::string(ORVANTA_STAGED_DATA) + "/" + file).c_str(), false));
        XMLData *element = document.GetChild("router");
        ASSERT_NE(element, nullptr);
        Router staged(element);
        XMLData cache;
        staged.MakeCache(buildings, &cache);
        Router computed;
        computed.loadCache(&cache);
        EXPECT_EQ(staged.cachedDistances, computed.cachedDistances);
        EXPECT_EQ(staged.cachedStops, computed.cachedStops);
        EXPECT_EQ(staged.cachedWaypoints, computed.cachedWaypoints);

        ASSERT_EQ(staged.cachedDistances.size(), buildings.size());
        for (const std::string &from : buildings)
            for (const std::string &to : buildings) {
                const int32_t distance = staged.getRouteDistance(from, to);
                EXPECT_LT(distance, Router::kInfinity) << from << " - " << to;
                // No stops only where there is no walk: a place to itself,
                // or between the shops of the mall, which share its door.
                EXPECT_EQ(staged.getRouteStops(from, to) == 0, distance == 0) << from << " - " << to;
                if (from == to) {
                    EXPECT_EQ(distance, 0) << from;
                }
            }
        // The shops stand in the mall: their routes are the mall's.
        EXPECT_EQ(staged.getRouteDistance("BLDG_SPA", "bldg_bank"), staged.getRouteDistance("bldg_mall", "bldg_bank"));
        EXPECT_GT(staged.getRouteDistance("bldg_mall", "bldg_bank"), 0);
        EXPECT_EQ(staged.getRouteStops("BLDG_SPA", "bldg_mall"), 0);
    }
}

} // namespace
