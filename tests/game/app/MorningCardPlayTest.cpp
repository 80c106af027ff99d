// The morning card's race played on the staged data in both layouts: a
// challenge taken by a player who already stands part way to its goal shows
// that share as soon as it is taken, in the same words on both cards ("You:
// 50% of the challenge done") and in the place of the player's marker along
// the lane, on the card the menu bar opens and on the next morning's; and the card that opens a day shows the
// share that day begins with, the night's interest paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/KUIElement.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BankManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/screens/milestones/ViewMorning.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

class MorningCardPlayTest : public smoke::SmokeQuestActs {
protected:
    // The card on top says the share in words and stands the player's
    // marker at that share of the lane.
    // The share's words are in whole percent; the marker stands at the
    // share itself where one is given.
    void CheckTheRace(int percent, const std::string &after = "% of the challenge done", float share = -1.0f) {
        ASSERT_TRUE(StepUntilTop("ViewMorning", kScreenFrames)) << Describe();
        Step(30);
        auto *card = static_cast<ViewMorning *>(TopView());
        const std::string words = "You: " + std::to_string(percent) + after;
        EXPECT_NE(FindByText(words, card), nullptr) << "the card does not say \"" << words << "\"";

        KUIElement *lane = FindShown("SPR_LANE_PLAYER", card);
        ASSERT_NE(lane, nullptr);
        ASSERT_NE(card->playerMarker, nullptr);
        float laneX0 = 0, laneX1 = 0, markerX0 = 0, markerX1 = 0, y = 0;
        lane->localToWindow(0.0f, 0.0f, &laneX0, &y);
        lane->localToWindow(lane->getWidth(), 0.0f, &laneX1, &y);
        card->playerMarker->localToWindow(0.0f, 0.0f, &markerX0, &y);
        card->playerMarker->localToWindow(card->playerMarker->getWidth(), 0.0f, &markerX1, &y);
        const float middle = (markerX0 + markerX1) / 2.0f;
        const float at = share >= 0.0f ? share : static_cast<float>(percent) / 100.0f;
        EXPECT_NEAR(middle, laneX0 + (laneX1 - laneX0) * at, 1.0f)
            << "the marker's middle on a lane from " << laneX0 << " to " << laneX1;
    }

    // To bed at home, through the night's tally, on to the morning.
    void SleepToTheMorning() {
        ViewBuilding *home = Inside(g_player->GetHome());
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(ClickShown("BTN_SLEEP"));
        // The night's tally, read and continued.
        ASSERT_TRUE(StepUntilTop("ViewSleep", kScreenFrames)) << Describe();
        Step(60);
        ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    }
};

TEST_P(MorningCardPlayTest, TheShareAlreadyEarnedShowsOnTheCard) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook: the wages of a first day's work, half of the first $100.
    GiveCash(50.0f);
    ASSERT_TRUE(TakeChallenge("BTN_7_1", "CHALLENGE_STARTING_0"));

    {
        SCOPED_TRACE("the menu bar's progress card");
        ASSERT_TRUE(ClickShown("BTN_PROGRESS"));
        CheckTheRace(50);
        ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
        ASSERT_TRUE(ToTheMap());
    }
    {
        SCOPED_TRACE("the next morning");
        ASSERT_NO_FATAL_FAILURE(SleepToTheMorning());
        CheckTheRace(static_cast<int>(std::trunc(g_player->GetMoney("total"))));
    }
}

// Money in the bank earns its interest in the night: the card that opens
// the next day shows the interest goal done, and the goal completes as the
// day begins, once the card is continued.
TEST_P(MorningCardPlayTest, TheNightsInterestShowsOnTheMorningsCard) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook: the money quest's first challenge done, as $200 saved
    // would have it, which unlocks the interest one.
    Challenge *saving = g_orvantaManager->getChallenge("CHALLENGE_FINANCE_0");
    Challenge *interest = g_orvantaManager->getChallenge("CHALLENGE_FINANCE_1");
    ASSERT_NE(saving, nullptr);
    ASSERT_NE(interest, nullptr);
    saving->result = Challenge::kFinishedFirst;
    saving->finishedAnimationDone = true;
    interest->locked = false;
    interest->unlockAnimationDone = true;
    // Test hook: savings to put in the bank.
    GiveCash(300.0f);
    ViewBuilding *bank = Inside("bldg_bank");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(Deposit(bank, 300));
    ASSERT_TRUE(Out());
    ASSERT_TRUE(TakeChallenge("BTN_12_2", "CHALLENGE_FINANCE_1"));

    ASSERT_NO_FATAL_FAILURE(SleepToTheMorning());
    CheckTheRace(100);
    EXPECT_FALSE(ChallengeDone("CHALLENGE_FINANCE_1")) << "the night is paid as the card closes";
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(ToTheMap());
    EXPECT_TRUE(ChallengeDone("CHALLENGE_FINANCE_1"));
}

// A first week's challenges done and none taken: the morning names the
// next one, and a player with savings toward it sees the share already
// there, in words and on the lane, before taking it.
TEST_P(MorningCardPlayTest, TheNextChallengeShowsTheShareTheSavingsAlreadyMake) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook: the challenges the game names before the first savings
    // one, done as a first week would have them.
    for (const char *id : {"CHALLENGE_MEDICINE_0", "CHALLENGE_WELLNESS_0", "CHALLENGE_STARTING_0",
                           "CHALLENGE_STARTING_1", "CHALLENGE_STARTING_2"}) {
        Challenge *done = g_orvantaManager->getChallenge(id);
        ASSERT_NE(done, nullptr) << id;
        done->locked = false;
        done->unlockAnimationDone = true;
        done->result = Challenge::kFinishedFirst;
        done->finishedAnimationDone = true;
    }
    Challenge *saving = g_orvantaManager->getChallenge("CHALLENGE_FINANCE_0");
    ASSERT_NE(saving, nullptr);
    // Test hook: savings to put in the bank.
    GiveCash(100.0f);
    ViewBuilding *bank = Inside("bldg_bank");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(Deposit(bank, 100));
    ASSERT_TRUE(Out());
    ASSERT_EQ(g_orvantaManager->getChallengeToShow(), saving);
    ASSERT_EQ(g_orvantaManager->activeChallenge, nullptr);

    ASSERT_NE(Inside(g_player->GetHome()), nullptr);
    ASSERT_NO_FATAL_FAILURE(SleepToTheMorning());
    ASSERT_TRUE(StepUntilTop("ViewMorning", kScreenFrames)) << Describe();
    // $100 of $200, and the night's interest, paid as the card closes.
    const float savings = g_player->GetMoney("inbank") + g_bankManager->nightsInterest(*g_player);
    const float share = std::min(savings / 200.0f, 1.0f);
    const int percent = static_cast<int>(std::trunc(share * 100.0f));
    EXPECT_GE(percent, 50);
    CheckTheRace(percent, "% there already. Take it on at the self-help centre.", share);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MorningCardPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
