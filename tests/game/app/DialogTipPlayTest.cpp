// A tip due while a dialog is open, played on the staged data in both
// layouts with the tutorial on: the bank's own tip, held back by another tip
// until the player pressed Deposit beside it, does not open over the amount
// dialog; it waits until the dialog closes and then stands on the bank.
#include <gtest/gtest.h>

#include <cmath>

#include "game/sim/city/Tutorial.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewAmountSelect.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiQuantitySelector.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

using DialogTipPlayTest = smoke::SmokeQuestActs;

TEST_P(DialogTipPlayTest, TheBanksTipWaitsForTheAmountDialogToClose) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        // Test hook: the guide's steps before the bank's skipped.
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            g_tutorial->setShown(id, true, true);
    }));
    ViewBuilding *bank = Inside("bldg_bank");
    ASSERT_NE(bank, nullptr);
    // Test hook: the bank's tip still to come, behind a tip of the day that
    // waits for its OK, as the game raises it.
    g_tutorial->setShown("FLU_SHOT_EXPIRE", false, true);
    View::TriggerTutorial("FLU_SHOT_EXPIRE");
    ASSERT_TRUE(WaitForTip("FLU_SHOT_EXPIRE"));
    g_tutorial->setShown("BANK", false, true);
    Step(10);
    // Deposit clicked beside the waiting tip, pressed and let go in one
    // frame as a quick hand does: the tip has been seen, and the click
    // opens the dialog.
    KUIElement *deposit = FindShown("BTN_DEPOSIT", bank->currentPanel);
    ASSERT_NE(deposit, nullptr);
    float x = 0, y = 0;
    deposit->localToWindow(deposit->getWidth() / 2.0f, deposit->getHeight() / 2.0f, &x, &y);
    QuickClickWindow(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
    ASSERT_TRUE(StepUntilTop("ViewAmountSelect", kScreenFrames)) << Describe();
    auto *dialog = static_cast<ViewAmountSelect *>(TopView());
    for (int32_t frame = 0; frame < 60; ++frame) {
        Step();
        ASSERT_FALSE(dialog->IsTutorialPopupShown())
            << "the tip " << dialog->GetTutorialPopupID() << " opened over the amount dialog";
    }
    ASSERT_NE(dialog->selector, nullptr);
    ASSERT_TRUE(Click(dialog->selector->cancelButton));
    ASSERT_TRUE(StepUntil([bank] { return TopView() == bank; }, kScreenFrames)) << Describe();
    EXPECT_TRUE(WaitForTip("BANK"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DialogTipPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
