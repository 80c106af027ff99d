// The player on the map screen: the building screen opening on arrival,
// alone and with an activity partner, and the night with the map's tips and
// its night screen. The simulation's side of these, without screens, is in
// the characters' tests.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/widgets/GuiButton.h"
#include "tests/game/sim/characters/PlayerWorldTestSupport.h"
#include "tests/game/ui/screens/CityScreensFixture.h"

namespace playertest {
namespace {

using chartest::EventLog;

class PlayerOnMapTest : public screentest::WithScreens<PlayerWorldFixture> {
protected:
    static float Gap(const Character &a, const Character &b) {
        return TessalyExtensions::Distance(a.currentX, a.currentY, b.currentX, b.currentY);
    }
    void Click(const std::string &buildingID) {
        std::unique_ptr<GuiBuilding> widget(NewBuilding(buildingID, nullptr));
        EventHandler::TriggerEvents(new EEventGuiBuilding("EVENT_GO_TO_BUILDING", widget.get()));
    }
    // A map building of the id, without pictures, under the parent.
    static GuiBuilding *NewBuilding(const std::string &buildingID, KUIElement *parent) {
        XMLData node;
        const std::string text = "<building name=\"" + buildingID + "\"/>";
        node.LoadFromMemory(text.data(), text.size(), false, "building");
        return new GuiBuilding(&node, parent);
    }
    // The map screen on the view stack, known as g_viewMap, with a widget
    // for the home on its "MAP".
    ViewMap *ShowMap() {
        auto *map = new ViewMap();
        auto *streets = new KUIElement(map->container);
        map->namedElements["MAP"] = streets;
        home = NewBuilding("bldg_apartment", streets);
        g_viewMap = map;
        View::PushView(map, true);
        return map;
    }

    GuiBuilding *home = nullptr;
};

TEST_F(PlayerOnMapTest, AloneTheBuildingOpensOnceOnArrival) {
    ShowMap();
    Click("bldg_gym");
    g_player->visitScore = 7;
    const int frames = RunUntil([&] { return player->IsAtDestination(); });
    EXPECT_EQ(frames, 61) << "a step onto the starting waypoint, then 60 of 5";
    EXPECT_EQ(g_player->visitScore, 7) << "arrival is noticed on the next frame";
    player->Update();
    EXPECT_EQ(g_player->visitScore, 0);
    EXPECT_EQ(player->GetDestinationBuildingID(), "");
    EXPECT_EQ(player->GetCurrentBuildingID(), "bldg_gym");

    g_player->visitScore = 7;
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(g_player->visitScore, 7) << "the factory ran once";
}

TEST_F(PlayerOnMapTest, APartnerBehindDelaysTheVisitUntilItStandsThereToo) {
    ShowMap();
    player->StartActivity("ACTIVITY_GYM", ann);
    EXPECT_EQ(ann->currentX, -200) << "the NPC starts from its home";
    g_player->visitScore = 7;

    RunUntil([&] { return player->IsAtDestination(); });
    // The companion kept its distance: it only steps while more than 30
    // behind, and the player walked at its own speed.
    EXPECT_GT(Gap(*player, *ann), 30.0f);
    player->Update();
    EXPECT_FALSE(player->activityBuildingOpen);
    EXPECT_EQ(g_player->visitScore, 7);

    const int frames = RunUntil([&] { return player->activityBuildingOpen; });
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(ann->IsAtDestination());
    EXPECT_EQ(ann->GetDestinationBuildingID(), "bldg_gym");
    EXPECT_EQ(g_player->visitScore, 0);
    EXPECT_EQ(player->GetCurrentActivity(), "ACTIVITY_GYM") << "the map finishes it when the screen closes";

    g_player->visitScore = 7;
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(g_player->visitScore, 7) << "the factory ran once";
}

TEST_F(PlayerOnMapTest, OutOfEnergyMidWalkTheActivityEndsAndNightFallsAfterTheTimeSteps) {
    ShowMap();
    GuiButton button;
    player->StartActivity("ACTIVITY_GYM", ann);
    ann->suggestedActivity = g_database->GetDatum("ACTIVITY_GYM");
    RunUntil([] { return false; }, 11);
    ASSERT_EQ(player->currentX, 50);

    EventLog log({"EVENT_PLAYER_GOING_HOME", "EVENT_POPUP_CHARACTER", "EVENT_MAP_SHOW_NIGHT",
                  "EVENT_SLEEP_VIEW", "EVENT_SET_ONLY_NOTIFICATION"});
    player->SetTrait("energy", 0.5f);
    player->Update();
    EXPECT_FALSE(button.IsActive());
    EXPECT_EQ(player->GetCurrentActivity(), "");
    EXPECT_EQ(player->activityPartner, nullptr);
    EXPECT_EQ(ann->suggestedActivity, nullptr);
    EXPECT_EQ(log.Count("EVENT_POPUP_CHARACTER"), 0u) << "dropped without its result";
    EXPECT_TRUE(player->nightPending);
    EXPECT_TRUE(player->isEndDay);
    EXPECT_TRUE(home->IsSelected());
    // The step holds the tired player where it stands.
    EXPECT_EQ(player->GetDestinationBuildingID(), "");
    EXPECT_EQ(player->currentX, 50);
    EXPECT_EQ(g_viewMap->GetTutorialPopupID(), "TIME_UP_1");
    EXPECT_TRUE(g_tutorial->isShown("TIME_UP_1"));
    EXPECT_EQ(View::GetPendingTutorials(), std::deque<std::string>{"TIME_UP_2"})
        << "it waits for the answer to the first";
    // Night falls, and the player is told the walk was cut short.
    const std::vector<std::string> notes = log.NotificationIDs();
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[notes.size() - 2], "NOTIFY_TIME_NIGHT");
    EXPECT_EQ(notes.back(), "NOTIFY_WALK_CUT_SHORT");

