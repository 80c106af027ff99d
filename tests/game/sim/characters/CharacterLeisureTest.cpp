// Eating, games at the stadium, relaxing at home and the room's relax bonus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

const std::string kLeisureTable =
    kJobNone + Record("menu1", "FOOD_BURGER", {-12, 10, 30}) + Record("game", "GAME_WON", {-20, 40}) +
    Record("game", "GAME_LOST", {-20, -10}) + Record("game", "GAME_CHAMPIONSHIP", {-20, 90}) +
    Record("relax", "RELAX_AT_HOME", {0, 0, -50}) + Record("couch", "COUCH_A", {-10, 300}) +
    Record("lamp", "LAMP_A", {-10, 600});

class CharacterLeisureTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kLeisureTable);
    }
    Datum *Burger() { return g_database->GetDatum("FOOD_BURGER"); }
};

TEST_F(CharacterLeisureTest, ThePlayerEatsOncePaidFromCash) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_CHARACTER_UPDATE_FOOD_ICON",
                  "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_POPUP"});
    g_tutorial = new Tutorial();
    TestCharacter c;
    c.isPlayer = true;
    c.money["onhand"] = 12;
    EXPECT_TRUE(c.Eat(Burger()));
    EXPECT_TRUE(c.hasEaten);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 0);
    EXPECT_FLOAT_EQ(c.traits["energy"], 430);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 760);
    EXPECT_TRUE(screens->TipTriggered("EAT_REMINDER"));
    EXPECT_EQ(log.Count("EVENT_CHARACTER_UPDATE_FOOD_ICON"), 1u);
    EXPECT_EQ(log.Count("EVENT_INVEST_ADJUST_BY_DATUM"), 1u);

    log.Clear();
    c.money["onhand"] = 50;
    EXPECT_FALSE(c.Eat(Burger()));
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 50) << "a second meal costs nothing";
    EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_FOOD_NOTHUNGRY"});
    EXPECT_EQ(log.Count("EVENT_INVEST_ADJUST_BY_DATUM"), 0u);
}

TEST_F(CharacterLeisureTest, ShortOfCashThePopupNamesTheBank) {
    struct Case {
        float inBank;
        const char *body;
    } cases[] = {{5, "COST_TOO_HIGH_BUT_IN_BANK_BODY"}, {1, "COST_TOO_HIGH_BODY"}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.body);
        EventLog log({"EVENT_POPUP", "EVENT_INVEST_ADJUST_BY_DATUM"});
        TestCharacter c;
        c.isPlayer = true;
        c.money["onhand"] = 10;
        c.money["inbank"] = t.inBank;
        EXPECT_FALSE(c.Eat(Burger()));
        EXPECT_FALSE(c.hasEaten);
        EXPECT_FLOAT_EQ(c.GetMoney("inbank"), t.inBank) << "the bank never pays";
        EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 10);
        auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPopupId(), "STANDARD");
        EXPECT_EQ(popup->GetTitle(), "COST_TOO_HIGH_TITLE");
        EXPECT_EQ(popup->GetBody(), t.body);
        EXPECT_EQ(log.Count("EVENT_INVEST_ADJUST_BY_DATUM"), 0u);
    }
}

