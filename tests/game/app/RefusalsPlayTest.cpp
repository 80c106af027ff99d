// Refusals played on the staged data in both layouts, by input: each click
// the game turns down is answered with words that say why, or does what it
// shows. A proposal too early, without a ring or to a partner not close
// enough; the new-jobs notice, which names where the jobs are applied for;
// an application for a job the player does not qualify for; a click on
// the map while the sale morning's tip points at the alert; the sale's
// popup, whose alert bar tip waits until it is closed and answers to
// Escape without pausing the game; a click on a
// locked menu-bar button, which says what opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/KUIElement.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/RGB.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/SharedConstants.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/milestones/ViewFriends.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

class RefusalsPlayTest : public smoke::SmokeQuestActs {
protected:
    // The popup on top reads the words (a part of its text, case aside);
    // failure names what is on top instead.
    ::testing::AssertionResult PopupSays(const std::string &words) {
        if (!StepUntil([] { return Top() == "ViewPopup"; }, kScreenFrames))
            return ::testing::AssertionFailure() << "no popup but " << Describe();
        Step(20);
        if (!FindByText(words, TopView()))
            return ::testing::AssertionFailure() << "the popup does not say \"" << words << "\": " << Describe();
        return ::testing::AssertionSuccess();
    }

    // On the friends screen: the card of the person clicked.
    ::testing::AssertionResult SelectCard(NPC *person) {
        auto *friends = dynamic_cast<ViewFriends *>(TopView());
        if (!friends || !friends->friendGrid) return ::testing::AssertionFailure() << "no friends screen";
        for (KUIElement *card : friends->friendGrid->GetItems()) {
            if (!FindByText(person->GetName(), card)) continue;
            if (auto clicked = Click(card); !clicked) return clicked;
            Step(5);
            return friends->selected == person ? ::testing::AssertionSuccess()
                                               : ::testing::AssertionFailure() << "the card did not select";
        }
        return ::testing::AssertionFailure() << "no card of " << person->GetName();
    }
};

TEST_P(RefusalsPlayTest, AProposalTurnedDownSaysWhy) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    NPC *ada = g_player->FindNPCByName("Ada Brook");
    ASSERT_NE(ada, nullptr);
    // Test hook: the chats of the first weeks, which make Ada a friend who
    // would go on a date.
    ada->AdjustRelationship(ada->GetParameter("canDate") - ada->relationship);
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_MADE_NEW_FRIEND", g_player, "", 0));
    Step(2);
    ASSERT_TRUE(ClickShown("BTN_FRIENDS"));
    ASSERT_TRUE(StepUntilTop("ViewFriends", kScreenFrames)) << Describe();
    Step(10);
    ASSERT_TRUE(SelectCard(ada));
    ASSERT_TRUE(ClickShown("BTN_DATE"));
    Step(5);
    ASSERT_EQ(g_player->partner, ada);
    ASSERT_FALSE(ada->CanMarry());

    const struct {
        const char *when;
        int32_t daysDating;
        bool ring;
        const char *says;
    } proposals[] = {
        {"on the day of the first date", 0, false, "only just started dating"},
        {"without a ring", 3, false, "without a ring"},
        // Everything else in place: the bond is what is missing.
        {"with a ring, ten days on, not yet close", 10, true, "not close enough"},
    };
    for (const auto &proposal : proposals) {
        SCOPED_TRACE(proposal.when);
        // Test hook: the days of dating, and the ring bought at the mall.
        g_player->daysSinceDating = proposal.daysDating;
        if (proposal.ring && g_player->GetRingLevel() < 0) g_player->AddItemCopy("ITEM_SMALL_RING", true, RGB4());
        ASSERT_TRUE(ClickShown("BTN_MARRY"));
        EXPECT_TRUE(PopupSays(proposal.says));
        ASSERT_TRUE(AcceptPopup());
        ASSERT_TRUE(StepUntilTop("ViewFriends", kScreenFrames)) << Describe();
        EXPECT_FALSE(g_player->married);
    }
}

TEST_P(RefusalsPlayTest, TheNewJobsNoticeNamesWhereToApplyAndTheBoardSaysWhyNot) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));

    // The job board turns down the bank teller's job and says what it asks.
    ViewBuilding *hall = Inside("bldg_cityhall");
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(ClickInPanel(hall, "btn_cityhall_JOB_TELLER"));
    Step(30);
    ASSERT_TRUE(ClickInPanel(hall, "BTN_APPLY"));
    EXPECT_TRUE(PopupSays("Intelligence 111 needed"));
    ASSERT_TRUE(AcceptPopup());
    EXPECT_NE(g_player->GetJobID(), "JOB_TELLER");
    ASSERT_TRUE(Out());

    // Test hook: the weeks of study that bring the teller's intelligence.
    g_player->SetTrait("intelligence", 111.0f);
    ASSERT_TRUE(StepUntil([] { return g_alertBar && !g_alertBar->GetIcons().empty(); }, kScreenFrames))
        << "no alert of the new job";
    GuiButton *alert = g_alertBar->GetIcons().front();
    StepUntil([alert] { return !alert->isAnimating(); }, kScreenFrames);
    ASSERT_TRUE(Click(alert));
    // The bank has no job board: the notice sends the player to the one
    // at city hall.
    EXPECT_TRUE(PopupSays("Bank Teller"));
    EXPECT_TRUE(FindByText("city hall", TopView())) << Describe();
    ASSERT_TRUE(AcceptPopup());

    // The board celebrates the job it opened, then takes the application.
    hall = Inside("bldg_cityhall");
    ASSERT_NE(hall, nullptr);
    // The celebration scrolls the board to the job and plays over it.
    Step(240);
    ASSERT_TRUE(ClickInPanel(hall, "btn_cityhall_JOB_TELLER"));
    ASSERT_TRUE(StepUntil([hall] { return smokedays::FindShown(hall->currentPanel, "BTN_APPLY") != nullptr; }, 600))
        << Describe();
    ASSERT_TRUE(ClickInPanel(hall, "BTN_APPLY"));
    Step(30);
    AcceptPopups();
    EXPECT_EQ(g_player->GetJobID(), "JOB_TELLER");
}

