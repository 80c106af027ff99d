// Traits, money and qualifications: the limits and change events, the
// derived trait names, the player's tip, trophy and job check, affordability,
// and the qualification rules.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

class CharacterTraitsTest : public CharacterFixture {};

TEST_F(CharacterTraitsTest, SetTraitClampsAndAnnouncesTheTruncatedValue) {
    struct Case {
        const char *trait;
        float value;
        float stored;
        int32_t announced;
    } cases[] = {
        // Energy stops at the character's maximum (550 here), below the
        // family's limit.
        {"happiness", 1200, 1000, 1000}, {"energy", 1200, 550, 550},
        {"energy", 2000, 550, 550},      {"energy", 549.5f, 549.5f, 549},
        {"energymax", 1600, 1550, 1550}, {"energy", 2000, 1550, 1550},
        {"charisma", -5, 0, 0},          {"happiness", 999.9f, 999.9f, 999},
        {"newtrait", 1001, 1000, 1000},  {"energychange", 9000, 1550, 1550},
        {"practicality", 0.5f, 0.5f, 0}, {"happiness", NAN, 0, 0},
        {"energy", -NAN, 0, 0},
    };
    EventLog log({"EVENT_CHARACTER_TRAIT_CHANGED"});
    TestCharacter c;
    for (const Case &t : cases) {
        SCOPED_TRACE(std::string(t.trait) + " " + std::to_string(t.value));
        log.Clear();
        c.SetTrait(t.trait, t.value);
        EXPECT_FLOAT_EQ(c.traits[t.trait], t.stored);
        ASSERT_EQ(log.Count("EVENT_CHARACTER_TRAIT_CHANGED"), 1u);
        auto *event = log.Last<EEventCharacterDetails>("EVENT_CHARACTER_TRAIT_CHANGED");
        EXPECT_EQ(event->character, &c);
        EXPECT_EQ(event->detail, t.trait);
        EXPECT_EQ(event->amount, t.announced);
    }
}

TEST_F(CharacterTraitsTest, DerivedTraitNames) {
    TestCharacter c;
    EXPECT_FLOAT_EQ(c.GetTrait("energychange"), -400) << "the stored reference starts at 0";
    EXPECT_FLOAT_EQ(c.GetTrait("energychange"), 0);
    c.AdjustTrait("energy", -12.5f, false);
    EXPECT_FLOAT_EQ(c.GetTrait("energychange"), 12.5f) << "energy spent since the last read";
    EXPECT_FLOAT_EQ(c.GetTrait("energychange"), 0);

    EXPECT_FLOAT_EQ(c.GetTrait("energyused"), 550 - 387.5f);
    EXPECT_EQ(c.traits.count("energyused"), 0u) << "derived, not stored";

    EXPECT_FLOAT_EQ(c.GetTrait("wisdom"), 0);
    ASSERT_EQ(c.traits.count("wisdom"), 1u);
    EXPECT_FLOAT_EQ(c.traits["wisdom"], 0);
}

TEST_F(CharacterTraitsTest, AdjustTraitAddsThroughTheLimits) {
    TestCharacter c;
    c.AdjustTrait("happiness", 400, false);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 1000);
    c.AdjustTrait("energy", -1000, true);
    EXPECT_FLOAT_EQ(c.traits["energy"], 0);

    c.AddHappinessBonus(3);
    c.AddHappinessBonus(2);
    EXPECT_EQ(c.happinessBonus, 5);
    c.SetTrait("happiness", 10);
    c.AddHappinessBonus(1);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 1000);
}

TEST_F(CharacterTraitsTest, LowHappinessTipIsThePlayersAlone) {
    g_tutorial = new Tutorial();
    TestCharacter npc;
    npc.SetTrait("happiness", 60);
    npc.AdjustTrait("happiness", -10.5f, false);
    EXPECT_FALSE(screens->TipTriggered("HAPPINESS_LOW"));

    TestCharacter player;
    player.isPlayer = true;
    player.SetTrait("happiness", 60);
    player.AdjustTrait("happiness", -10.5f, false);
    EXPECT_TRUE(screens->TipTriggered("HAPPINESS_LOW")) << "60 to 49.5";

    // Still below 50 after a rise: triggered again (the tutorial decides
    // whether it shows twice).
    g_tutorial->setShown("HAPPINESS_LOW", false, true);
    screens->Clear();
    player.SetTrait("happiness", 40);
    player.AdjustTrait("happiness", 5, false);
    EXPECT_TRUE(screens->TipTriggered("HAPPINESS_LOW")) << "40 to 45";

    g_tutorial->setShown("HAPPINESS_LOW", false, true);

    screens->Clear();
    player.AdjustTrait("happiness", 5, false);
    EXPECT_FALSE(screens->TipTriggered("HAPPINESS_LOW")) << "50 is not below 50";
}

