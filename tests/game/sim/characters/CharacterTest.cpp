// The character model: defaults, the registry and its daily walk, applying
// records, announcing new jobs, the prize listener, and the player's place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

class CharacterTest : public CharacterFixture {};

// Eight wall picks with distinct colours and one ceiling pick.
const char *kAssets = R"(<assets>
   <asset name="WALL_PAINT"><palette numColors="8">
      <color name="pick0" rgb0="#000010" rgb1="#000011" rgb2="#000012" rgb3="#000013"/>
      <color name="pick1" rgb0="#000110" rgb1="#000111" rgb2="#000112" rgb3="#000113"/>
      <color name="pick2" rgb0="#000210" rgb1="#000211" rgb2="#000212" rgb3="#000213"/>
      <color name="pick3" rgb0="#000310" rgb1="#000311" rgb2="#000312" rgb3="#000313"/>
      <color name="pick4" rgb0="#000410" rgb1="#000411" rgb2="#000412" rgb3="#000413"/>
      <color name="pick5" rgb0="#000510" rgb1="#000511" rgb2="#000512" rgb3="#000513"/>
      <color name="pick6" rgb0="#000610" rgb1="#000611" rgb2="#000612" rgb3="#000613"/>
      <color name="pick7" rgb0="#000710" rgb1="#000711" rgb2="#000712" rgb3="#000713"/>
   </palette></asset>
   <asset name="CEILING_BASIC"><palette numColors="1">
      <color name="pick0" rgb0="#abcdef" rgb1="#010203" rgb2="#040506" rgb3="#070809"/>
   </palette></asset>
</assets>)";

TEST_F(CharacterTest, NewCharacterHasExactlyTheDefaults) {
    Database &db = LoadDatabase(kJobNone);
    XMLData assets;
    assets.LoadFromMemory(kAssets, std::strlen(kAssets), false, "assets");
    db.LoadAssets(&assets);
    Router &router = MakeRouter();
    router.waypoints["bldg_travel"] = RouterPoint{12.7f, -3.9f};

    TessalyExtensions::SeedRandom(4242);
    const int pick = TessalyExtensions::Rand() % 8;
    TessalyExtensions::SeedRandom(4242);
    EventLog log({"EVENT_JOB_HIRED"});
    TestCharacter c;

    EXPECT_FALSE(c.isPlayer);
    EXPECT_EQ(c.router, &router);
    EXPECT_EQ(c.database, &db);
    EXPECT_EQ(c.traits, (std::map<std::string, float>{{"energy", 400},
                                                      {"energymax", 550},
                                                      {"happiness", 750},
                                                      {"charisma", 100},
                                                      {"intelligence", 100},
                                                      {"practicality", 100}}));
    EXPECT_EQ(c.money, (std::map<std::string, float>{{"onhand", 0}, {"inbank", 0}}));
    EXPECT_EQ(c.happinessBonus, 0);
    EXPECT_EQ(c.id, "");
    EXPECT_EQ(c.name, "");
    EXPECT_FALSE(c.male);
    EXPECT_EQ(c.head, "FHEAD0");
    EXPECT_EQ(c.body, "FBODY0");
    EXPECT_EQ(c.arms, 0);
    EXPECT_EQ(c.skin, RGB4());
    EXPECT_EQ(c.politics, RGB(0, 0, 0));
    EXPECT_FALSE(c.isEndDay);
    EXPECT_EQ(c.shirt, Item());
    ASSERT_EQ(c.outfits.size(), 3u);
    for (const Outfit &outfit : c.outfits) {
        EXPECT_EQ(outfit.shirt, Item());
        EXPECT_EQ(outfit.pants, Item());
        EXPECT_EQ(outfit.shoes, Item());
    }
    EXPECT_EQ(c.vehicle, Item());

    ASSERT_NE(c.currentJob, nullptr);
    EXPECT_EQ(c.currentJob->id, "JOB_NONE");
    ASSERT_EQ(c.jobs.size(), 1u);
    EXPECT_EQ(c.jobs.count("JOB_NONE"), 1u);
    EXPECT_TRUE(c.history.empty()) << "taking JOB_NONE writes no history";
    EXPECT_EQ(log.Count("EVENT_JOB_HIRED"), 1u);

    EXPECT_EQ(c.home, "bldg_apartment");
    EXPECT_TRUE(c.renting);
    EXPECT_EQ(c.rentDay, 4);
    EXPECT_EQ(c.overdueRentAmount, 0);
    EXPECT_TRUE(c.rentPaidThisMonth);
    EXPECT_FALSE(c.hasHadFreeRent);
    EXPECT_EQ(c.walls, db.GetPaletteColor("WALL_PAINT", pick));
    EXPECT_EQ(c.walls.rgb[0], RGB(0, pick, 0x10));
    EXPECT_EQ(c.ceiling, db.GetPaletteColor("CEILING_BASIC", 0));

    EXPECT_EQ(c.currentBuildingID, "bldg_travel");
    EXPECT_EQ(c.speed, 5.0f);
    EXPECT_EQ(c.currentWaypoint, "bldg_travel");
    EXPECT_EQ(c.destinationWaypoint, "bldg_travel");
    EXPECT_EQ(c.destinationBuildingID, "");
    EXPECT_EQ(c.currentX, 12.0f) << "truncated toward zero";
    EXPECT_EQ(c.currentY, -3.0f) << "truncated toward zero";
    EXPECT_EQ(c.destinationX, 12.0f);
    EXPECT_EQ(c.destinationY, -3.0f);
    EXPECT_TRUE(c.route.empty());

    EXPECT_FALSE(c.hasEaten);
    EXPECT_EQ(c.fluShotDays, 0);
    EXPECT_EQ(c.sickness, 0);
    EXPECT_EQ(c.research.current, 0);
    EXPECT_EQ(c.research.thresholds, std::vector<int32_t>{10000});
    EXPECT_TRUE(c.research.enableTurnCount);
    EXPECT_FALSE(c.hasWoKnobelPrize);
    EXPECT_EQ(c.score, 0);
    EXPECT_EQ(c.moneyEarnedTotal, 0);
    EXPECT_EQ(c.moneySpentTotal, 0);
    EXPECT_EQ(c.eatSample, nullptr);
    EXPECT_TRUE(c.sicknessSamples.empty());

    EXPECT_TRUE(g_characters.empty()) << "the constructor does not register";
    EXPECT_EQ(ISaveable::GetRegistered(), std::vector<ISaveable *>{&c});
}

