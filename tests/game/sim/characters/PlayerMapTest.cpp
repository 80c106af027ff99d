// The player on the map: arrival alone and with an activity partner, the
// companion's steps, running out of energy and the night, the low-energy
// warning, the edict errand, the distance count and the end of the game.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/hud/GuiTutorialPopup.h"
#include "tests/game/sim/characters/PlayerWorldTestSupport.h"

namespace playertest {
namespace {

using chartest::EventLog;

class PlayerMapTest : public PlayerWorldFixture {
protected:
    static float Gap(const Character &a, const Character &b) {
        return TessalyExtensions::Distance(a.currentX, a.currentY, b.currentX, b.currentY);
    }
    void Click(const std::string &buildingID) {
        std::unique_ptr<GuiBuilding> widget(NewBuilding(buildingID, nullptr));
        EventHandler::TriggerEvents(new EEventGuiBuilding("EVENT_GO_TO_BUILDING", widget.get()));
    }
};

// [SECTION] Arrival

TEST_F(PlayerMapTest, AloneTheBuildingOpensOnceOnArrival) {
    ShowMap();
    Click("bldg_gym");
    visitScore = 7;
    const int frames = RunUntil([&] { return player->IsAtDestination(); });
    EXPECT_EQ(frames, 61) << "a step onto the starting waypoint, then 60 of 5";
    EXPECT_EQ(visitScore, 7) << "arrival is noticed on the next frame";
    player->Update();
    EXPECT_EQ(visitScore, 0);
    EXPECT_EQ(player->GetDestinationBuildingID(), "");
    EXPECT_EQ(player->GetCurrentBuildingID(), "bldg_gym");

    visitScore = 7;
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(visitScore, 7) << "the factory ran once";
}

TEST_F(PlayerMapTest, APartnerBehindDelaysTheVisitUntilItStandsThereToo) {
    ShowMap();
    player->StartActivity("ACTIVITY_GYM", ann);
    EXPECT_EQ(ann->currentX, -200) << "the NPC starts from its home";
    visitScore = 7;

    RunUntil([&] { return player->IsAtDestination(); });
    // The companion kept its distance: it only steps while more than 30
    // behind, and the player walked at its own speed.
    EXPECT_GT(Gap(*player, *ann), 30.0f);
    player->Update();
    EXPECT_FALSE(player->activityBuildingOpen);
    EXPECT_EQ(visitScore, 7);

    const int frames = RunUntil([&] { return player->activityBuildingOpen; });
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(ann->IsAtDestination());
    EXPECT_EQ(ann->GetDestinationBuildingID(), "bldg_gym");
    EXPECT_EQ(visitScore, 0);
    EXPECT_EQ(player->GetCurrentActivity(), "ACTIVITY_GYM") << "the map finishes it when the screen closes";

    visitScore = 7;
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(visitScore, 7) << "the factory ran once";
}

TEST_F(PlayerMapTest, TheCompanionWaitsWithin30) {
    ann->home = "bldg_apartment";
    player->StartActivity("ACTIVITY_GYM", ann);
    ASSERT_EQ(ann->currentX, 0);
    RunUntil([] { return false; }, 7);
    ASSERT_EQ(player->currentX, 30);
    EXPECT_EQ(ann->currentX, 0) << "30 behind: it waits";
    RunUntil([&] { return player->IsAtDestination(); });
    EXPECT_GT(ann->currentX, 0) << "more than 30 behind: it follows";
    EXPECT_GE(Gap(*player, *ann), 30.0f);
    RunUntil([&] { return player->activityBuildingOpen; });
    EXPECT_TRUE(ann->IsAtDestination()) << "and catches up once the player has arrived";
}

TEST_F(PlayerMapTest, AWalkTogetherToTheHomeEndsTheActivityThere) {
    player->PlaceAt("BLDG_GYM");
    ann->relationship = 0;
    EventLog log({"EVENT_POPUP_CHARACTER"});
    visitScore = 7;
    player->StartActivity("ACTIVITY_RELAX", ann);
    EXPECT_EQ(player->GetDestinationBuildingID(), "bldg_apartment");

    RunUntil([&] { return log.Count("EVENT_POPUP_CHARACTER") > 0; });
    ASSERT_EQ(log.Count("EVENT_POPUP_CHARACTER"), 1u);
    auto *popup = log.Last<EEventPopupCharacter>("EVENT_POPUP_CHARACTER");
    EXPECT_EQ(popup->GetPopupId(), "POST_ACTIVITY");
    EXPECT_EQ(popup->GetTitle(), "DO_ACTIVITY_HEADER");
    EXPECT_EQ(popup->GetBody(), "DO_ACTIVITY_BODY");
    EXPECT_EQ(popup->GetValues(), std::vector<std::string>{"goodDate"});
    EXPECT_EQ(popup->GetCharacter(), ann);
    EXPECT_EQ(ann->relationship, 33) << "the result of a visit score of 0";
    EXPECT_EQ(visitScore, 7) << "no building screen";
    EXPECT_EQ(player->GetCurrentActivity(), "");
    EXPECT_EQ(player->activityPartner, nullptr);
    EXPECT_EQ(player->currentX, 0);
}

// [SECTION] The end of the day

TEST_F(PlayerMapTest, OutOfEnergyMidWalkTheActivityEndsAndNightFallsAfterTheTimeSteps) {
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
    auto *note = log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetText().bodyId, "NOTIFY_TIME_NIGHT");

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

TEST_F(PlayerMapTest, TheNightWaitsUntilTheMapIsTheTopView) {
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

TEST_F(PlayerMapTest, APlayerLoadedOutOfEnergyGetsTheNightOnTheFirstFrame) {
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

TEST_F(PlayerMapTest, NoVisitOpensWhileTheNightIsPending) {
    Click("bldg_gym");
    RunUntil([&] { return player->IsAtDestination(); });
    player->nightPending = true;
    visitScore = 7;
    player->Update();
    EXPECT_EQ(visitScore, 7);
    EXPECT_EQ(player->GetDestinationBuildingID(), "bldg_gym");
}

// [SECTION] Warnings

TEST_F(PlayerMapTest, TheLowEnergyWarningComesOnceADay) {
    struct Case {
        const char *what;
        float energy;
        bool eaten;
        float onhand;
        const char *note;
        bool eatTip;
    } cases[] = {
        {"hungry with money", 139.0f, false, 3.0f, "NOTIFY_FOOD_STARVING", true},
        {"hungry and poor", 139.0f, false, 2.0f, "NOTIFY_FOOD_STARVING", false},
        {"fed", 139.0f, true, 50.0f, "NOTIFY_TIME_WARNING", false},
        {"not low yet", 140.0f, false, 50.0f, nullptr, false},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        g_tutorial->setShown("EAT_ICON", false, true);
        player->lowEnergyWarned = false;
        player->SetTrait("energy", t.energy);
        player->hasEaten = t.eaten;
        player->SetMoney("onhand", t.onhand);
        EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_START_HUNGER_ANIMATION"});
        player->Update();
        player->Update();
        if (!t.note) {
            EXPECT_EQ(log.events.size(), 0u);
            continue;
        }
        ASSERT_EQ(log.Count("EVENT_SET_ONLY_NOTIFICATION"), 1u);
        EXPECT_EQ(log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION")->GetText().bodyId, t.note);
        EXPECT_EQ(log.Count("EVENT_START_HUNGER_ANIMATION"), t.eaten ? 0u : 1u);
        EXPECT_EQ(g_tutorial->isShown("EAT_ICON"), t.eatTip);
        // Inside a building the screen asks directly: still once.
        player->CheckHungerAndTime();
        EXPECT_EQ(log.Count("EVENT_SET_ONLY_NOTIFICATION"), 1u);
    }
}

// [SECTION] Clicks, the edict errand and the distance

TEST_F(PlayerMapTest, TheEdictErrandRefusesEveryClickAndWalksFastForFree) {
    EventLog log({"EVENT_POPUP"});
    EventHandler::TriggerEvents(new EEvent("EVENT_FORCE_SET_EDICTS"));
    EXPECT_TRUE(player->settingEdicts);
    EXPECT_EQ(player->GetDestinationBuildingID(), "bldg_cityhall");
    player->Update();
    player->Update();
    EXPECT_EQ(player->currentY, 40);
    EXPECT_EQ(player->GetTrait("energy"), 1000);

    Click("bldg_gym");
    Click("bldg_gym");
    ASSERT_EQ(log.Count("EVENT_POPUP"), 2u);
    auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
    EXPECT_EQ(popup->GetPopupId(), "STANDARD");
    EXPECT_EQ(popup->GetTitle(), "BUSY_DOING_EDICTS_TITLE");
    EXPECT_EQ(popup->GetBody(), "BUSY_DOING_EDICTS_BODY");
    EXPECT_EQ(player->GetDestinationBuildingID(), "bldg_cityhall");
}

TEST_F(PlayerMapTest, AClickDuringAnActivityIsRefused) {
    player->StartActivity("ACTIVITY_GYM", ann);
    EventLog log({"EVENT_POPUP"});
    Click("bldg_diner");
    ASSERT_EQ(log.Count("EVENT_POPUP"), 1u);
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetTitle(), "BUSY_DOING_ACTIVITY_TITLE");
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetBody(), "BUSY_DOING_ACTIVITY_BODY");
    EXPECT_EQ(player->GetDestinationBuildingID(), "bldg_gym");
}

TEST_F(PlayerMapTest, WalkingCountsTheDistanceInHundreds) {
    Click("bldg_gym");
    player->distanceTravelledToday = 0.0f;
    RunUntil([] { return false; }, 51);
    EXPECT_EQ(player->currentX, 250);
    EXPECT_NEAR(player->distanceTravelledToday, 2.5f, 1e-5);
    EXPECT_NEAR(player->GetTrait("energy"), 1000 - 51 * 0.45f, 1e-3);
}

// [SECTION] The end of the game

TEST_F(PlayerMapTest, EndGameMarksThePlayerAndRaisesTheCompletion) {
    for (bool omit : {false, true}) {
        SCOPED_TRACE(omit);
        player->gameEnded = false;
        EventLog log({"EVENT_TROPHY_ADD", "EVENT_GAME_COMPLETED"});
        Player::EndGame(player, omit);
        EXPECT_TRUE(player->gameEnded);
        ASSERT_EQ(log.Count("EVENT_TROPHY_ADD"), 1u);
        auto *trophy = log.Last<EEventTrophy>("EVENT_TROPHY_ADD");
        EXPECT_EQ(trophy->GetString(), "TROPHY_UNQUESTIONABLY_AWESOME");
        EXPECT_EQ(trophy->GetInt(), 1);
        EXPECT_EQ(log.Count("EVENT_GAME_COMPLETED"), omit ? 0u : 1u);
    }
}

} // namespace
} // namespace playertest
