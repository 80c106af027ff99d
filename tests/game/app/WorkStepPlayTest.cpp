// The tutorial's work steps played on the staged data in both layouts: the
// work step holds the player to the work button only until one shift is
// worked, after which the tip is gone and the row leaves to the map; a
// press beside a tip that waits for its OK closes it and acts; and Escape
// pauses the game in a building as on the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/framework/Database.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/Progress.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/panels/InterfaceWork.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/game/app/CityScreensPlay.h"

namespace {

constexpr const char *kWorkplace = "bldg_diner";

class WorkStepPlayTest : public cityplay::CityScreensPlay {
protected:
    // On the map as the diner's dishwasher, every tip but the two work
    // steps shown (test hook): they are due on entering the workplace.
    ::testing::AssertionResult StartBeforeTheWorkSteps() {
        return StartOnTheMap("Ann", [] {
            g_player->SetJob(g_database->GetDatum("JOB_DISHWASHER"));
            g_tutorial->enabled = true;
            for (auto &[id, tip] : g_tutorial->tips)
                if (id != "WORK_JOB_1" && id != "WORK_JOB_2") g_tutorial->setShown(id, true, true);
        });
    }
};

TEST_P(WorkStepPlayTest, TheWorkStepHoldsThePlayerForOneShiftOnly) {
    ASSERT_TRUE(StartBeforeTheWorkSteps());
    ASSERT_TRUE(Visit(kWorkplace));
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    ASSERT_NE(screen, nullptr) << Describe();
    ASSERT_TRUE(WaitForTip("WORK_JOB_1"));
    ASSERT_TRUE(ClickTab(TabController::kTabWork));
    ASSERT_TRUE(WaitForTip("WORK_JOB_2"));
    // While the step waits, the row does not answer: the tip says what to do.
    EXPECT_FALSE(screen->tabRow->enabled);

    const float before = g_player->GetMoney("onhand");
    ASSERT_TRUE(ClickShown("BTN_WORK"));
    Step(10);
    EXPECT_GT(g_player->GetMoney("onhand"), before) << "no shift was worked";
    EXPECT_FALSE(screen->IsTutorialPopupShown());
    EXPECT_TRUE(screen->tabRow->enabled);

    ASSERT_TRUE(ClickTab(TabController::kTabLeave));
    EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
}

// The first work step keeps the player from leaving while it shows; when
// the settings opened over it drop it, the Map tab leads out again.
TEST_P(WorkStepPlayTest, AWorkStepDroppedUnderTheSettingsLeavesTheMapTabAnswering) {
    ASSERT_TRUE(StartBeforeTheWorkSteps());
    ASSERT_TRUE(Visit(kWorkplace));
    ASSERT_TRUE(WaitForTip("WORK_JOB_1"));
    ASSERT_TRUE(SettingsOpenedAndClosedOverTheBuilding());
    Step(30);
    ASSERT_FALSE(TopView()->IsTutorialPopupShown());
    ASSERT_TRUE(ClickTab(TabController::kTabLeave));
    EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
}

// A tip that waits for its OK does not swallow a press beside it: the
// press on "Work a shift" closes the tip and works the shift.
TEST_P(WorkStepPlayTest, APressBesideATipThatWaitsForItsOKClosesItAndActs) {
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        g_player->SetJob(g_database->GetDatum("JOB_DISHWASHER"));
        // Test hook skipping the shifts of the first days: halfway to
        // expert, so that the next shift raises the halfway tip.
        Progress &progress = g_player->jobs["JOB_DISHWASHER"];
        if (!progress.thresholds.empty()) progress.current = progress.thresholds.front() / 2;
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            if (id != "JOB_EXPERT_1") g_tutorial->setShown(id, true, true);
    }));
    ASSERT_TRUE(Visit(kWorkplace));
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    ASSERT_NE(screen, nullptr) << Describe();
    ASSERT_TRUE(ClickTab(TabController::kTabWork));
    ASSERT_TRUE(StepUntil([] { return FindShown("BTN_WORK") != nullptr; }, kScreenFrames)) << Describe();
    ASSERT_TRUE(ClickShown("BTN_WORK"));
    ASSERT_TRUE(WaitForTip("JOB_EXPERT_1"));
    ASSERT_NE(screen->GetTutorialPopup()->firstButton, nullptr);

    const float before = g_player->GetMoney("onhand");
    ASSERT_TRUE(ClickShown("BTN_WORK"));
    Step(10);
    EXPECT_FALSE(screen->IsTutorialPopupShown());
    EXPECT_GT(g_player->GetMoney("onhand"), before) << "the press beside the tip worked no shift";
}