TEST_F(CharacterTest, MissingRecordsRouterAndPalettesKeepTheirDefaults) {
    // No database, no router: nothing is looked up, the generator still
    // gives one draw for the walls.
    TessalyExtensions::SeedRandom(7);
    TessalyExtensions::Rand();
    const int32_t second = TessalyExtensions::Rand();
    TessalyExtensions::SeedRandom(7);
    {
        TestCharacter c;
        EXPECT_EQ(c.currentJob, nullptr);
        EXPECT_TRUE(c.jobs.empty());
        EXPECT_EQ(c.walls, RGB4());
        EXPECT_EQ(c.currentX, 0.0f);
        EXPECT_EQ(c.currentY, 0.0f);
    }
    EXPECT_EQ(TessalyExtensions::Rand(), second);

    // A table without "JOB_NONE" and without palettes.
    LoadDatabase(Record("item", "ITEM_A", {}));
    TestCharacter c;
    EXPECT_EQ(c.currentJob, nullptr);
    EXPECT_EQ(c.walls, RGB4());
    EXPECT_EQ(c.ceiling, RGB4());
}

TEST_F(CharacterTest, AdvanceAllDayWalksTheIdsInByteOrder) {
    std::vector<std::string> order;
    Character::AdvanceAllDay();
    EXPECT_TRUE(order.empty());

    TestCharacter bob("bob", true), player("PLAYER", true), zed("Zed", true), adam("adam", true);
    for (TestCharacter *c : {&bob, &player, &zed, &adam})
        c->dayLog = &order;
    Character::AdvanceAllDay();
    EXPECT_EQ(order, (std::vector<std::string>{"PLAYER", "Zed", "adam", "bob"}));
}

TEST_F(CharacterTest, ACharacterDeletedDuringTheWalkIsSkipped) {
    std::vector<std::string> order;
    auto *later = new TestCharacter("b", true);
    later->dayLog = &order;
    TestCharacter first("a", true);
    first.dayLog = &order;
    first.onAdvance = [&] { delete later; };
    TestCharacter last("c", true);
    last.dayLog = &order;

    Character::AdvanceAllDay();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
}

TEST_F(CharacterTest, FindRegisterAndRemove) {
    EXPECT_EQ(Character::Find(""), nullptr);
    EXPECT_EQ(Character::Find("npc_ann"), nullptr);

    auto *ann = new TestCharacter("npc_ann", true);
    EXPECT_EQ(Character::Find("npc_ann"), ann);
    EXPECT_EQ(Character::Find("NPC_ANN"), nullptr) << "ids are compared exactly";

    // An id is registered once; the second holder neither replaces the first
    // nor takes its entry away when it goes.
    auto *twin = new TestCharacter("npc_ann");
    EXPECT_FALSE(twin->AddToRegistry());
    delete twin;
    EXPECT_EQ(Character::Find("npc_ann"), ann);

    TestCharacter nobody;
    EXPECT_EQ(Character::Find(""), nullptr) << "an empty id is found only when registered";
    nobody.AddToRegistry();
    EXPECT_EQ(Character::Find(""), &nobody);

    delete ann;
    EXPECT_EQ(Character::Find("npc_ann"), nullptr);
}

