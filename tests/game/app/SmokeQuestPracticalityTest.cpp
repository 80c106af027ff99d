// The practical quest played on the staged data, headless (the walks'
// shared part is in SmokeQuests.h, the player's acts in SmokeQuestActs.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/panels/InterfaceUpgrades.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiUpgradeInfo.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

using smoke::QuestWalkLog;
using smoke::RewardLog;

class SmokeQuestPracticalityTest : public smoke::SmokeQuestActs {};

// The practical quest: practicality 130, which the college's first aid
// and accounting courses bring a new player to (their fees earned washing
// dishes); at the city hall the police officer's details read, for whom
// the player then qualifies; then the bank teller's job mastered in days
// of shifts, a house bought and each of its eight upgrades done by the
// player's own work over days, and $1500 earned.
TEST_P(SmokeQuestPracticalityTest, PracticalityQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    QuestWalkLog log;
    RewardLog rewards;
    const int64_t firstFrame = framesRun;

    ASSERT_TRUE(TakeChallenge("BTN_6_1", "CHALLENGE_PRACTICALITY_0"));
    EXPECT_FALSE(ChallengeDone("CHALLENGE_PRACTICALITY_0")) << "a new player's practicality is below the goal";
    for (const char *course : {"COLLEGE_FIRST_AID", "COLLEGE_ACCOUNTING"}) {
        smoke::Attendance attendance;
        ASSERT_TRUE(EarnAtLeast(Fee(course))) << course;
        ASSERT_TRUE(AttendToTheEnd("bldg_college", course, attendance)) << course;
        EXPECT_GE(attendance.lessons, 3) << course;
    }
    EXPECT_TRUE(ChallengeDone("CHALLENGE_PRACTICALITY_0"));
    ASSERT_TRUE(ToTheMap());

    ASSERT_TRUE(TakeChallenge("BTN_6_2", "CHALLENGE_PRACTICALITY_1"));
    Challenge *officer = g_orvantaManager->getChallenge("CHALLENGE_PRACTICALITY_1");
    EXPECT_TRUE(officer->details[0]->complete) << "qualified as taken";
    EXPECT_FALSE(officer->isComplete()) << "no job's details read yet";
    ViewBuilding *hall = Inside("bldg_cityhall");
    ASSERT_NE(hall, nullptr);
    // The board orders its rows as it opens; the card is clicked at rest.
    KUIElement *officerCard = smokedays::FindShown(hall->currentPanel, "btn_cityhall_JOB_OFFICER");
    ASSERT_NE(officerCard, nullptr);
    StepUntil([officerCard] { return !officerCard->isAnimating(); }, 600);
    Step(30);
    ASSERT_TRUE(ClickInPanel(hall, "btn_cityhall_JOB_OFFICER"));
    Step(30);
    EXPECT_TRUE(officer->isComplete());
    AcceptPopups();
    ASSERT_TRUE(Out());

    ASSERT_TRUE(TakeChallenge("BTN_6_3", "CHALLENGE_PRACTICALITY_2"));
    Challenge *last = g_orvantaManager->getChallenge("CHALLENGE_PRACTICALITY_2");
    ASSERT_TRUE(TakeJob("JOB_TELLER"));
    ASSERT_TRUE(EarnUntil([last] { return last->details[0]->complete; }, 6));
    EXPECT_TRUE(g_player->HasMasteredJob("JOB_TELLER"));
    EXPECT_FALSE(last->isComplete());

    // Test hook: the price of a house and of its eight upgrades' work in
    // cash ($10,340 at practicality 130), which a new player saves over
    // weeks of wages.
    GiveCash(10400.0f);
    ViewBuilding *house = Inside("bldg_house");
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(PanelIn(house, "InterfaceRelocation"));
    ASSERT_TRUE(ClickInPanel(house, "BTN_BUY"));
    Step(30);
    AcceptPopups();
    ASSERT_EQ(g_player->GetHome(), "bldg_house");
    ASSERT_TRUE(Out());
    // A night's sleep in the new house for the energy the work takes.
    ASSERT_TRUE(SleepAtHome());
    // The house's upgrade panel, entered anew after each night.
    InterfaceUpgrades *upgrades = nullptr;
    const auto openUpgrades = [&]() -> ::testing::AssertionResult {
        house = Inside("bldg_house");
        if (!house) return ::testing::AssertionFailure() << "the house did not open";
        if (auto clicked = ClickInPanel(house, "BTN_IMPROVE"); !clicked) return clicked;
        if (auto in = PanelIn(house, "InterfaceUpgrades"); !in) return in;
        upgrades = dynamic_cast<InterfaceUpgrades *>(house->currentPanel);
        return upgrades ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no upgrade panel";
    };
    ASSERT_TRUE(openUpgrades());
    // The bedrooms and the living room in their order, then the garden; a
    // session works as much as the practicality, so each takes several,
    // and the work of all eight more than a day's energy.
    int32_t sessions = 0;
    for (const char *id : {"UPGRADE_BEDROOM1", "UPGRADE_BEDROOM2", "UPGRADE_BEDROOM3", "UPGRADE_LIVINGROOM",
                           "UPGRADE_POOL", "UPGRADE_GAZEBO", "UPGRADE_DECK", "UPGRADE_LANDSCAPE"}) {
        EXPECT_FALSE(last->details[1]->complete) << "before " << id;
        ASSERT_EQ(upgrades->cards.count(id), 1u) << id;
        for (int32_t session = 0; session < 10 && !g_player->HasUpgrade(id); ++session) {
            if (g_player->GetTrait("energy") < 60.0f) {
                ASSERT_TRUE(Out());
                ASSERT_TRUE(SleepAtHome());
                ASSERT_TRUE(openUpgrades());
            }
            ASSERT_TRUE(Click(upgrades->cards[id]->diyButton)) << id;
            Step(20);
            AcceptPopups();
            ++sessions;
        }
        ASSERT_TRUE(g_player->HasUpgrade(id)) << id << " energy " << g_player->GetTrait("energy");
    }
    EXPECT_GE(sessions, 8 * 3);
    EXPECT_TRUE(last->details[1]->complete) << "every upgrade done";
    EXPECT_FALSE(last->isComplete()) << "$1500 not earned yet";
    ASSERT_TRUE(Out());

    // Test hook: the player's earnings counted up to $1490 since the
    // challenge was taken, as some ten days of a teller's shifts would;
    // the next shift's wage makes the $1500.
    g_player->moneyEarnedTotal += 1490 - last->details[2]->amountHave;
    ASSERT_TRUE(EarnUntil([last] { return last->isComplete(); }, 2));
    ASSERT_TRUE(ToTheMap());
    CheckQuestDone("QUEST_PRACTICALITY", log);
    CheckRewards("QUEST_PRACTICALITY", rewards);
    std::printf("[ walk ] practical quest: %lld frames, day %d\n", static_cast<long long>(framesRun - firstFrame),
                g_currentDay);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestPracticalityTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
