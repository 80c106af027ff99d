// The statistics, newspaper and politics screens on the shipped layouts and
// strings, in both layouts: the headline of every page the game raises, a
// stored high-score entry read as the outside input it is, and the
// politics screen of a city without a race. No string or template is
// missing on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/ui/KUIButton.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/HistoryEntry.h"
#include "game/sim/city/MayorManager.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/milestones/ViewNewspaper.h"
#include "game/ui/screens/milestones/ViewPolitics.h"
#include "game/ui/screens/milestones/ViewStats.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "tests/game/ui/screens/city/ContentFixture.h"

namespace {

class StatsScreensContentTest : public contenttest::StagedContentOn<paneltest::PanelTest> {
protected:
    void SetUp() override {
        StagedContentOn::SetUp();
        ASSERT_NO_FATAL_FAILURE(MergeStaged({"views"}));
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
        View::viewParent = KUIElement::s_root;
        below = new View("ViewBelow");
        View::PushView(below, false);
        NameRegistry::ClearFailedLookups();
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        View::viewParent = nullptr;
        StagedContentOn::TearDown();
    }

    static KUIElement *Named(View *view, const char *name) {
        auto found = view->namedElements.find(name);
        return found == view->namedElements.end() ? nullptr : found->second;
    }
    static std::string TextOf(View *view, const char *name) {
        auto *text = dynamic_cast<GuiText *>(Named(view, name));
        return text && text->getText() ? text->getText() : "";
    }
    // The screen's continue button clicked; the screen is gone after.
    void Continue(View *screen) {
        auto *button = dynamic_cast<GuiButton *>(Named(screen, "BTN_CONTINUE"));
        ASSERT_NE(button, nullptr);
        KUIElement::sendMessageCode(button, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
        View::UpdateViewStack();
        PendingGarbage::Flush();
        EXPECT_EQ(View::GetTopView(), below);
    }

    View *below = nullptr;
};

TEST_P(StatsScreensContentTest, EveryPageTheGameRaisesShowsItsHeadline) {
    struct Case {
        const char *key;
        bool prize;
        std::vector<std::string> values;
        const char *shown;
    };
    const std::vector<std::string> none(4);
    const Case cases[] = {
        {"NEWS_SPORTS_WIN", false, none, "Orvanta wins the championship!"},
        {"NEWS_SPORTS_LOSS", false, none, "Orvanta's season ends without the title"},
        {"NEWS_MAYOR_ELECTED", false, {"Finn Grant"}, "Finn Grant is the new mayor!"},
        {"NEWS_KNOBEL_PRIZE", false, {"Ada Brook"}, "Ada Brook wins the Knobel Prize!"},
        {"ALERT_SICKNESS_OUTBREAK", false, {"Diner"}, "Superbug outbreak at Diner!"},
        {"ALERT_SICKNESS_CURE", false, {""}, "The superbug is beaten: Orvanta is well again"},
        {"ALERT_PRISON_ARREST", false, {"Ben Carter"}, "Ben Carter arrested and sent to prison"},
        {"ALERT_PRISON_RELEASE", false, {"Ben Carter"}, "Ben Carter walks free from prison"},
        {"NEWS_RESEARCH_4", true, {"Dr. Nia Storm"}, "Dr. Nia Storm completes a study of friendship"},
        // A research page without its researcher still reads.
        {"NEWS_RESEARCH_9", true, {}, " completes a study of pets and health"},
    };
    for (const Case &test : cases) {
        auto *paper = new ViewNewspaper();
        paper->init();
        View::PushView(paper, false);
        paper->SetHeadline(test.key, test.prize, test.values);
        EXPECT_EQ(TextOf(paper, "TXT_HEADLINE"), test.shown) << test.key;
        EXPECT_EQ(paper->GetHeadlineText(), test.shown) << test.key;
        KUIElement *prizeLine = Named(paper, "TXT_PRIZE");
        ASSERT_NE(prizeLine, nullptr);
        EXPECT_EQ(prizeLine->visible, test.prize) << test.key;
        ASSERT_NO_FATAL_FAILURE(Continue(paper)) << test.key;
    }
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
}

TEST_P(StatsScreensContentTest, AStoredEntryShowsItsFiguresAndLeavesOutTextsThisGameLacks) {
    auto *stored = new XMLData();
    stored->SetName("player");
    stored->SetPropertyString("name", "Zoe");
    stored->AddChild("city")->SetPropertyString("currentDay", "42");
    stored->AddChild("score")->SetPropertyInt("current", 1234);
    XMLData::AddFloatMap(stored->AddChild("money"), {{"onhand", 50.75f}, {"inbank", 1000.0f}});
    XMLData *stats = stored->AddChild("stats");
    stats->SetPropertyString("lastThingEaten", "Pizza");
    stats->SetPropertyString("moneySpentTotal", "75");
    // Damaged numbers read as nothing rather than as garbage.
    stats->SetPropertyString("distanceTravelledToday", "nan");
    XMLData *history = stored->AddChild("history");
    HistoryEntry friendMade("HISTORY_FRIEND_ADDED", "");
    friendMade.date = 7;
    friendMade.values = {"Ada Brook", "", ""};
    friendMade.WriteXML(history->AddChild("entry"));
    // A goal reached keeps the goal's name as a text id: the line names the
    // goal, not the challenge that completed it.
    HistoryEntry goal("HISTORY_QUEST_COMPLETED", "");
    goal.date = 8;
    goal.values = {"", "QUEST_STARTING_NAME", ""};
    goal.WriteXML(history->AddChild("entry"));
    HistoryEntry foreign("HISTORY_FROM_ANOTHER_GAME", "");
    foreign.date = 9;
    foreign.WriteXML(history->AddChild("entry"));

    auto *screen = new ViewStats(nullptr, stored);
    View::PushView(screen, false);
    EXPECT_EQ(TextOf(screen, "TXT_TITLE"), "Zoe in numbers");
    // Day indexes count from 0, the player's days from 1.
    EXPECT_EQ(TextOf(screen, "TXT_DAY"), "Day 43, score 1,234");
    EXPECT_EQ(TextOf(screen, "TXT_MONEY"), "Money: $50 in hand, $1,000 in the bank");
    EXPECT_EQ(TextOf(screen, "TXT_LAST_EATEN"), "Last meal: Pizza");
    EXPECT_EQ(TextOf(screen, "TXT_LAST_TALKED"), "Last talked to: nobody yet");
    EXPECT_EQ(TextOf(screen, "TXT_DISTANCE"), "Walked: 0 blocks today, 0 yesterday");
    EXPECT_EQ(TextOf(screen, "TXT_SPENT"), "Spent: $0 today, $0 yesterday, $75 in all");
    EXPECT_EQ(TextOf(screen, "TXT_JOB"), "Job: none yet");
    EXPECT_EQ(screen->GetHistoryLines(),
              (std::vector<std::string>{"Day 9: Reached the Basics goal", "Day 8: Made a friend: Ada Brook"}));
    EXPECT_FALSE(Named(screen, "TXT_HISTORY_EMPTY")->visible);
    // The screen owns the entry: closing it frees both (the sanitizer build
    // reports a leak or a second free).
    ASSERT_NO_FATAL_FAILURE(Continue(screen));

    auto *empty = new XMLData();
    empty->SetName("player");
    auto *blank = new ViewStats(nullptr, empty);
    View::PushView(blank, false);
    EXPECT_TRUE(blank->GetHistoryLines().empty());
    EXPECT_TRUE(Named(blank, "TXT_HISTORY_EMPTY")->visible);
    ASSERT_NO_FATAL_FAILURE(Continue(blank));
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
}

TEST_P(StatsScreensContentTest, WithoutARaceThePoliticsScreenSaysSoAndOffersNoCampaign) {
    ASSERT_EQ(g_mayorManager, nullptr);
    auto *politics = new ViewPolitics();
    View::PushView(politics, false);
    EXPECT_EQ(TextOf(politics, "TXT_MAYOR"), "No race is under way.");
    EXPECT_FALSE(Named(politics, "BTN_CAMPAIGN")->visible);
    EXPECT_FALSE(Named(politics, "TXT_STANDING")->visible);
    EXPECT_TRUE(politics->votes.empty());
    EXPECT_EQ(politics->districtCount, 0);
    // The campaign event without a race changes nothing.
    EventHandler::TriggerEvents(new EEvent("EVENT_POLITICS_SCREEN_CAMPAIGN"));
    EXPECT_EQ(View::GetTopView(), politics);
    ASSERT_NO_FATAL_FAILURE(Continue(politics));
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, StatsScreensContentTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? "Wide" : "Narrow";
                         });

} // namespace
