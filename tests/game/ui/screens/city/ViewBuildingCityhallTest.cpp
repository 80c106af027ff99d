// The city hall screen: the job board as its main panel, the job alerts
// cleared on entry, leaving after the first hire of the tutorial, and the
// edicts panel of a pending edict choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "game/ui/panels/InterfaceEdicts.h"
#include "game/ui/screens/city/ViewBuildingCityhall.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

using buildingtest::BuildingTest;

class ViewBuildingCityhallTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        merge(R"(<data><interfaces><interface name="cityhall"><container name="main"/></interface>)"
              R"(<interface name="edicts"><container name="main"/></interface></interfaces></data>)");
        World(buildingtest::BuildingRecord("bldg_cityhall"));
        g_alertManager = new AlertManager();
    }
    void TearDown() override {
        delete g_tutorial;
        g_tutorial = nullptr;
        delete g_alertManager;
        g_alertManager = nullptr;
        BuildingTest::TearDown();
    }
    static ViewBuildingCityhall *Enter() {
        ViewBuilding::CreateForBuilding(nullptr, "bldg_cityhall");
        return dynamic_cast<ViewBuildingCityhall *>(View::GetTopView());
    }
};

TEST_F(ViewBuildingCityhallTest, TheJobBoardIsTheMainPanelAndJobAlertsAreGone) {
    g_alertManager->alerts = {AlertRecord(ViewBuildingCityhall::kJobAlertType, "JOB_TELLER"), AlertRecord(201),
                              AlertRecord(ViewBuildingCityhall::kJobAlertType, "JOB_NONE")};
    ViewBuildingCityhall *screen = Enter();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->interfaceCityhall, nullptr);
    EXPECT_EQ(screen->interfaceCityhall->owner, screen);
    EXPECT_EQ(screen->currentPanel, screen->interfaceCityhall);
    EXPECT_EQ(screen->tabRow->mainTabLabel, "TAB_JOB_BOARD");
    EXPECT_EQ(screen->mainTabName, "TAB_SHOP");
    EXPECT_EQ(screen->edictsPanel, nullptr);
    std::vector<int32_t> types;
    for (const AlertRecord &alert : g_alertManager->alerts)
        types.push_back(alert.type);
    EXPECT_EQ(types, (std::vector<int32_t>{201}));
    // The hall's footsteps come back every 750 to 1500 frames.
    ASSERT_EQ(screen->incidentalSounds.size(), 2u);
    for (const char *key : {"STEPS_A", "STEPS_B"}) {
        EXPECT_EQ(screen->incidentalSounds[key].minimum, 750) << key;
        EXPECT_EQ(screen->incidentalSounds[key].maximum, 1500) << key;
    }
    EXPECT_EQ(screen->ambienceQueue.size(), 5u);
}

TEST_F(ViewBuildingCityhallTest, TheFirstHireOfTheTutorialLeavesLaterOnesStay) {
    ViewBuildingCityhall *screen = Enter();
    ASSERT_NE(screen, nullptr);
    EventHandler::TriggerEvents(new EEvent("EVENT_JOB_HIRED"));
    EXPECT_EQ(screen->closeCount, 1);
    EXPECT_FALSE(screen->IsActive());
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), map);
    PendingGarbage::Flush();

    g_tutorial = new Tutorial();
    g_tutorial->setShown("GET_JOB_3", true, true);
    screen = Enter();
    ASSERT_NE(screen, nullptr);
    EventHandler::TriggerEvents(new EEvent("EVENT_JOB_HIRED"));
    EXPECT_EQ(screen->closeCount, 0);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), screen);
}

TEST_F(ViewBuildingCityhallTest, APendingEdictChoiceOpensTheEdictsPanelOverTheBoard) {
    g_player->settingEdicts = true;
    ViewBuildingCityhall *screen = Enter();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->edictsPanel, nullptr);
    EXPECT_EQ(screen->edictsPanel->owner, screen);
    EXPECT_EQ(screen->currentPanel, screen->edictsPanel);
    EXPECT_EQ(screen->tabPanels[TabController::kTabEdicts], screen->edictsPanel);
    EXPECT_EQ(screen->tabRow->selectedTab, TabController::kTabEdicts);
    EXPECT_TRUE(TabIds(screen).empty());

    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    EXPECT_EQ(screen->currentPanel, screen->interfaceCityhall);
    EXPECT_TRUE(log.empty() || log.back() != "EVENT_CLOSE");
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    EXPECT_EQ(log.back(), "EVENT_CLOSE");
}

} // namespace
