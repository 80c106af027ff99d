// Selected rows played on the staged data in both layouts, by input: a job
// chosen on the city hall's board, a dish on the diner's menu and a ride at
// the fair are marked as chosen, and the texts of the marked row or card
// read as clearly against the mark as the contrast check asks of any text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/ui/KUIElement.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/panels/GuiItemButton.h"
#include "tests/game/app/ContrastCheck.h"
#include "tests/game/app/SmokeQuestActs.h"
#include "tests/game/app/SmokeVisits.h"
#include "tests/support/TestSupport.h"

namespace {

class SelectedRowsPlayTest : public smoke::SmokeQuestActs {
protected:
    // The row's mark of a choice is shown, and none of its texts is too
    // faint against what lies under it: the row drawn once without its
    // texts gives their background.
    void CheckTheMarkedRow(const std::string &what, KUIElement *row) {
        ASSERT_NE(row, nullptr) << what;
        EXPECT_NE(FindShown("selected", row), nullptr) << what << " is not marked as chosen";
        const std::vector<contrast::Sample> samples = contrast::Collect(row);
        ASSERT_FALSE(samples.empty()) << what;
        contrast::Hide(samples);
        Step(1);
        const KWindowSystemHeadless::Frame &frame = testsupport::headless().frames.back();
        const std::vector<uint32_t> plain = frame.pixels;
        const int32_t width = frame.width, height = frame.height;
        contrast::Show(samples);
        Step(1);
        const std::vector<std::string> findings =
            contrast::Measure(what, samples, plain.data(), nullptr, width, height);
        EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(findings);
    }
};

TEST_P(SelectedRowsPlayTest, TheChosenJobOnTheBoardReadsClearly) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ViewBuilding *hall = Inside("bldg_cityhall");
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(ClickInPanel(hall, "btn_cityhall_JOB_CLERK"));
    Step(60);
    CheckTheMarkedRow("the job board's row", FindShown("btn_cityhall_JOB_CLERK", hall->currentPanel));
}

TEST_P(SelectedRowsPlayTest, TheChosenDishOnTheMenuReadsClearly) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ViewBuilding *diner = Inside("bldg_diner");
    ASSERT_NE(diner, nullptr);
    const auto onTheMenu = [diner] {
        return diner->currentPanel && diner->currentPanel->getName() &&
               std::string(diner->currentPanel->getName()) == "food" && !diner->currentPanel->isAnimating();
    };
    if (!onTheMenu()) {
        ASSERT_TRUE(ClickTab(TabController::kTabMain));
    }
    ASSERT_TRUE(StepUntil(onTheMenu, kScreenFrames)) << Describe();
    Step(30);
    std::vector<GuiItemButton *> menu;
    smoke::AllShown<GuiItemButton>(diner->currentPanel, menu);
    ASSERT_FALSE(menu.empty()) << "the diner's menu is empty";
    ASSERT_TRUE(Click(menu.front()));
    Step(60);
    CheckTheMarkedRow("the diner's dish", menu.front());
}

TEST_P(SelectedRowsPlayTest, TheChosenRideAtTheFairReadsClearly) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ViewBuilding *fair = Inside("bldg_fairgrounds");
    ASSERT_NE(fair, nullptr);
    ASSERT_TRUE(PanelIn(fair, "InterfaceFairgrounds"));
    ASSERT_TRUE(ClickCard(fair, "RIDE_CAROUSEL"));
    Step(60);
    std::vector<GuiItemButton *> rides;
    smoke::AllShown<GuiItemButton>(fair->currentPanel, rides);
    GuiItemButton *carousel = nullptr;
    for (GuiItemButton *ride : rides)
        if (ride->GetItemRecord().id == "RIDE_CAROUSEL") carousel = ride;
    CheckTheMarkedRow("the fair's ride", carousel);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SelectedRowsPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
