// The player: defaults, sounds and the scoreboard copy, kids, the saved
// "player" element, the trait and money changes with their fly-aways and
// statistics, and the least NPC registry the player's friends come from.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

constexpr int32_t kIntMax = 2147483647;

class PlayerTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kJobNone);
    }

    // The saved-game root with the "player" element, as text.
    static std::string SavedText(Player &player, XMLData &root) {
        player.save(&root);
        return root.Write(0);
    }
};

TEST_F(PlayerTest, NewPlayerHasTheDefaults) {
    g_player = new Player();
    Player &p = *g_player;
    EXPECT_TRUE(p.isPlayer);
    EXPECT_FALSE(p.isScoreboardCopy);
    EXPECT_EQ(Character::Find("PLAYER"), &p);
    EXPECT_EQ(p.negativeUnlockLevel, -4);
    EXPECT_TRUE(p.lowWage);
    EXPECT_EQ(p.lastThingEaten, "Nothing");
    EXPECT_EQ(p.lastPersonTalkedTo, "No One");
    EXPECT_EQ(p.happinessAtStartOfDay, 750);
    EXPECT_EQ(p.partner, nullptr);
    EXPECT_EQ(p.GetKidCount(), 0);
    EXPECT_EQ(p.GetRideExperienceCount(), 0);
    EXPECT_FALSE(p.lastGameWon);
    EXPECT_FALSE(p.lastGameSeasonWon);
    delete g_player;
    g_player = nullptr;
    EXPECT_EQ(Character::Find("PLAYER"), nullptr);
}

// The player asks the screens' sound layer for its ten samples and gives
// each back when deleted (the cache's own counts: PlayerSoundsTest).
TEST_F(PlayerTest, PlayerHoldsItsTenSoundsUntilDeleted) {
    WriteSounds();
    auto *player = new Player();
    EXPECT_NE(player->eatSample, nullptr);
    EXPECT_NE(player->hungrySample, nullptr);
    EXPECT_NE(player->schoolBellSample, nullptr);
    EXPECT_NE(player->relaxSample, nullptr);
    EXPECT_NE(player->unlockJobSample, nullptr);
    ASSERT_EQ(player->sicknessSamples.size(), 5u);
    for (KSound *sample : player->sicknessSamples)
        EXPECT_NE(sample, nullptr);
    const std::vector<std::string> loaded = screens->WithPrefix("load ");
    EXPECT_EQ(loaded.size(), 10u);
    EXPECT_EQ(std::set<std::string>(loaded.begin(), loaded.end()).size(), 10u) << "each file once";
    EXPECT_EQ(screens->LiveSamples(), 10u);
    delete player;
    EXPECT_EQ(screens->LiveSamples(), 0u);
    EXPECT_EQ(screens->WithPrefix("release ").size(), 10u);
}

// A saved day out of range is brought back in, so the day's advance never
// wraps the counter.
TEST_F(PlayerTest, ASavedDayOutOfRangeIsClamped) {
    WriteSounds();
    for (const auto &[saved, day] : {std::pair<const char *, int32_t>{"2147483647", 1000000}, {"-7", 0}, {"64", 64}}) {
        XMLData source;
        const std::string text = std::string(R"(<player><city currentDay=")") + saved + R"("/></player>)";
        ASSERT_TRUE(source.LoadFromMemory(text.data(), text.size(), false, "player"));
        auto *player = new Player(&source, false);
        EXPECT_EQ(g_currentDay, day) << saved;
        delete player;
    }
}

TEST_F(PlayerTest, ScoreboardCopyIsDetached) {
    WriteSounds();
    auto *player = new Player();
    g_currentDay = 12;
    const size_t loads = screens->WithPrefix("load ").size();
    const size_t live = screens->LiveSamples();

    XMLData source;
    const char *text = R"(<player><city currentDay="40"/></player>)";
    ASSERT_TRUE(source.LoadFromMemory(text, std::strlen(text), false, "player"));
    {
        Player copy(&source, true);
        EXPECT_TRUE(copy.isScoreboardCopy);
        EXPECT_EQ(g_characters.size(), 1u);
        EXPECT_EQ(Character::Find("PLAYER"), player);
        EXPECT_EQ(screens->WithPrefix("load ").size(), loads);
        EXPECT_EQ(screens->LiveSamples(), live);
        EXPECT_EQ(copy.eatSample, nullptr);
        EXPECT_TRUE(copy.sicknessSamples.empty());
        EXPECT_EQ(g_currentDay, 12);

        XMLData root;
        copy.save(&root);
        EXPECT_EQ(root.GetChildCount(), 0);
    }
    EXPECT_EQ(Character::Find("PLAYER"), player);
    EXPECT_EQ(screens->WithPrefix("load ").size(), loads);
    EXPECT_EQ(screens->LiveSamples(), live);
    delete player;
}

TEST_F(PlayerTest, KidLookIsDrawnFromTheGenerator) {
    TessalyExtensions::SeedRandom(77);
    const int look = TessalyExtensions::Rand() % 4;
    TessalyExtensions::SeedRandom(77);
    Kid kid("Ann", false, RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()));
    EXPECT_EQ(kid.itemID, "BABY_" + std::to_string(look));
    EXPECT_EQ(kid.age, 0);
    EXPECT_EQ(kid.name, "Ann");
    EXPECT_FALSE(kid.male);
}