TEST_F(CharacterTraitsTest, StellarStatsTrophyForThePlayerOnly) {
    EventLog log({"EVENT_TROPHY_ADD"});
    TestCharacter npc;
    npc.SetTrait("intelligence", 295);
    npc.AdjustTrait("intelligence", 5, false);
    EXPECT_EQ(log.Count("EVENT_TROPHY_ADD"), 0u);

    TestCharacter player;
    player.isPlayer = true;
    player.SetTrait("intelligence", 295);
    player.AdjustTrait("intelligence", 4.5f, false);
    EXPECT_EQ(log.Count("EVENT_TROPHY_ADD"), 0u) << "299.5";
    player.AdjustTrait("intelligence", 0.5f, false);
    ASSERT_EQ(log.Count("EVENT_TROPHY_ADD"), 1u);
    auto *trophy = log.Last<EEventTrophy>("EVENT_TROPHY_ADD");
    EXPECT_EQ(trophy->GetString(), "TROPHY_STELLAR_STATS");
    EXPECT_EQ(trophy->GetInt(), 1);

    // Only the trait just adjusted counts.
    player.AdjustTrait("charisma", 1, false);
    EXPECT_EQ(log.Count("EVENT_TROPHY_ADD"), 1u);

    g_trophyManager = new TrophyManager();
    g_trophyManager->totals["TROPHY_STELLAR_STATS"] = 1;
    player.AdjustTrait("practicality", 500, false);
    EXPECT_EQ(log.Count("EVENT_TROPHY_ADD"), 1u) << "the trophy is held already";
}

TEST_F(CharacterTraitsTest, RaisingATraitChecksForNewJobs) {
    LoadDatabase(kJobNone + Record("job", "JOB_SMART", {0, 0, 0, 120}));
    EventLog log({"EVENT_ALERT_ADDED"});
    TestCharacter player;
    player.isPlayer = true;
    player.jobsLocked = true;
    player.notifyItems["JOB_NONE"] = true;

    player.AdjustTrait("energy", 50, false);
    player.AdjustTrait("happiness", 50, false);
    EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 0u) << "energy and happiness open no jobs";
    player.AdjustTrait("intelligence", 20, false);
    ASSERT_EQ(log.Count("EVENT_ALERT_ADDED"), 1u);
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert().info0, "JOB_SMART");
}

TEST_F(CharacterTraitsTest, MoneyNeverGoesBelowZeroNorToInfinity) {
    EventLog log({"EVENT_CHARACTER_MONEY_CHANGED"});
    TestCharacter c;
    c.SetMoney("onhand", 200);
    c.AdjustMoney("onhand", -500, true);
    EXPECT_FLOAT_EQ(c.money["onhand"], 0);
    auto *event = log.Last<EEventCharacterDetails>("EVENT_CHARACTER_MONEY_CHANGED");
    EXPECT_EQ(event->detail, "onhand");
    EXPECT_EQ(event->amount, 0);

    c.SetMoney("onhand", 10.5f);
    c.SetMoney("inbank", 20);
    EXPECT_FLOAT_EQ(c.GetMoney("total"), 30.5f);
    EXPECT_EQ(c.money.count("total"), 0u) << "derived, not stored";
    EXPECT_FLOAT_EQ(c.GetMoney("coins"), 0);
    EXPECT_EQ(c.money.count("coins"), 1u);

    c.SetMoney("inbank", 3e38f);
    c.AdjustMoney("inbank", 3e38f, false);
    EXPECT_TRUE(std::isfinite(c.money["inbank"]));
    EXPECT_GT(c.money["inbank"], 3e38f);
    c.AdjustMoney("inbank", FLT_MAX, false);
    EXPECT_EQ(c.money["inbank"], FLT_MAX);
    EXPECT_EQ(log.Last<EEventCharacterDetails>("EVENT_CHARACTER_MONEY_CHANGED")->amount, INT32_MAX)
        << "an amount past the int range is held at its end";

    // Not a number is stored as 0.
    c.SetMoney("onhand", NAN);
    EXPECT_EQ(c.money["onhand"], 0.0f);
    c.SetMoney("onhand", 5);
    c.AdjustMoney("onhand", NAN, false);
    EXPECT_EQ(c.money["onhand"], 0.0f);
    EXPECT_EQ(log.Last<EEventCharacterDetails>("EVENT_CHARACTER_MONEY_CHANGED")->amount, 0);
}

