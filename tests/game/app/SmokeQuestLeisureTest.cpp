// The leisure quest played on the staged data, headless (the walks'
// shared part is in SmokeQuests.h, the player's acts in SmokeQuestActs.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/KUIText.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/TravelManager.h"
#include "game/ui/panels/InterfaceTravel.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/milestones/ViewVacation.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

using smoke::QuestWalkLog;
using smoke::RewardLog;

class SmokeQuestLeisureTest : public smoke::SmokeQuestActs {
protected:
    // The text a label of the top screen shows, "" when hidden or missing.
    static std::string ShownOnTop(const char *name) {
        auto *text = dynamic_cast<KUIText *>(FindShown(name, TopView()));
        return text && text->getText() ? text->getText() : std::string();
    }
};

// The leisure quest: a share bought at the bank and the nights that follow
// until a day's change is in; at the fairground one ride after another
// until every ride has been taken; at the travel agency, day after day,
// each trip on offer that was not taken yet, through its vacation screen
// (the trip's own scene, what the player did there and what the trip gave)
// and back, until every trip has been taken.
TEST_P(SmokeQuestLeisureTest, LeisureQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    QuestWalkLog log;
    RewardLog rewards;
    const int64_t firstFrame = framesRun;

    ASSERT_TRUE(TakeChallenge("BTN_11_1", "CHALLENGE_LEISURE_0"));
    ASSERT_TRUE(TakeJob("JOB_DISHWASHER"));
    ASSERT_TRUE(EarnUntil([this] { return Cash() >= 60.0f; }, 3));
    ASSERT_TRUE(ToTheMap());
    ViewBuilding *bank = Inside("bldg_bank");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(ClickInPanel(bank, "BTN_INVEST"));
    ASSERT_TRUE(PanelIn(bank, "InterfaceInvest"));
    ASSERT_TRUE(ClickInPanel(bank, "BTN_BUY"));
    ASSERT_TRUE(ChooseAmount(bank, 1));
    EXPECT_GT(g_player->GetPortfolioValue(), 0);
    ASSERT_TRUE(Out());
    for (int32_t night = 0; night < 5 && !ChallengeDone("CHALLENGE_LEISURE_0"); ++night) {
        ASSERT_TRUE(SleepAtHome());
    }
    EXPECT_TRUE(ChallengeDone("CHALLENGE_LEISURE_0"));

    ASSERT_TRUE(TakeChallenge("BTN_11_2", "CHALLENGE_LEISURE_1"));
    ViewBuilding *fair = Inside("bldg_fairgrounds");
    ASSERT_NE(fair, nullptr);
    Challenge *rides = g_orvantaManager->getChallenge("CHALLENGE_LEISURE_1");
    int32_t ridden = 0;
    for (const char *ride : {"RIDE_CAROUSEL", "RIDE_WHEEL", "RIDE_COASTER"}) {
        ASSERT_TRUE(PanelIn(fair, "InterfaceFairgrounds"));
        ASSERT_TRUE(ClickCard(fair, ride));
        Step(30);
        ASSERT_TRUE(ClickInPanel(fair, "BTN_RIDE"));
        Step(30);
        AcceptPopups();
        ++ridden;
        EXPECT_EQ(g_player->GetRideExperienceCount(), ridden);
        // Two rides make the first detail; only the third is every ride.
        EXPECT_EQ(rides->details[0]->complete, ridden >= 2) << ride;
        EXPECT_EQ(rides->details[1]->complete, ridden >= 3) << ride;
    }
    EXPECT_TRUE(rides->isComplete());
    ASSERT_TRUE(Out());

    ASSERT_TRUE(TakeChallenge("BTN_11_3", "CHALLENGE_LEISURE_2"));
    // Test hook: the eight trips' prices in cash ($19,950), which a new
    // player earns in weeks of work.
    GiveCash(20000.0f);
    const std::vector<std::pair<int32_t, const char *>> kinds = {
        {InterfaceTravel::kTrain, "TRAIN_BUTTON"},
        {InterfaceTravel::kCruise, "CRUISE_BUTTON"},
        {InterfaceTravel::kPlane, "PLANE_BUTTON"},
        {InterfaceTravel::kSpaceship, "SPACESHIP_BUTTON"}};
    std::set<std::string> scenes, stories;
    for (int32_t day = 0; day < 15 && !ChallengeDone("CHALLENGE_LEISURE_2"); ++day) {
        ViewBuilding *agency = Inside("bldg_travel");
        ASSERT_NE(agency, nullptr);
        for (const auto &[kind, button] : kinds) {
            const std::string trip = g_travelManager->Current[kind].tripID;
            const auto &taken = g_player->tripExperiences;
            if (trip.empty() || std::find(taken.begin(), taken.end(), trip) != taken.end()) continue;
            const float cash = Cash();
            ASSERT_TRUE(ClickInPanel(agency, button));
            Step(30);
            ASSERT_TRUE(ClickInPanel(agency, "BTN_OK"));
            ASSERT_TRUE(StepUntilTop("ViewVacation", kScreenFrames)) << Describe();
            EXPECT_LT(Cash(), cash) << trip;
            EXPECT_GT(g_player->happinessBonus, 0) << trip;
            Step(30);
            auto *vacation = dynamic_cast<ViewVacation *>(TopView());
            ASSERT_NE(vacation, nullptr);
            EXPECT_EQ(vacation->GetTripID(), trip);
            EXPECT_FALSE(vacation->sceneFile.empty()) << trip;
            EXPECT_TRUE(scenes.insert(vacation->sceneFile).second) << trip << " shows " << vacation->sceneFile;
            EXPECT_NE(FindShown("SPR_SCENE", vacation), nullptr) << trip;
            EXPECT_EQ(vacation->storyID, "VACATION_" + trip);
            const std::string story = ShownOnTop("TXT_STORY");
            EXPECT_TRUE(stories.insert(story).second) << trip << ": " << story;
            EXPECT_EQ(story.find("VACATION"), std::string::npos) << story;
            EXPECT_NE(ShownOnTop("TXT_GAINS").find("happiness"), std::string::npos) << ShownOnTop("TXT_GAINS");
            ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
            ASSERT_TRUE(StepUntil([agency] { return TopView() == agency; }, kScreenFrames)) << Describe();
            AcceptPopups();
        }
        ASSERT_TRUE(Out());
        if (!ChallengeDone("CHALLENGE_LEISURE_2")) {
            ASSERT_TRUE(SleepAtHome());
        }
    }
    EXPECT_EQ(static_cast<int32_t>(g_player->tripExperiences.size()), g_travelManager->Total);
    EXPECT_EQ(static_cast<int32_t>(scenes.size()), g_travelManager->Total);
    ASSERT_TRUE(ToTheMap());
    CheckQuestDone("QUEST_LEISURE", log);
    CheckRewards("QUEST_LEISURE", rewards);
    std::printf("[ walk ] leisure quest: %lld frames, day %d\n", static_cast<long long>(framesRun - firstFrame),
                g_currentDay);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestLeisureTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