TEST_F(PlayerTest, PlayerElementRoundTrip) {
    NPC *ann = new NPC(nullptr, nullptr);
    NPC *bob = new NPC(nullptr, nullptr);
    auto *player = new Player();
    player->name = "";
    player->initializedAvatar = true;
    player->guidePage = 3;
    player->friends = {ann, bob};
    player->partner = bob;
    player->married = true;
    player->hasPickedUpKids = true;
    player->kids = {Kid("A", true, RGB4()), Kid("B", false, RGB4(RGB(9, 8, 7), RGB(), RGB(), RGB()))};
    player->lockedItems[450] = {"ITEM_A", "ITEM_B"};
    player->lockedItems[300] = {"WALL_A"};
    player->locations = {"bldg_diner", "bldg_bank"};
    player->daysArtist = 2;
    player->daysSinceDating = 3;
    player->daysSinceMarriage = 4;
    player->daysSinceLastBirth = 5;
    player->lowWage = false;
    player->watchingGame = 6;
    player->lastThingEaten = "Pie";
    player->distanceTravelledYesterday = 1.5f;
    player->distanceTravelledToday = 2.25f;
    player->lastPersonTalkedTo = "Ann";
    player->happinessChangeYesterday = -7;
    player->moneyEarnedYesterday = 10;
    player->moneyEarnedToday = 11;
    player->moneySpentYesterday = 12;
    player->moneySpentToday = 13;
    player->moneyEarnedTotal = 14;
    player->moneySpentTotal = 15;
    player->portfolioChangeYesterday = -16;
    player->portfolioValueAtStartOfDay = 17;
    player->negativeUnlockLevel = -2;
    player->gameEnded = true;
    player->rideExperiences = {"RIDE_A"};
    player->tripExperiences = {"TRIP_A", "TRIP_B"};
    g_currentDay = 42;

    XMLData root;
    const std::string text = SavedText(*player, root);
    EXPECT_EQ(player->name, ProfileManager::GetRecentPlayerName()) << "an empty name takes the recent one";
    XMLData *element = root.GetChild("player");
    ASSERT_NE(element, nullptr);
    XMLData *locked = element->GetChild("lockedItems");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetProperty("type"), "2c010000");
    locked = element->NextChildNamed("lockedItems");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetProperty("type"), "c2010000");
    EXPECT_EQ(XMLData::GetStringVector(locked), (std::vector<std::string>{"ITEM_A", "ITEM_B"}));
    EXPECT_EQ(element->GetChild("city")->GetProperty("currentDay"), "42");
    delete player;

    g_currentDay = 0;
    ProfileManager::Reset();
    Player loaded(element, false);
    EXPECT_EQ(loaded.name, ProfileManager::GetRecentPlayerName());
    EXPECT_TRUE(loaded.initializedAvatar);
    EXPECT_EQ(loaded.guidePage, 3);
    EXPECT_EQ(loaded.friends, (std::vector<NPC *>{ann, bob}));
    EXPECT_EQ(loaded.partner, bob);
    EXPECT_TRUE(loaded.married);
    EXPECT_TRUE(loaded.hasPickedUpKids);
    EXPECT_EQ(loaded.GetKidCount(), 2);
    EXPECT_EQ(loaded.kids[1].colours, RGB4(RGB(9, 8, 7), RGB(), RGB(), RGB()));
    EXPECT_EQ(loaded.kids[0].itemID.rfind("BABY_", 0), 0u);
    EXPECT_EQ(loaded.lockedItems.size(), 2u);
    EXPECT_EQ(loaded.lockedItems[300], std::vector<std::string>{"WALL_A"});
    EXPECT_EQ(loaded.locations.size(), 2u);
    EXPECT_EQ(loaded.daysSinceLastBirth, 5);
    EXPECT_FALSE(loaded.lowWage);
    EXPECT_EQ(loaded.watchingGame, 6);
    EXPECT_EQ(loaded.lastThingEaten, "Pie");
    EXPECT_EQ(loaded.distanceTravelledToday, 2.25f);
    EXPECT_EQ(loaded.moneySpentTotal, 15);
    EXPECT_EQ(loaded.negativeUnlockLevel, -2);
    EXPECT_TRUE(loaded.gameEnded);
    EXPECT_EQ(loaded.GetRideExperienceCount(), 1);
    EXPECT_EQ(loaded.tripExperiences.size(), 2u);
    EXPECT_EQ(g_currentDay, 42);
    EXPECT_FALSE(loaded.nightPending) << "a player with energy left";

    XMLData again;
    EXPECT_EQ(SavedText(loaded, again), text);
}