    // The player closes each step; the next step, shown while the player is
    // still out of energy, holds the walk again, so night falls where the
    // steps held the player.
    for (int frame = 0; frame < 40 && log.Count("EVENT_SLEEP_VIEW") == 0; ++frame) {
        if (g_viewMap->tutorialPopup) g_viewMap->tutorialPopup->setVisible(false, false);
        g_viewMap->Update();
    }
    EXPECT_EQ(log.Count("EVENT_PLAYER_GOING_HOME"), 1u);
    // The player's night, and the night screen the map opens repeats it.
    EXPECT_EQ(log.Count("EVENT_MAP_SHOW_NIGHT"), 2u);
    ASSERT_EQ(log.Count("EVENT_SLEEP_VIEW"), 1u);
    EXPECT_EQ(log.events.back()->GetName(), "EVENT_SLEEP_VIEW") << "after the night";
    EXPECT_EQ(player->currentX, 50);
    EXPECT_FALSE(player->nightPending);
    EXPECT_EQ(player->GetDestinationBuildingID(), "");
}

TEST_F(PlayerOnMapTest, TheNightWaitsUntilTheMapIsTheTopView) {
    auto *map = new ViewMap();
    g_viewMap = map;
    View::PushView(new View("ViewPopup"), true);
    EventLog log({"EVENT_MAP_SHOW_NIGHT", "EVENT_SLEEP_VIEW"});
    player->SetTrait("energy", 0.0f);
    RunUntil([] { return false; }, 5);
    EXPECT_TRUE(player->nightPending);
    EXPECT_EQ(log.Count("EVENT_MAP_SHOW_NIGHT"), 0u);

    View::PushView(map, true);
    player->Update();
    // The player's night, and the night screen the map opens repeats it.
    EXPECT_EQ(log.Count("EVENT_MAP_SHOW_NIGHT"), 2u);
    EXPECT_EQ(log.Count("EVENT_SLEEP_VIEW"), 1u);
}

TEST_F(PlayerOnMapTest, APlayerLoadedOutOfEnergyGetsTheNightOnTheFirstFrame) {
    player->SetTrait("energy", 0.5f);
    XMLData root;
    player->save(&root);
    ASSERT_NE(root.GetChild("player"), nullptr);
    player->isEndDay = false;
    player->InitWithProfileXML(root.GetChild("player"));
    ASSERT_TRUE(player->nightPending);

    ShowMap();
    EventLog log({"EVENT_MAP_SHOW_NIGHT", "EVENT_PLAYER_GOING_HOME"});
    player->Update();
    // The player's night, and the night screen the map opens repeats it.
    EXPECT_EQ(log.Count("EVENT_MAP_SHOW_NIGHT"), 2u);
    EXPECT_EQ(log.Count("EVENT_PLAYER_GOING_HOME"), 0u);
}

} // namespace
} // namespace playertest