TEST_P(WorkStepPlayTest, EscapePausesTheGameInABuilding) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_TRUE(Visit(kWorkplace));
    ASSERT_NE(dynamic_cast<ViewBuilding *>(TopView()), nullptr) << Describe();
    Step(30);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(StepUntilTop("ViewSettings", kScreenFrames)) << Describe();
}

// An expert's shift tells the expert bonus in its notice, which shows over
// the work panel (the first notice in the building: the map was the screen
// the last one was drawn on) and reads the raise in the wage shown. The
// wide layout's panel stands across the screen's middle, where a centred
// notice would cross its edge at any height: the notice stands on the
// panel's free part there.
TEST_P(WorkStepPlayTest, AnExpertsShiftTellsTheExpertBonusOverTheWorkPanel) {
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        g_player->SetJob(g_database->GetDatum("JOB_DISHWASHER"));
        // Test hook skipping the shifts of the first days: an expert.
        Progress &progress = g_player->jobs["JOB_DISHWASHER"];
        ASSERT_FALSE(progress.thresholds.empty());
        progress.current = progress.thresholds.front();
        progress.level = 1;
    }));
    ASSERT_TRUE(Visit(kWorkplace));
    ASSERT_NE(dynamic_cast<ViewBuilding *>(TopView()), nullptr) << Describe();
    ASSERT_TRUE(ClickTab(TabController::kTabWork));
    ASSERT_TRUE(StepUntil([] { return FindShown("BTN_WORK") != nullptr; }, kScreenFrames)) << Describe();
    const int32_t bonus = g_player->GetWage() - g_player->GetWageAtLevel("JOB_DISHWASHER", 0);
    ASSERT_GT(bonus, 0);
    ASSERT_TRUE(ClickShown("BTN_WORK"));
    std::string said;
    GuiText *label = nullptr;
    ASSERT_TRUE(StepUntil(
        [&said, &label] {
            std::vector<GuiNotification *> notes;
            AllShown<GuiNotification>(KUIElement::s_root, notes);
            for (GuiNotification *note : notes)
                if (note->GetPhase() == GuiNotification::kHolding && note->GetLabel() && note->GetLabel()->getText()) {
                    label = note->GetLabel();
                    said = label->getText();
                }
            return !said.empty();
        },
        kScreenFrames))
        << "no notice came up over the work panel";
    EXPECT_NE(said.find("Experience bonus"), std::string::npos) << said;
    EXPECT_NE(said.find("+$" + std::to_string(bonus)), std::string::npos) << said;
    // Whole on the screen, and still up a moment later (not ended at once
    // for want of a place).
    Step(10);
    ASSERT_NE(label, nullptr);
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    WindowPoint(label, 0.0f, 0.0f, x0, y0);
    WindowPoint(label, label->getWidth(), label->getTextHeight(), x1, y1);
    int32_t screenX = 0, screenY = 0, screenRight = 0, screenBottom = 0;
    WindowPoint(TopView(), 0.0f, 0.0f, screenX, screenY);
    WindowPoint(TopView(), TopView()->getWidth(), TopView()->getHeight(), screenRight, screenBottom);
    EXPECT_TRUE(x0 >= screenX && x1 <= screenRight && y0 >= screenY && y1 <= screenBottom)
        << "the notice at (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ") is not on the screen";
    EXPECT_GT(label->alpha, 0.5f) << "the notice went at once";
}

INSTANTIATE_TEST_SUITE_P(Layouts, WorkStepPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
