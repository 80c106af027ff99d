// The smoke walk's visits on their own, in both layouts: a first start on
// the staged data straight to the map (Ann, her avatar made, the tutorial
// off, every building open), then every building visited by input. What the
// walk saw is checked against the tables: the screen class of every
// building of the factory, every tab each visit offered, every panel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiTextbox.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/game/app/SmokeVisits.h"

namespace {

class SmokeVisitsTest : public smoke::SmokeVisits {
protected:
    // The first start straight to the map, as the map's own tests open it.
    ::testing::AssertionResult ToTheMap() { return StartOnTheMap("Ann"); }
};

TEST_P(SmokeVisitsTest, EveryBuildingEveryTabEveryPanel) {
    ASSERT_TRUE(ToTheMap());
    const auto started = std::chrono::steady_clock::now();
    const int64_t framesBefore = framesRun;

    smoke::VisitsReport report;
    const ::testing::AssertionResult visited = VisitEveryBuilding(report);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ visits   ] %lld frames, %.1f s; days %d to %d, %d nights, %d chats, %zu buildings\n",
                static_cast<long long>(framesRun - framesBefore), seconds, report.firstDay, g_currentDay,
                report.nights, report.chats, report.visited.size());
    ASSERT_TRUE(visited);

    // The milestone screens the menu bar opens.
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, 600)) << Describe();
    EXPECT_TRUE(OpenFriendsAndLeave());
    EXPECT_EQ(Walked().screens.count("ViewFriends"), 1u);

    // The visits alone never take a job and have energy for every
    // building: those panels come with the whole walk's work.
    CheckSeenAgainstTables(report, {"InterfaceWork", "InterfaceWorkShopChoice", "InterfaceSleep"});

    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeVisitsTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