TEST_P(RefusalsPlayTest, TheSaleMorningsTipLeavesTheMapOpen) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook: the tutorial's first days behind the player, who follows
    // it; the sale the city draws on a morning, brought to this one.
    g_tutorial->enabled = true;
    for (auto &[id, tip] : g_tutorial->tips)
        if (id != "SALE" && id != "ALERT_BAR") tip.shown = true;
    EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(kAlertSale, "25", "Bank", "")));
    ASSERT_TRUE(WaitForTip("SALE"));

    // A player who goes elsewhere first is not held by the tip.
    ASSERT_TRUE(Visit("bldg_bank"));
    EXPECT_EQ(Top(), "ViewBuildingBank");
}

// The sale's popup and the alert bar's tip show one at a time: the tip
// waits on the map until the popup is closed, and meanwhile the alert bar
// takes other alerts as ever (the flu shot's running out, here). The tip
// stands whole on the screen.
TEST_P(RefusalsPlayTest, TheSalesPopupAndTheAlertBarsTipShowOneAtATime) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook: the tutorial's first days behind the player, as above.
    g_tutorial->enabled = true;
    for (auto &[id, tip] : g_tutorial->tips)
        if (id != "SALE" && id != "ALERT_BAR") tip.shown = true;
    EventHandler::TriggerEvents(
        new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(kAlertSale, "25", "Bank", "")));
    ASSERT_TRUE(WaitForTip("SALE"));
    ASSERT_NE(g_alertBar, nullptr);
    ASSERT_FALSE(g_alertBar->GetIcons().empty());
    Step(60);
    ASSERT_TRUE(Click(g_alertBar->GetIcons().front()));
    ASSERT_TRUE(StepUntilTop("ViewPopup", kScreenFrames)) << Describe();
    Step(30);
    for (View *view : View::GetViewStack())
        EXPECT_FALSE(view->IsTutorialPopupShown())
            << view->GetClassName() << " shows " << view->GetTutorialPopupID() << " with the sale's popup";

    // An alert raised while the popup is read stays on the bar.
    const size_t before = g_alertManager->alerts.size();
    EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(303, "", "", "")));
    EXPECT_EQ(g_alertManager->alerts.size(), before + 1) << "the alert was dropped";

    ASSERT_TRUE(AcceptPopup());
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    ASSERT_TRUE(WaitForTip("ALERT_BAR"));
    Step(30);
    GuiTutorialPopup *tip = g_viewMap->GetTutorialPopup();
    ASSERT_NE(tip, nullptr);
    drawcheck::Box drawn = drawcheck::ElementBox(tip->frameContainer);
    const drawcheck::Box guide = drawcheck::ElementBox(tip->guide);
    drawn = {std::min(drawn.x0, guide.x0), std::min(drawn.y0, guide.y0), std::max(drawn.x1, guide.x1),
             std::max(drawn.y1, guide.y1)};
    const drawcheck::Box screen{0.0f, 0.0f, float(ScreenGeometry::LogicalWidth()),
                                float(ScreenGeometry::kLogicalHeight)};
    EXPECT_TRUE(drawcheck::Inside(drawn, screen)) << "the tip at " << drawn.Text() << " leaves the screen";

    // Escape answers the tip's one button and goes no further: the map
    // stays on top, not paused.
    PressKey(VK_ESCAPE);
    Step(10);
    EXPECT_FALSE(g_viewMap->IsTutorialPopupShown());
    EXPECT_EQ(TopView(), g_viewMap) << Describe();
}

TEST_P(RefusalsPlayTest, ALockedMenuBarButtonSaysWhatOpensIt) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // A new city has held no election and the player has won no trophy.
    const struct {
        const char *button;
        const char *says;
    } locks[] = {
        {"BTN_POLITICS", "first election"},
        {"BTN_TROPHIES", "first trophy"},
    };
    for (const auto &lock : locks) {
        SCOPED_TRACE(lock.button);
        ASSERT_TRUE(ClickShown(lock.button));
        EXPECT_TRUE(PopupSays(lock.says));
        ASSERT_TRUE(AcceptPopup());
        ASSERT_TRUE(StepUntil([] { return g_viewMap && TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RefusalsPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
