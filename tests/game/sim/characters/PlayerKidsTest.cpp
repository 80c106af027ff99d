// Children and the daycare.
#include <string>
#include <vector>

#include "tests/game/sim/characters/PlayerTestSupport.h"

namespace playertest {
namespace {

using Lines = std::vector<std::string>;

class PlayerKidsTest : public PlayerFixture {
protected:
    // Married long ago to a spouse who would parent any number of kids,
    // living in the house.
    void SetUp() override {
        PlayerFixture::SetUp();
        Marry();
        spouse->relationship = 1000;
        g_player->daysSinceMarriage = 10;
        g_player->daysSinceLastBirth = 10;
        g_player->home = "bldg_house";
    }
    static void Bedrooms(int count) {
        for (int i = 1; i <= count; ++i) {
            Progress done(10);
            done.current = 10;
            g_player->upgrades["UPGRADE_BEDROOM" + std::to_string(i)] = done;
        }
    }
    static void Kids(int count) { g_player->kids.assign(static_cast<size_t>(count), Kid("", false, RGB4())); }
    static bool DaycareLocked() { return g_buildingManager->isLocked("bldg_daycare"); }
};

TEST_F(PlayerKidsTest, BedroomsAndTheKidsTheHomeAllows) {
    EXPECT_EQ(g_player->CountBedrooms(), 0);
    EXPECT_EQ(g_player->GetKidsAllowedByHome(), 2);
    g_player->upgrades["UPGRADE_BEDROOM2"] = Progress(10);
    EXPECT_EQ(g_player->CountBedrooms(), 0) << "started, not completed";
    Bedrooms(3);
    EXPECT_EQ(g_player->CountBedrooms(), 3);
    EXPECT_EQ(g_player->GetKidsAllowedByHome(), 5);
    g_player->home = "bldg_condo";
    EXPECT_EQ(g_player->GetKidsAllowedByHome(), 1);
    g_player->home = "bldg_apartment";
    EXPECT_EQ(g_player->GetKidsAllowedByHome(), 0);
}

TEST_F(PlayerKidsTest, RefusalsInOrderChangeNothing) {
    struct Case {
        const char *what;
        const char *home;
        int bedrooms, kids, sinceMarriage, sinceBirth, relationship;
        bool partner;
        const char *popup; // "" for a silent refusal
    };
    const Case cases[] = {
        {"too soon after the wedding", "bldg_apartment", 0, 0, 2, 10, 1000, true,
         "TOO_SOON_FOR_CHILDREN_TITLE"},
        {"never in the apartment", "bldg_apartment", 0, 0, 3, 10, 1000, true,
         "TOO_MANY_CHILDREN_HOUSE_TITLE"},
        {"a second in the condo", "bldg_condo", 0, 1, 10, 10, 1000, true, "TOO_MANY_CHILDREN_HOUSE_TITLE"},
        {"a third in a house without bedrooms", "bldg_house", 0, 2, 10, 10, 1000, true,
         "TOO_MANY_CHILDREN_HOUSE_TITLE"},
        {"a sixth with all bedrooms", "bldg_house", 3, 5, 10, 2, 1000, true, "TOO_MANY_CHILDREN_TITLE"},
        {"too soon after a birth", "bldg_house", 0, 0, 10, 2, 1000, true, "TOO_SOON_FOR_NEXT_CHILD_TITLE"},
        {"the spouse refuses", "bldg_house", 0, 0, 10, 10, 499, true, ""},
        {"no partner", "bldg_house", 0, 0, 10, 10, 1000, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        g_player->home = c.home;
        g_player->upgrades.clear();
        Bedrooms(c.bedrooms);
        Kids(c.kids);
        g_player->daysSinceMarriage = c.sinceMarriage;
        g_player->daysSinceLastBirth = c.sinceBirth;
        g_player->partner = c.partner ? spouse : nullptr;
        spouse->relationship = c.relationship;
        g_player->score = 7;
        const size_t history = g_player->history.size();
        TessalyExtensions::SeedRandom(1);
        const int32_t next = TessalyExtensions::Rand();
        TessalyExtensions::SeedRandom(1);

        Tracer log;
        EventLog births({"EVENT_NEW_CHILD"});
        EXPECT_EQ(g_player->HaveChild(), -1);
        EXPECT_EQ(births.Count("EVENT_NEW_CHILD"), 0u);
        const std::string title = c.popup;
        EXPECT_EQ(Trace(log), title.empty() ? Lines{} : Lines{"EVENT_POPUP " + title});
        if (auto *popup = log.Last<EEventPopup>("EVENT_POPUP")) {
            EXPECT_EQ(popup->GetPopupId(), "STANDARD");
            EXPECT_EQ(popup->GetBody(), title.substr(0, title.size() - 5) + "BODY");
        }
        EXPECT_EQ(g_player->GetKidCount(), c.kids);
        EXPECT_EQ(g_player->daysSinceLastBirth, c.sinceBirth);
        EXPECT_EQ(g_player->score, 7);
        EXPECT_EQ(g_player->history.size(), history);
        EXPECT_EQ(g_player->happinessBonus, 0);
        EXPECT_TRUE(DaycareLocked());
        EXPECT_EQ(TessalyExtensions::Rand(), next) << "no draw";
    }
}

TEST_F(PlayerKidsTest, ABirthInTheOrderOfItsSteps) {
    g_player->score = 100;
    g_player->SetTrait("happiness", 300.0f);
    ASSERT_TRUE(DaycareLocked());
    Tracer log;
    EventLog births({"EVENT_NEW_CHILD"});
    const int32_t result = g_player->HaveChild();
    ASSERT_NE(result, -1);
    ASSERT_EQ(births.Count("EVENT_NEW_CHILD"), 1u) << "the goals that count the kids hear of the birth";
    EXPECT_EQ(births.Last<EEventCharacterDetails>("EVENT_NEW_CHILD")->amount, 1);
    EXPECT_EQ(Trace(log), (Lines{"EVENT_UNLOCKED_BUILDING", "EVENT_TROPHY_SET TROPHY_FAMILY_FRIENDLY 1",
                                 "EVENT_PHONE_ADDED 214 ''"}));
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_PHONE_ADDED")->GetAlert().expiration, 1);
    EXPECT_FALSE(DaycareLocked());
    EXPECT_EQ(g_player->GetKidCount(), 1);
    EXPECT_EQ(g_player->daysSinceLastBirth, 0);
    ASSERT_FALSE(g_player->history.empty());
    EXPECT_EQ(g_player->history.back().type, 16);
    EXPECT_EQ(g_player->history.back().stringID, result == 1 ? "HISTORY_FRIEND_BOY" : "HISTORY_FRIEND_GIRL");
    EXPECT_EQ(g_player->score, 15100);
    EXPECT_EQ(g_player->happinessBonus, 3);
    EXPECT_FLOAT_EQ(g_player->GetTrait("happiness"), 1000.0f);
}

TEST_F(PlayerKidsTest, TheSeededDrawsChooseSexColoursNameAndLook) {
    const RGB4 mine(RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4));
    const RGB4 theirs(RGB(9, 9, 9), RGB(8, 8, 8), RGB(7, 7, 7), RGB(6, 6, 6));
    g_player->skin = mine;
    spouse->skin = theirs;
    Bedrooms(3);
    bool seen[2][2] = {};
    for (uint32_t seed = 123457; seed <= 123457 * 16; seed += 123457) {
        SCOPED_TRACE(seed);
        TessalyExtensions::SeedRandom(seed);
        const int32_t sex = TessalyExtensions::RandomInt(0, 1);
        const int32_t colours = TessalyExtensions::RandomInt(0, 1);
        const std::string look = "BABY_" + std::to_string(TessalyExtensions::Rand() % 4);
        seen[sex][colours] = true;

        g_player->kids.clear();
        g_player->daysSinceLastBirth = 3;
        TessalyExtensions::SeedRandom(seed);
        EXPECT_EQ(g_player->HaveChild(), sex);
        ASSERT_EQ(g_player->GetKidCount(), 1);
        const Kid &kid = g_player->kids.back();
        EXPECT_EQ(kid.male, sex == 1);
        EXPECT_EQ(kid.colours, colours == 0 ? theirs : mine);
        EXPECT_EQ(kid.name, colours == 0 ? "DEBUG_CHILD" : "");
        EXPECT_EQ(kid.itemID, look);
        EXPECT_EQ(kid.age, 0);
    }
    EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]) << "the seeds cover every branch";
}