// Saved in the middle of a day that began at 40 points and has made 10 more:
// the reloaded game still counts those 10 as the day's. A save without the
// day's start counts the day from the score it holds.
TEST_F(PlayerTest, TheScoreAtTheStartOfTheDayOutlivesAReload) {
    auto *player = new Player();
    player->score = 50;
    player->scoreAtStartOfDay = 40;
    XMLData root;
    player->save(&root);
    delete player;
    XMLData *element = root.GetChild("player");
    ASSERT_NE(element, nullptr);
    {
        Player loaded(element, false);
        EXPECT_EQ(loaded.score - loaded.scoreAtStartOfDay, 10);
    }
    XMLData *stats = element->GetChild("stats");
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->HasProperty("scoreAtStartOfDay"));
    stats->RemoveProperty("scoreAtStartOfDay");
    Player older(element, false);
    EXPECT_EQ(older.scoreAtStartOfDay, 50);
}

TEST_F(PlayerTest, FriendsReadThePartnerFlagIgnoringCaseAndSkipUnknownIds) {
    const char *text = R"(<player id="PLAYER" name="Zed"><friends married="FALSE">
        <friend id="npc_a" isPartner="True"/><friend id="npc_gone" isPartner="TRUE"/><friend id="npc_b"/>
    </friends></player>)";
    XMLData a, b;
    a.SetProperty("id", "npc_a");
    b.SetProperty("id", "npc_b");
    NPC *first = new NPC(&a, nullptr);
    NPC *second = new NPC(&b, nullptr);
    XMLData element;
    ASSERT_TRUE(element.LoadFromMemory(text, std::strlen(text), false, "player"));
    Player player(&element, false);
    EXPECT_EQ(player.friends, (std::vector<NPC *>{first, second}));
    EXPECT_EQ(player.partner, first);
    EXPECT_EQ(player.name, ProfileManager::GetRecentPlayerName()) << "the name comes from the profile list";
}

TEST_F(PlayerTest, PlayerSavedOutOfEnergyLoadsWithTheDayOver) {
    Player tired;
    tired.traits["energy"] = 0.5f;
    tired.home = "bldg_house";
    XMLData root;
    tired.save(&root);
    tired.RemoveFromRegistry();

    Player loaded(root.GetChild("player"), false);
    EXPECT_TRUE(loaded.nightPending);
    EXPECT_TRUE(loaded.isEndDay);
    EXPECT_EQ(loaded.destinationBuildingID, "bldg_house");
    EXPECT_TRUE(loaded.route.empty());
}

TEST_F(PlayerTest, MoneyCountsEarnedAndSpentOnHandOnly) {
    Player p;
    EventLog log({"EVENT_MONEY_CHANGED_FLYAWAY"});
    p.money["onhand"] = 100.0f;

    p.AdjustMoney("onhand", -25.5f, false);
    EXPECT_EQ(p.moneySpentTotal, 25);
    EXPECT_EQ(p.moneySpentToday, 25);
    EXPECT_EQ(log.Count("EVENT_MONEY_CHANGED_FLYAWAY"), 0u);

    p.AdjustMoney("onhand", 10.0f, true);
    EXPECT_EQ(p.moneyEarnedTotal, 10);
    EXPECT_EQ(p.moneyEarnedToday, 10);
    ASSERT_NE(log.Last<EEventFloat>("EVENT_MONEY_CHANGED_FLYAWAY"), nullptr);
    EXPECT_EQ(log.Last<EEventFloat>("EVENT_MONEY_CHANGED_FLYAWAY")->GetFloat(), 10.0f);

    log.Clear();
    p.AdjustMoney("inbank", 500.0f, true);
    p.AdjustMoney("inbank", -300.0f, true);
    EXPECT_EQ(p.GetMoney("inbank"), 200.0f);
    EXPECT_EQ(p.moneyEarnedTotal, 10);
    EXPECT_EQ(p.moneySpentTotal, 25);
    EXPECT_EQ(log.Count("EVENT_MONEY_CHANGED_FLYAWAY"), 0u);

    p.AdjustMoneyWithStats("onhand", 50.0f, true, false);
    EXPECT_EQ(p.moneyEarnedTotal, 10) << "not counted";
    EXPECT_EQ(log.Count("EVENT_MONEY_CHANGED_FLYAWAY"), 1u);
    p.AdjustMoney("onhand", 0.0f, true);
    EXPECT_EQ(log.Count("EVENT_MONEY_CHANGED_FLYAWAY"), 1u) << "no fly-away for no change";
}

