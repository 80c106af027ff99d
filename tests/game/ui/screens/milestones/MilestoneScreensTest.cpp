// The night, morning, friends, politics and outro screens in their least
// form: what each raises when made, closed and deleted, and how each lets
// the player go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BankManager.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/screens/milestones/ViewFriends.h"
#include "game/ui/screens/milestones/ViewMorning.h"
#include "game/ui/screens/milestones/ViewOutro.h"
#include "game/ui/screens/milestones/ViewPolitics.h"
#include "game/ui/screens/milestones/ViewSleep.h"

namespace {

// The events raised, as "name" or "name true/false" for a bool payload.
std::vector<std::string> raised;

void Keep(EEvent *event) {
    auto *flag = dynamic_cast<EEventBool *>(event);
    raised.push_back(event->GetName() + (flag ? (flag->GetBool() ? " true" : " false") : ""));
}

class MilestoneScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        raised.clear();
        for (const char *name : {"EVENT_MAP_SHOW_NIGHT", "EVENT_MAP_SHOW_DAY", "EVENT_TOGGLE_ALERTS_MENU_STATS",
                                 "EVENT_SHOW_MORNING_SCREEN", "EVENT_CLOSE", "EVENT_CLOSE_MORNING",
                                 "EVENT_CHECK_RENT_STATUS"})
            EventHandler::appendStaticCallback(name, Keep);
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        EventHandler::reset();
    }
    static void Raise(const char *name) { EventHandler::TriggerEvents(new EEvent(name)); }
};

TEST_F(MilestoneScreensTest, TheNightEndsOnceOnItsButtonOrAfterNinetyFrames) {
    for (const bool byButton : {true, false}) {
        raised.clear();
        auto *sleep = new ViewSleep();
        View::PushView(sleep, false);
        EXPECT_EQ(raised, (std::vector<std::string>{"EVENT_MAP_SHOW_NIGHT", "EVENT_TOGGLE_ALERTS_MENU_STATS false"}));
        raised.clear();
        if (byButton) {
            Raise("EVENT_SLEEP_CONTINUE");
        } else {
            for (int frame = 1; frame < ViewSleep::kNightFrames; ++frame)
                sleep->Update();
            EXPECT_TRUE(raised.empty()) << "frame 89 is still night";
            sleep->Update();
        }
        EXPECT_EQ(raised, std::vector<std::string>{"EVENT_SHOW_MORNING_SCREEN true"}) << byButton;
        EXPECT_EQ(sleep->closeCount, 1);
        sleep->Update();
        Raise("EVENT_SLEEP_CONTINUE");
        EXPECT_EQ(raised.size(), 1u) << "the morning comes once";
        View::ClearViewStack();
    }
}

TEST_F(MilestoneScreensTest, TheNightRefillsThePlayersEnergyToItsMaximumAndHungerBites) {
    // A happy player: the night gives the whole energy maximum back and no
    // more, whatever is left at bedtime (the early-to-bed bonus has nothing
    // to make good); after a day without food a quarter less and a tenth of
    // the happiness scale, which an early night does not give back.
    const int32_t day = g_currentDay;
    const struct {
        int32_t currentDay;
        float left;
        bool fed;
        float energy, happiness;
    } cases[] = {{10, 0, true, 600, 800},   {10, 0, false, 450, 700}, {10, 400, true, 600, 800},
                 {10, 400, false, 450, 700}, {1, 400, true, 600, 800}, {1, 400, false, 450, 700}};
    for (const auto &c : cases) {
        g_currentDay = c.currentDay;
        g_player = new Player();
        g_player->SetTrait("energymax", 600.0f);
        g_player->SetTrait("energy", c.left);
        g_player->SetTrait("happiness", 800.0f);
        g_player->hasEaten = c.fed;
        auto *sleep = new ViewSleep();
        View::PushView(sleep, false);
        EXPECT_EQ(g_player->GetTrait("energy"), c.left) << "not before the night is over";
        Raise("EVENT_SLEEP_CONTINUE");
        EXPECT_EQ(g_player->GetTrait("energy"), c.energy) << c.currentDay << " " << c.left << " " << c.fed;
        EXPECT_EQ(g_player->GetTrait("happiness"), c.happiness) << c.currentDay << " " << c.left << " " << c.fed;
        EXPECT_EQ(g_player->GetTrait("energymax"), 600.0f);
        View::ClearViewStack();
        delete g_player;
        g_player = nullptr;
    }
    g_currentDay = day;
}

