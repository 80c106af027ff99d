// The police cell: arrests and bail with their alerts, the sentence, the
// patrol from the fifth day, the freeze while the station is locked, and
// the saved prisoner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

const std::string kPrisonTable = kJobNone + Record("building", "BLDG_POLICE", {}, "0\t0");
const std::string kPrisonData = R"(<data><npcs>
    <npc id="crook" name="Crook"><parameters><parameter type="criminality" value="3"/></parameters></npc>
  </npcs></data>)";

class PrisonManagerTest : public CityFixture {
protected:
    void Build(XMLData *root = nullptr, bool policeOpen = true) {
        BuildCity(root, kPrisonTable, kPrisonData);
        if (policeOpen) g_buildingManager->unlock("bldg_police");
    }
    // Seeds the generator so that its next draw modulo 5 is, or is not, 0.
    static void SeedPatrol(bool patrol) {
        for (uint32_t seed = 1;; ++seed) {
            TessalyExtensions::SeedRandom(seed);
            const bool drawn = TessalyExtensions::Rand() % 5 == 0;
            TessalyExtensions::SeedRandom(seed);
            if (drawn == patrol) return;
        }
    }
    // Runs the prison's step on the day and reports whether it drew from
    // the generator.
    static bool StepDraws(int32_t day) {
        g_currentDay = day;
        TessalyExtensions::SeedRandom(99);
        const int32_t first = TessalyExtensions::Rand();
        TessalyExtensions::SeedRandom(99);
        g_prisonManager->advanceDay();
        return TessalyExtensions::Rand() != first;
    }
};

TEST_F(PrisonManagerTest, ArrestAndBail) {
    Build();
    EventLog log({"EVENT_ALERT_ADDED"});
    PrisonManager &prison = *g_prisonManager;
    prison.arrest(nullptr);
    EXPECT_EQ(prison.prisoner, nullptr);
    EXPECT_TRUE(log.events.empty());

    NPC *crook = NPC::FindByID("crook");
    ASSERT_NE(crook, nullptr);
    prison.arrest(crook);
    EXPECT_EQ(prison.prisoner, crook);
    EXPECT_GE(prison.daysUntilRelease, 5);
    EXPECT_LE(prison.daysUntilRelease, 10);
    ASSERT_EQ(log.Count("EVENT_ALERT_ADDED"), 1u);
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert(), AlertRecord(400, "Crook"));

    // Bail on the day of the arrest: released at once, the days kept.
    const int32_t days = prison.daysUntilRelease;
    prison.freePrisoner();
    EXPECT_EQ(prison.prisoner, nullptr);
    EXPECT_EQ(prison.daysUntilRelease, days);
    ASSERT_EQ(log.Count("EVENT_ALERT_ADDED"), 2u);
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert(), AlertRecord(401, "Crook"));
    prison.freePrisoner();
    EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 2u) << "an empty cell frees nobody";

    // The next day's patrol finds the cell empty.
    g_currentDay = 6;
    SeedPatrol(true);
    prison.advanceDay();
    EXPECT_EQ(prison.prisoner, crook);
    EXPECT_TRUE(screens->TipTriggered("NPC_ARRESTED"));
}

TEST_F(PrisonManagerTest, PatrolsFromTheFifthDayWithAnEmptyCell) {
    Build();
    for (int32_t day = 1; day <= 4; ++day)
        EXPECT_FALSE(StepDraws(day)) << "day " << day;
    EXPECT_EQ(g_prisonManager->prisoner, nullptr);

    g_currentDay = 5;
    SeedPatrol(false);
    g_prisonManager->advanceDay();
    EXPECT_EQ(g_prisonManager->prisoner, nullptr) << "four draws in five find nobody";
    SeedPatrol(true);
    g_prisonManager->advanceDay();
    EXPECT_EQ(g_prisonManager->prisoner, NPC::FindByID("crook"));
}

TEST_F(PrisonManagerTest, ASentenceOfFiveEndsOnTheSixthAdvanceWithoutAPatrol) {
    Build();
    EventLog log({"EVENT_ALERT_ADDED"});
    NPC *crook = NPC::FindByID("crook");
    g_prisonManager->arrest(crook);
    g_prisonManager->daysUntilRelease = 5;
    for (int32_t day = 10; day < 15; ++day)
        EXPECT_FALSE(StepDraws(day));
    EXPECT_EQ(g_prisonManager->prisoner, crook);
    EXPECT_EQ(g_prisonManager->daysUntilRelease, 0);
    EXPECT_FALSE(StepDraws(15)) << "no patrol on the day of a release";
    EXPECT_EQ(g_prisonManager->prisoner, nullptr);
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert(), AlertRecord(401, "Crook"));
}

TEST_F(PrisonManagerTest, SavedPrisonerWaitsWhileThePoliceAreLocked) {
    std::unique_ptr<XMLData> root(
        ParseXML(R"(<game><manager type="prison" daysUntilRelease="4" prisonerID="crook"/></game>)"));
    Build(root.get(), false);
    PrisonManager &prison = *g_prisonManager;
    ASSERT_EQ(prison.prisoner, NPC::FindByID("crook"));
    for (int32_t day = 5; day < 15; ++day)
        EXPECT_FALSE(StepDraws(day));
    EXPECT_EQ(prison.prisoner, NPC::FindByID("crook"));
    EXPECT_EQ(prison.daysUntilRelease, 4);

    XMLData saved;
    prison.save(&saved);
    XMLData *element = saved.GetChild("manager");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetProperty("prisonerID"), "crook");
    EXPECT_EQ(element->GetProperty("daysUntilRelease"), "4");
    prison.freePrisoner();
    XMLData empty;
    prison.save(&empty);
    EXPECT_FALSE(empty.GetChild("manager")->HasProperty("prisonerID"));

    // Locked with an empty cell: no patrol either.
    EXPECT_FALSE(StepDraws(20));
}

TEST_F(PrisonManagerTest, APrisonerIdNamingNobodyLeavesTheCellEmpty) {
    std::unique_ptr<XMLData> root(
        ParseXML(R"(<game><manager type="prison" daysUntilRelease="3" prisonerID="nobody"/></game>)"));
    Build(root.get());
    EXPECT_EQ(g_prisonManager->prisoner, nullptr);
    EXPECT_EQ(g_prisonManager->daysUntilRelease, 3);
}

} // namespace