TEST_F(PlayerTest, MoneyCountersStopAtTheLargestInt) {
    Player p;
    p.moneyEarnedTotal = kIntMax - 5;
    p.AdjustMoney("onhand", 3.0f, false);
    EXPECT_EQ(p.moneyEarnedTotal, kIntMax - 2);
    p.AdjustMoney("onhand", 3.0f, false);
    EXPECT_EQ(p.moneyEarnedTotal, kIntMax);
    p.AdjustMoney("onhand", 1e30f, false);
    EXPECT_EQ(p.moneyEarnedTotal, kIntMax);
    EXPECT_EQ(p.moneyEarnedToday, kIntMax);

    p.moneySpentTotal = kIntMax - 1;
    p.AdjustMoney("onhand", -1e30f, false);
    EXPECT_EQ(p.moneySpentTotal, kIntMax);
    EXPECT_EQ(p.moneySpentToday, kIntMax);
}

TEST_F(PlayerTest, HappinessBonusLetsOnlySingleStepsThrough) {
    Player p;
    p.happinessBonus = 2;
    p.traits["happiness"] = 500.0f;
    EventLog log({"EVENT_CHARACTER_TRAIT_CHANGED", "EVENT_HAPPINESS_CHANGED_FLYAWAY"});

    for (float ignored : {-30.0f, -0.5f, 2.0f}) {
        p.AdjustTrait("happiness", ignored, true);
        EXPECT_EQ(p.traits["happiness"], 500.0f) << ignored;
    }
    EXPECT_TRUE(log.events.empty());

    p.AdjustTrait("happiness", -1.0f, true);
    p.AdjustTrait("happiness", 1.0f, false);
    EXPECT_EQ(p.traits["happiness"], 500.0f);
    EXPECT_EQ(log.Count("EVENT_CHARACTER_TRAIT_CHANGED"), 2u);
    ASSERT_EQ(log.Count("EVENT_HAPPINESS_CHANGED_FLYAWAY"), 1u);
    EXPECT_EQ(log.Last<EEventFloat>("EVENT_HAPPINESS_CHANGED_FLYAWAY")->GetFloat(), -1.0f);

    p.AdjustTrait("charisma", -30.0f, false);
    EXPECT_EQ(p.traits["charisma"], 70.0f) << "the bonus guards happiness only";
}

TEST_F(PlayerTest, EachTraitRaisesItsFlyaway) {
    Player p;
    struct Case {
        const char *trait;
        const char *event;
    };
    const Case cases[] = {{"happiness", "EVENT_HAPPINESS_CHANGED_FLYAWAY"},
                          {"energy", "EVENT_ENERGY_CHANGED_FLYAWAY"},
                          {"energymax", "EVENT_ENERGYMAX_CHANGED_FLYAWAY"},
                          {"charisma", "EVENT_CHARM_CHANGED_FLYAWAY"},
                          {"practicality", "EVENT_PRACTICALITY_CHANGED_FLYAWAY"},
                          {"intelligence", "EVENT_INTELLIGENCE_CHANGED_FLYAWAY"}};
    for (const Case &each : cases) {
        EventLog log({each.event});
        p.AdjustTrait(each.trait, 0.0f, true);
        p.AdjustTrait(each.trait, 4.0f, false);
        EXPECT_EQ(log.Count(each.event), 0u) << each.trait;
        p.AdjustTrait(each.trait, -3.0f, true);
        ASSERT_EQ(log.Count(each.event), 1u) << each.trait;
        EXPECT_EQ(log.Last<EEventFloat>(each.event)->GetFloat(), -3.0f);
    }
}

TEST_F(PlayerTest, NpcRegistryFindsAndDeletesInKeyOrder) {
    XMLData named;
    named.SetProperty("id", "npc_z");
    NPC *z = new NPC(&named, nullptr);
    NPC *unnamed = new NPC(nullptr, nullptr);
    EXPECT_EQ(unnamed->GetID(), "NPC1") << "numbered by the registered characters";
    EXPECT_EQ(NPC::FindByID("npc_z"), z);
    EXPECT_EQ(Character::Find("NPC1"), unnamed);
    EXPECT_EQ(NPC::FindByID("PLAYER"), nullptr);

    Player player;
    NPC::CreateAll(nullptr);
    EXPECT_EQ(g_npcs.size(), 2u);
    NPC::DeleteAll();
    EXPECT_TRUE(g_npcs.empty());
    EXPECT_EQ(g_characters.size(), 1u);
    EXPECT_EQ(Character::Find("PLAYER"), &player);
}

} // namespace
} // namespace chartest