TEST_F(CharacterTest, RemoveFromRegistryUnsubscribesAndReleasesSounds) {
    KSound eat, sneeze, cough;
    TestCharacter c("loner"); // never registered
    c.eatSample = &eat;
    c.sicknessSamples = {&sneeze, &cough};

    c.RemoveFromRegistry();
    EXPECT_EQ(c.eatSample, nullptr);
    EXPECT_TRUE(c.sicknessSamples.empty());

    EventHandler::TriggerEvents(new EEventCharacter("EVENT_KNOBEL_PRIZE", &c));
    EXPECT_FALSE(c.hasWoKnobelPrize) << "no longer listening";
}

TEST_F(CharacterTest, KnobelPrizeGoesOnlyToTheNamedCharacter) {
    TestCharacter winner, other;
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_KNOBEL_PRIZE", &winner));
    EXPECT_TRUE(winner.hasWoKnobelPrize);
    EXPECT_FALSE(other.hasWoKnobelPrize);
}

TEST_F(CharacterTest, ApplyDatumChangesTraitsAndPaysTheSalePrice) {
    LoadDatabase(kJobNone + Record("couch", "COUCH_A", {-100, 15, -20}) +
                 Record("category", "CAT_FURN", {}, "couch\tbldg_furniture"));
    TestCharacter c;
    c.money["onhand"] = 500;

    c.ApplyDatumByID("COUCH_A", false);
    EXPECT_FLOAT_EQ(c.traits["energy"], 380);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 765);
    EXPECT_FLOAT_EQ(c.money["onhand"], 500) << "no payment without pay";

    c.ApplyDatum(nullptr, true);
    c.ApplyDatumByID("NO_SUCH_RECORD", true);
    EXPECT_FLOAT_EQ(c.traits["energy"], 380);
    EXPECT_FLOAT_EQ(c.money["onhand"], 500);

    c.ApplyDatumByID("couch_a", true);
    EXPECT_FLOAT_EQ(c.money["onhand"], 400);

    g_saleManager = new SaleManager();
    g_saleManager->currentSale = Sale{"bldg_furniture", 25.0f, 1};
    c.ApplyDatumByID("COUCH_A", true);
    EXPECT_FLOAT_EQ(c.money["onhand"], 325) << "25 % off at the furniture shop";
}

TEST_F(CharacterTest, ClearOverdueRentEndsTheAnimation) {
    EventLog log({"EVENT_END_RENT_ANIMATION"});
    TestCharacter c;
    c.overdueRentAmount = 120;
    c.rentDay = 9;
    c.ClearOverdueRent();
    EXPECT_EQ(c.overdueRentAmount, 0);
    auto *event = log.Last<EEventInt>("EVENT_END_RENT_ANIMATION");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetInt(), 9);
}

// Jobs A to D need intelligence 150 at most; E needs 500.
const std::string kJobs = kJobNone + Record("job", "JOB_A", {0, 0, 0, 100}) +
                          Record("job", "JOB_B", {0, 0, 0, 50}) + Record("job", "JOB_C", {}) +
                          Record("job", "JOB_D", {0, 0, 0, 150}) + Record("job", "JOB_E", {0, 0, 0, 500});