TEST_F(CharacterTraitsTest, Affordability) {
    struct Case {
        float onhand;
        float inbank;
        float change;
        bool withCash;
        bool withBank;
    } cases[] = {
        {100, 0, -100, true, true},   {99.5f, 0, -100, false, false}, {40, 60, -100, false, true},
        {40, 59, -100, false, false}, {0, 0, 0, true, true},          {0, 0, 25, true, true},
    };
    TestCharacter c;
    for (const Case &t : cases) {
        SCOPED_TRACE(std::to_string(t.onhand) + " + " + std::to_string(t.inbank) + " for " +
                     std::to_string(t.change));
        c.money["onhand"] = t.onhand;
        c.money["inbank"] = t.inbank;
        EXPECT_EQ(c.CanAffordWithCash(t.change), t.withCash);
        EXPECT_EQ(c.CanAfford(t.change), t.withBank);
    }
}

// A job with the three minimums (intelligence 150, charisma 80, practicality
// 60) and two prerequisites; a course with one; an "anyitem" of a course or
// an item; research that needs the job mastered.
const std::string kQualifications =
    kJobNone +                                                                           //
    Record("job", "JOB_LAB", {0, 0, 0, 150, 80, 60}, "\tUNIV_CHEM&ITEM_COAT\t\t\t100") + //
    Record("job", "JOB_GURU", {0, 0, 0, 900}, "\t\t\t\t100") +                           //
    Record("univ", "UNIV_CHEM", {}, "COLLEGE_BASIC\t100") +                              //
    Record("college", "COLLEGE_BASIC", {}, "\t100") +                                    //
    Record("item", "ITEM_COAT", {}) +                                                    //
    Record("item", "ITEM_PASS", {}) +                                                    //
    Record("anyitem", "ANY_PASS", {}, "1\tCOLLEGE_BASIC|ITEM_PASS") +                    //
    Record("anyitem", "ANY_NONE", {}, "1\t") +                                           //
    Record("research", "RES_X", {}, "JOB_GURU&ANY_PASS\t40");

void CompleteCourse(Character &c, const std::string &id) {
    Progress progress(100);
    progress.Add(100);
    c.courses[id] = progress;
}

TEST_F(CharacterTraitsTest, QualifiesForJobsByTraitMinimumsAndPrerequisites) {
    LoadDatabase(kQualifications);
    TestCharacter c;
    c.traits["intelligence"] = 149.9f;
    c.traits["charisma"] = 80;
    c.traits["practicality"] = 60;
    CompleteCourse(c, "UNIV_CHEM");
    c.itemsByID["ITEM_COAT"].push_back(Item("ITEM_COAT", RGB4()));
    EXPECT_FALSE(c.QualifiesFor("JOB_LAB")) << "149.9 against 150";
    c.traits["intelligence"] = 150;
    EXPECT_TRUE(c.QualifiesFor("JOB_LAB")) << "equal qualifies";

    c.traits["charisma"] = 79;
    EXPECT_FALSE(c.QualifiesFor("JOB_LAB"));
    c.traits["charisma"] = 80;
    c.traits["practicality"] = 59;
    EXPECT_FALSE(c.QualifiesFor("JOB_LAB"));
    c.traits["practicality"] = 60;

    c.itemsByID["ITEM_COAT"].clear();
    EXPECT_FALSE(c.QualifiesFor("JOB_LAB")) << "the coat is a prerequisite";
    c.itemsByID["ITEM_COAT"].push_back(Item("ITEM_COAT", RGB4()));
    c.courses.erase("UNIV_CHEM");
    EXPECT_FALSE(c.QualifiesFor("JOB_LAB")) << "so is the course";

    // A mastered job qualifies whatever the traits are now.
    TestCharacter expert;
    expert.traits["intelligence"] = 10;
    expert.SetJob(g_database->GetDatum("JOB_LAB"));
    expert.jobs["JOB_LAB"].Add(100);
    EXPECT_TRUE(expert.QualifiesFor("JOB_LAB"));
}