TEST_F(CharacterLeisureTest, AnotherPersonEatsQuietly) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_CHARACTER_UPDATE_FOOD_ICON",
                  "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_POPUP", "EVENT_TROPHY_ADD"});
    g_tutorial = new Tutorial();
    TestCharacter c;
    c.money["onhand"] = 100;
    EXPECT_TRUE(c.Eat(Burger()));
    EXPECT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.Count("EVENT_CHARACTER_UPDATE_FOOD_ICON"), 1u);
    EXPECT_EQ(log.Count("EVENT_INVEST_ADJUST_BY_DATUM"), 1u);
    EXPECT_FALSE(screens->TipTriggered("EAT_REMINDER"));
    EXPECT_FALSE(c.Eat(Burger()));
    EXPECT_FALSE(c.Eat(nullptr));
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(CharacterLeisureTest, ACompanionsGameAddsToTheVisitScore) {
    // The visit score is kept by the player.
    if (!g_player) g_player = new Player();
    TestCharacter companion;
    companion.money["onhand"] = 100;
    companion.WatchGame(true, false);
    EXPECT_EQ(g_player->visitScore, 40);
    EXPECT_FLOAT_EQ(companion.GetMoney("onhand"), 80);
    companion.WatchGame(true, true);
    EXPECT_EQ(g_player->visitScore, 130) << "the championship record";
    companion.WatchGame(false, false);
    EXPECT_EQ(g_player->visitScore, 120);

    TestCharacter player;
    player.isPlayer = true;
    player.WatchGame(true, false);
    EXPECT_EQ(g_player->visitScore, 120);
    EXPECT_FLOAT_EQ(player.traits["happiness"], 790);
}

TEST_F(CharacterLeisureTest, TheRelaxBonusIsHeldBetween20And750) {
    TestCharacter c;
    EXPECT_EQ(c.GetExpectedRelaxBonus(), 20) << "an empty room";
    c.AddItemToRoom(c.AddItemCopy("COUCH_A", true, RGB4()));
    EXPECT_EQ(c.GetExpectedRelaxBonus(), 300);
    c.AddItemToRoom(c.AddItemCopy("LAMP_A", true, RGB4()));
    EXPECT_EQ(c.GetExpectedRelaxBonus(), 750) << "900 is held at 750";
    c.decorate.push_back(77); // a key without an item counts nothing
    EXPECT_EQ(c.GetExpectedRelaxBonus(), 750);
}

TEST_F(CharacterLeisureTest, RelaxingAddsTheBonusAndEndsAnIllnessSlowly) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_SIDEBAR_SICK_UPDATE", "EVENT_RELAXED"});
    TestCharacter c;
    c.isPlayer = true;
    c.traits["happiness"] = 500;
    c.AddItemToRoom(c.AddItemCopy("COUCH_A", true, RGB4()));
    c.Relax();
    EXPECT_FLOAT_EQ(c.traits["happiness"], 800);
    EXPECT_FLOAT_EQ(c.traits["energy"], 350);
    EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_RELAX"});
    EXPECT_EQ(log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION")->GetText().values.front(), "300");
    EXPECT_EQ(log.Count("EVENT_RELAXED"), 1u);

    // A sickness sound is drawn from the generator while the illness lasts.
    KSound sound;
    c.sicknessSamples = {&sound, nullptr};
    c.sickness = 150;
    TessalyExtensions::SeedRandom(5);
    const int32_t firstDraw = TessalyExtensions::Rand();
    TessalyExtensions::SeedRandom(5);
    c.Relax();
    EXPECT_EQ(c.sickness, 50);
    EXPECT_NE(TessalyExtensions::Rand(), firstDraw) << "one draw was taken for the sound";
    EXPECT_EQ(log.Count("EVENT_SIDEBAR_SICK_UPDATE"), 0u);

    log.Clear();
    c.sickness = 100;
    c.Relax();
    EXPECT_EQ(c.sickness, 0);
    EXPECT_EQ(log.NotificationIDs(), (std::vector<std::string>{"NOTIFY_RELAX", "NOTIFY_HOSPITAL_NOFLU"}));
    EXPECT_EQ(log.Count("EVENT_SIDEBAR_SICK_UPDATE"), 1u);
    c.sicknessSamples.clear();
}

TEST_F(CharacterLeisureTest, SickWithoutSicknessSoundsPlaysNothing) {
    TestCharacter c;
    c.sickness = 250;
    TessalyExtensions::SeedRandom(5);
    const int32_t firstDraw = TessalyExtensions::Rand();
    TessalyExtensions::SeedRandom(5);
    c.Relax();
    EXPECT_EQ(c.sickness, 150);
    EXPECT_EQ(TessalyExtensions::Rand(), firstDraw) << "no draw, no modulo by zero";
}

} // namespace
} // namespace chartest
