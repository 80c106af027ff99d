// The tab already selected in a building's row, clicked, played on the
// staged data in both layouts: in the hospital the "Waiting room" tab is the
// panel on screen; the panel is headed so, and a click on the tab says that
// the player is there, naming the building and the tab.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/KUIElement.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

class SelectedTabPlayTest : public smoke::SmokeQuestActs {
protected:
    // The selected tab of the screen's row, clicked where it shows.
    ::testing::AssertionResult ClickSelectedTab(ViewBuilding *screen) {
        GuiTab *tab = screen->tabRow && screen->tabRow->tabBar
                          ? screen->tabRow->tabBar->FindTab(screen->tabRow->selectedTab)
                          : nullptr;
        if (!tab) return ::testing::AssertionFailure() << "no selected tab";
        StepUntil([tab] { return !tab->isAnimating(); }, kScreenFrames);
        auto clicked = Click(tab);
        Step(10);
        return clicked;
    }
};

TEST_P(SelectedTabPlayTest, TheHospitalsWaitingRoomIsThePanelShownAndSaysSo) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ViewBuilding *hospital = Inside("bldg_hospital");
    ASSERT_NE(hospital, nullptr);
    ASSERT_TRUE(PanelIn(hospital, "InterfaceHospital"));
    ASSERT_EQ(hospital->tabRow->selectedTab, TabController::kTabMain);
    KUIElement *tab = hospital->tabRow->tabBar->FindTab(TabController::kTabMain);
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(FindByText("Waiting room", tab), nullptr) << "the tab's label";
    EXPECT_NE(FindByText("Waiting room", hospital->currentPanel), nullptr) << "the panel's heading names its tab";

    ASSERT_TRUE(ClickSelectedTab(hospital));
    EXPECT_TRUE(StepUntil(
        [] {
            return FindByText("You are already at the Hospital, on its Waiting room tab.", KUIElement::s_root) !=
                   nullptr;
        },
        kScreenFrames))
        << "the click said nothing, or named no place";
    EXPECT_EQ(smoke::PanelClass(hospital->currentPanel), "InterfaceHospital");
    EXPECT_EQ(Top(), "ViewBuildingHospital");
}

INSTANTIATE_TEST_SUITE_P(Layouts, SelectedTabPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