TEST_F(CharacterTraitsTest, QualifiesForCoursesResearchAndOtherRecords) {
    LoadDatabase(kQualifications);
    TestCharacter c;
    EXPECT_TRUE(c.QualifiesFor("COLLEGE_BASIC")) << "no prerequisites";
    EXPECT_FALSE(c.QualifiesFor("UNIV_CHEM"));
    CompleteCourse(c, "COLLEGE_BASIC");
    EXPECT_TRUE(c.QualifiesFor("UNIV_CHEM"));
    CompleteCourse(c, "UNIV_CHEM");
    c.courses.erase("COLLEGE_BASIC");
    EXPECT_TRUE(c.QualifiesFor("UNIV_CHEM")) << "a completed course qualifies at once";

    EXPECT_TRUE(c.QualifiesFor("ITEM_COAT")) << "other records have no prerequisites";

    EXPECT_FALSE(c.QualifiesFor("RES_X"));
    c.SetJob(g_database->GetDatum("JOB_GURU"));
    c.jobs["JOB_GURU"].Add(100);
    EXPECT_FALSE(c.QualifiesFor("RES_X")) << "needs ANY_PASS too";
    c.itemsByID["ITEM_PASS"].push_back(Item("ITEM_PASS", RGB4()));
    EXPECT_TRUE(c.QualifiesFor("RES_X"));

    EXPECT_FALSE(c.QualifiesFor("NO_SUCH_RECORD")) << "an unknown id does not qualify";
}

TEST_F(CharacterTraitsTest, AnyItemIsMetByAnyOfItsTerms) {
    LoadDatabase(kQualifications);
    TestCharacter c;
    EXPECT_FALSE(c.HasRequirement("ANY_PASS"));
    EXPECT_FALSE(c.HasRequirement("ANY_NONE")) << "an empty list";

    c.itemsByID["ITEM_PASS"].push_back(Item("ITEM_PASS", RGB4()));
    EXPECT_TRUE(c.HasRequirement("ANY_PASS")) << "the item";
    c.itemsByID["ITEM_PASS"].clear();
    CompleteCourse(c, "COLLEGE_BASIC");
    EXPECT_TRUE(c.HasRequirement("ANY_PASS")) << "the course";

    EXPECT_FALSE(c.HasRequirement("NO_SUCH_RECORD"));
    EXPECT_FALSE(c.HasRequirement("ITEM_COAT"));
    EXPECT_EQ(c.itemsByID.count("ITEM_COAT"), 1u) << "entered empty";
}

// "anyitem" records that name themselves, directly or through each other:
// a record that comes round again is not met, and the other terms still
// count.
TEST_F(CharacterTraitsTest, AnyItemCyclesEndAndAreNotMet) {
    LoadDatabase(kJobNone +                                             //
                 Record("item", "ITEM_PASS", {}) +                      //
                 Record("anyitem", "ANY_SELF", {}, "1\tany_self") +     //
                 Record("anyitem", "ANY_A", {}, "1\tANY_B") +           //
                 Record("anyitem", "ANY_B", {}, "1\tANY_A|ITEM_PASS") + //
                 Record("research", "RES_LOOP", {}, "ANY_A&ANY_SELF\t40"));
    TestCharacter c;
    for (const char *id : {"ANY_SELF", "ANY_A", "ANY_B"})
        EXPECT_FALSE(c.HasRequirement(id)) << id;
    EXPECT_FALSE(c.QualifiesFor("RES_LOOP"));

    c.itemsByID["ITEM_PASS"].push_back(Item("ITEM_PASS", RGB4()));
    EXPECT_TRUE(c.HasRequirement("ANY_A")) << "through ANY_B's second term";
    EXPECT_TRUE(c.HasRequirement("ANY_B"));
    EXPECT_FALSE(c.HasRequirement("ANY_SELF"));
    EXPECT_FALSE(c.QualifiesFor("RES_LOOP")) << "ANY_SELF is never met";
}

} // namespace
} // namespace chartest