TEST_F(PlayerKidsTest, TheShotgunWeddingAndMorningsBetweenBirths) {
    Bedrooms(3);
    g_player->daysSinceMarriage = 3;
    Tracer log;
    ASSERT_NE(g_player->HaveChild(), -1) << "exactly three mornings after the wedding";
    // The city's trophy manager wins the trophy inside the add's dispatch,
    // so its notification is logged before the add itself.
    const Lines trace = Trace(log);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(Lines(trace.begin(), trace.begin() + 2),
              (Lines{"TROPHY_UNLOCKED", "EVENT_TROPHY_ADD TROPHY_SHOTGUN_WEDDING 1"}));

    g_player->hasPickedUpKids = true;
    g_player->AdvanceDay();
    g_player->hasPickedUpKids = true;
    g_player->AdvanceDay();
    log.Clear();
    EXPECT_EQ(g_player->HaveChild(), -1);
    EXPECT_EQ(Trace(log), Lines{"EVENT_POPUP TOO_SOON_FOR_NEXT_CHILD_TITLE"});

    g_player->AdvanceDay();
    log.Clear();
    ASSERT_NE(g_player->HaveChild(), -1) << "three mornings after the first birth";
    EXPECT_EQ(log.Count("EVENT_TROPHY_ADD"), 0u) << "six mornings after the wedding";
    EXPECT_EQ(log.Last<EEventTrophy>("EVENT_TROPHY_SET")->GetInt(), 2);
    EXPECT_EQ(g_player->GetKidCount(), 2);
}

TEST_F(PlayerKidsTest, PlayingAtTheDaycareAppliesTheRecordOfTheKidsUpToFive) {
    struct Case {
        int kids;
        float happiness, money;
    };
    // DAYCARE_KIDn costs n + 1 and gives n + 1 happiness; DAYCARE_KID5 costs
    // 6 and gives 60.
    const Case cases[] = {{0, 1, -1}, {2, 3, -3}, {5, 60, -6}, {7, 60, -6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kids);
        Kids(c.kids);
        g_player->SetTrait("happiness", 500.0f);
        g_player->SetMoney("onhand", 100.0f);
        g_player->PlayAtDaycare();
        EXPECT_FLOAT_EQ(g_player->GetTrait("happiness"), 500.0f + c.happiness);
        EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 100.0f + c.money);
    }
}

} // namespace
} // namespace playertest