TEST_F(CharacterTest, NotifyNewJobsAnnouncesEachJobOnce) {
    LoadDatabase(kJobs);
    EventLog log({"EVENT_ALERT_ADDED"});
    TestCharacter c;
    c.isPlayer = true;
    c.jobsLocked = true;
    c.notifyItems["JOB_B"] = true;
    c.notifyItems["JOB_C"] = false;

    std::vector<Datum *> jobs;
    for (const char *id : {"JOB_A", "JOB_B", "JOB_C", "JOB_E"})
        jobs.push_back(g_database->GetDatum(id));
    c.NotifyNewJobs(jobs);
    ASSERT_EQ(log.Count("EVENT_ALERT_ADDED"), 1u);
    AlertRecord alert = log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert();
    EXPECT_EQ(alert.type, 1000);
    EXPECT_EQ(alert.info0, "JOB_A|JOB_C") << "B announced before, E not qualified";
    EXPECT_EQ(alert.info1, "");
    EXPECT_EQ(alert.expiration, -1);
    EXPECT_FALSE(alert.clearExisting);
    EXPECT_TRUE(c.notifyItems["JOB_A"]);
    EXPECT_TRUE(c.notifyItems["JOB_C"]);

    c.NotifyNewJobs(jobs);
    EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 1u) << "nothing new the second time";

    // Unlocked jobs and anybody but the player announce nothing.
    TestCharacter other;
    other.isPlayer = true;
    other.NotifyNewJobs(jobs);
    TestCharacter npc;
    npc.jobsLocked = true;
    npc.NotifyNewJobs(jobs);
    npc.CheckNewJobs();
    EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 1u);
    EXPECT_TRUE(npc.notifyItems.empty());

    // CheckNewJobs walks every job record of the table.
    TestCharacter fresh;
    fresh.isPlayer = true;
    fresh.jobsLocked = true;
    fresh.CheckNewJobs();
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert().info0, "JOB_NONE|JOB_A|JOB_B|JOB_C")
        << "D needs intelligence 150";
}

TEST_F(CharacterTest, SetJobEntersProgressAndHistory) {
    LoadDatabase(kJobNone + Record("building", "BLDG_DINER", {}) +
                 Record("job", "JOB_COOK", {40}, "bldg_diner\t\t\t\t100,300"));
    g_currentDay = 12;
    EventLog log({"EVENT_JOB_HIRED"});
    TestCharacter c;
    Datum *cook = g_database->GetDatum("JOB_COOK");

    c.SetJob(cook);
    EXPECT_EQ(c.currentJob, cook);
    EXPECT_EQ(c.jobs["JOB_COOK"].thresholds, (std::vector<int32_t>{100, 300}));
    auto *hired = log.Last<EEventCharacterDetails>("EVENT_JOB_HIRED");
    ASSERT_NE(hired, nullptr);
    EXPECT_EQ(hired->detail, "JOB_COOK");
    ASSERT_EQ(c.history.size(), 1u);
    const HistoryEntry &entry = c.history[0];
    EXPECT_EQ(entry.type, 4);
    EXPECT_EQ(entry.stringID, "HISTORY_JOB_HIRED");
    EXPECT_EQ(entry.values, (std::vector<std::string>{"JOB_COOK name", "BLDG_DINER name", "BLDG_DINER"}));
    EXPECT_EQ(entry.assetID, "PROPRIETOR_BLDG_DINER");
    EXPECT_EQ(entry.date, 12);
    EXPECT_EQ(entry.timeLeft, 400);
    EXPECT_EQ(entry.timeMax, 550);

    c.jobs["JOB_COOK"].Add(150);
    c.SetJob(g_database->GetDatum("JOB_NONE"));
    c.SetJob(cook);
    EXPECT_EQ(c.jobs["JOB_COOK"].current, 150) << "the old progress stays";
    ASSERT_EQ(c.history.size(), 2u);
    EXPECT_EQ(c.history[1].type, 5);
    EXPECT_EQ(c.history[1].stringID, "HISTORY_JOB_REHIRED");
    EXPECT_TRUE(c.HasMasteredJob("JOB_COOK"));
    EXPECT_FLOAT_EQ(c.GetJobProgress(""), 1.0f) << "the current job";

    c.SetJob(nullptr);
    EXPECT_EQ(c.currentJob, cook);
    EXPECT_FLOAT_EQ(c.GetJobProgress("JOB_NEVER"), 0.0f);
    EXPECT_EQ(c.jobs.count("JOB_NEVER"), 0u);

    // Energies that are no int (set straight in the map, as a damaged save
    // could) are stamped by the clamped conversion.
    c.traits["energy"] = NAN;
    c.traits["energymax"] = 1e30f;
    c.SetJob(cook);
    ASSERT_EQ(c.history.size(), 3u);
    EXPECT_EQ(c.history[2].timeLeft, 0);
    EXPECT_EQ(c.history[2].timeMax, INT32_MAX);
}

TEST_F(CharacterTest, PlayerIsTheRegisteredCharacterPlayer) {
    auto *player = new Player();
    EXPECT_TRUE(player->isPlayer);
    EXPECT_EQ(player->GetID(), "PLAYER");
    EXPECT_EQ(Character::Find("PLAYER"), player);

    Player copy(nullptr, true);
    EXPECT_TRUE(copy.isPlayer);
    EXPECT_EQ(Character::Find("PLAYER"), player) << "a scoreboard copy stays out of the registry";

    delete player;
    EXPECT_EQ(Character::Find("PLAYER"), nullptr);
}

} // namespace
} // namespace chartest