// The tally's change of happiness is the day's, from the morning to after
// the night: shifts that cost happiness show, a night that gives some back
// adds to them, and only a day that changed nothing says so. The day's own
// part has its line among the causes, as the night's hunger has.
TEST_F(MilestoneScreensTest, TheNightsTallyShowsTheDaysChangeOfHappiness) {
    const struct {
        float morning, bedtime;
        bool fed;
        int32_t shown;
        const char *amountID;
        int32_t dayLine;
    } cases[] = {{800, 790, true, -10, "SLEEP_AMOUNT_HAPPINESS_LOSS", -10},
                 {800, 800, true, 0, "SLEEP_AMOUNT_NO_CHANGE", 0},
                 {700, 690, false, -110, "SLEEP_AMOUNT_HAPPINESS_LOSS", -10},
                 {650, 700, false, -50, "SLEEP_AMOUNT_HAPPINESS_LOSS", 50},
                 {800, 830, true, 30, "SLEEP_AMOUNT_HAPPINESS", 30},
                 {50, 40, false, -50, "SLEEP_AMOUNT_HAPPINESS_LOSS", -10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.morning);
        g_player = new Player();
        g_player->SetTrait("happiness", c.morning);
        g_player->happinessAtStartOfDay = static_cast<int32_t>(c.morning);
        g_player->SetTrait("happiness", c.bedtime);
        g_player->hasEaten = c.fed;
        auto *sleep = new ViewSleep();
        View::PushView(sleep, false);
        const ViewSleep::Line *total = sleep->FindLine("INFO_TOTAL_HAPPINESS");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->amount, c.shown);
        EXPECT_EQ(total->amountID, c.amountID);
        const ViewSleep::Line *day = sleep->FindLine("INFO_DAY");
        if (c.dayLine == 0) {
            EXPECT_EQ(day, nullptr) << "a day that changed nothing has no line";
        } else {
            ASSERT_NE(day, nullptr);
            EXPECT_EQ(day->amount, c.dayLine);
            EXPECT_EQ(day->amountID, c.dayLine < 0 ? "SLEEP_AMOUNT_HAPPINESS_LOSS" : "SLEEP_AMOUNT_HAPPINESS")
                << "a loss reads as one";
        }
        Raise("EVENT_SLEEP_CONTINUE");
        EXPECT_EQ(g_player->GetTrait("happiness") - c.morning, static_cast<float>(c.shown))
            << "the line is what the day and the night did";
        View::ClearViewStack();
        delete g_player;
        g_player = nullptr;
    }
}

TEST_F(MilestoneScreensTest, TheNightsInterestLinesAddUpToTheBalanceShown) {
    // $150 at 2.5% a night: the balance keeps its cents, and the lines
    // shown over the nights must sum to the whole dollars it gained.
    delete g_bankManager;
    g_bankManager = new BankManager();
    g_player = new Player();
    g_player->AdjustMoney("inbank", 150.0f, false);
    int32_t summed = 0;
    for (int night = 0; night < 4; ++night) {
        auto *sleep = new ViewSleep();
        View::PushView(sleep, false);
        const ViewSleep::Line *line = sleep->FindLine("INFO_INTEREST");
        ASSERT_NE(line, nullptr);
        summed += line->amount;
        View::ClearViewStack();
        g_bankManager->advanceDay();
    }
    EXPECT_EQ(150 + summed, static_cast<int32_t>(g_player->GetMoney("inbank")));
    EXPECT_EQ(summed, 15);
    delete g_player;
    g_player = nullptr;
    delete g_bankManager;
    g_bankManager = nullptr;
}

TEST_F(MilestoneScreensTest, AMorningThatDoesNotAdvanceOnlyTurnsTheMapToDay) {
    auto *below = new View("ViewBelow");
    auto *morning = new ViewMorning(false);
    View::PushView(morning, false);
    EXPECT_EQ(raised, std::vector<std::string>{"EVENT_TOGGLE_ALERTS_MENU_STATS false"});
    raised.clear();
    Raise("EVENT_MORNING_CONTINUE");
    EXPECT_EQ(raised, (std::vector<std::string>{"EVENT_CLOSE", "EVENT_MAP_SHOW_DAY"}));
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), below);
    raised.clear();
    PendingGarbage::Flush();
    EXPECT_EQ(raised, std::vector<std::string>{"EVENT_TOGGLE_ALERTS_MENU_STATS true"})
        << "only an advancing morning raises the close-morning check";
}

// The map checks the last day and saves once an advancing morning has gone;
// one torn down unanswered (the window closed over it) advanced nothing,
// and asks for neither.
TEST_F(MilestoneScreensTest, OnlyAnAdvancingMorningThatWasContinuedRaisesTheCloseMorning) {
    const int32_t day = g_currentDay;
    for (const bool continued : {true, false}) {
        new View("ViewBelow");
        View::PushView(new ViewMorning(true), false);
        if (continued) Raise("EVENT_MORNING_CONTINUE");
        raised.clear();
        View::ClearViewStack();
        PendingGarbage::Flush();
        EXPECT_EQ(std::count(raised.begin(), raised.end(), "EVENT_CLOSE_MORNING"), continued ? 1 : 0) << continued;
        EXPECT_EQ(g_currentDay, day + 1) << "the day advances on the continue alone";
    }
    g_currentDay = day;
}

TEST_F(MilestoneScreensTest, FriendsAndPoliticsCloseOnTheirButtonOrEscape) {
    struct Case {
        std::function<View *()> make;
        const char *tag;
        const char *button;
    };
    new View("ViewBelow");
    const Case cases[] = {{[] { return new ViewFriends(); }, "ViewFriends", "EVENT_FRIENDS_CONTINUE"},
                          {[] { return new ViewPolitics(); }, "ViewPolitics", "EVENT_POLITICS_CONTINUE"}};
    for (const Case &test : cases) {
        for (const bool byButton : {true, false}) {
            View *screen = test.make();
            EXPECT_TRUE(screen->hasClassTag(test.tag));
            View::PushView(screen, false);
            if (byButton)
                Raise(test.button);
            else
                screen->OnKey(LeastScreen::kKeyEscape, true);
            EXPECT_EQ(screen->closeCount, 1) << test.tag << " " << byButton;
            View::UpdateViewStack();
            PendingGarbage::Flush();
        }
    }
}

TEST_F(MilestoneScreensTest, TheOutroShutsTheStackDownToTheMainMenu) {
    auto *menu = new View("ViewMain");
    View::PushView(new View("ViewMap"), true);
    auto *outro = new ViewOutro();
    View::PushView(outro, true);
    EXPECT_EQ(outro->outro, nullptr) << "no template, no sequence";
    Raise("EVENT_OUTRO_CONTINUE");
    for (int frame = 0; frame < 3; ++frame)
        View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), menu);
}

} // namespace
