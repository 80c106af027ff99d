// The player on the map: the companion's steps, a walk home together, no
// visit while the night is pending, the low-energy warning, the edict
// errand, the distance count and the end of the game. The building screen
// opening on arrival and the night on the map screen are the screens' tests
// (PlayerOnMapTest).
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/sim/characters/PlayerWorldTestSupport.h"

namespace playertest {
namespace {

using chartest::EventLog;

class PlayerMapTest : public PlayerWorldFixture {
protected:
    static float Gap(const Character &a, const Character &b) {
        return TessalyExtensions::Distance(a.currentX, a.currentY, b.currentX, b.currentY);
    }
    // A click on the map's widget of the building: the simulation only
    // hands the widget back to the screens for its building id, so a
    // stand-in that is never read serves.
    void Click(const std::string &buildingID) {
        screens->buildingID = buildingID;
        EventHandler::TriggerEvents(
            new EEventGuiBuilding("EVENT_GO_TO_BUILDING", reinterpret_cast<GuiBuilding *>(&widgetStandIn)));
    }
    // The building screens the simulation asked for.
    size_t BuildingScreens() const { return screens->WithPrefix("building ").size(); }

    int widgetStandIn = 0;
};

// [SECTION] Arrival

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
    g_player->visitScore = 7;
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
    EXPECT_EQ(g_player->visitScore, 7) << "no building screen";
    EXPECT_EQ(BuildingScreens(), 0u) << "no building screen";
    EXPECT_EQ(player->GetCurrentActivity(), "");
    EXPECT_EQ(player->activityPartner, nullptr);
    EXPECT_EQ(player->currentX, 0);
}

// [SECTION] The end of the day

TEST_F(PlayerMapTest, NoVisitOpensWhileTheNightIsPending) {
    Click("bldg_gym");
    RunUntil([&] { return player->IsAtDestination(); });
    player->nightPending = true;
    g_player->visitScore = 7;
    const size_t screensBefore = BuildingScreens();
    player->Update();
    EXPECT_EQ(g_player->visitScore, 7);
    EXPECT_EQ(BuildingScreens(), screensBefore);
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
        screens->Clear();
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
        EXPECT_EQ(screens->TipTriggered("EAT_ICON"), t.eatTip);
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

// A walk the energy runs out on turns home, and the player is told where it
// was going; the walk home, or a day ending at a standstill, needs no word.
TEST_F(PlayerMapTest, AWalkTheEnergyRunsOutOnIsNamedAsItTurnsHome) {
    struct Case {
        const char *what;
        const char *from;
        const char *target;
        float energy;
        bool named;
    } cases[] = {
        {"to the gym", "BLDG_APARTMENT", "bldg_gym", 3.0f, true},
        {"home", "BLDG_GYM", "bldg_apartment", 3.0f, false},
        {"standing still", "BLDG_GYM", nullptr, 0.5f, false},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        player->PlaceAt(t.from);
        player->isEndDay = false;
        player->nightPending = false;
        player->nightWarned = false;
        player->energyRanOutOnTheWayTo.clear();
        player->SetTrait("energy", t.energy);
        EventLog log({"EVENT_SET_ONLY_NOTIFICATION"});
        if (t.target) {
            Click(t.target);
            EXPECT_EQ(player->GetDestinationBuildingID(), t.target) << "the walk starts";
        }
        RunUntil([this] { return player->isEndDay; }, 100);
        ASSERT_TRUE(player->isEndDay);
        EXPECT_EQ(player->GetDestinationBuildingID(), "bldg_apartment") << "the walk home";
        const NotificationEntry last = log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION")->GetText();
        if (!t.named) {
            EXPECT_EQ(last.bodyId, "NOTIFY_TIME_NIGHT");
            EXPECT_EQ(player->energyRanOutOnTheWayTo, "") << "the night has nothing to explain";
            continue;
        }
        EXPECT_EQ(last.bodyId, "NOTIFY_WALK_CUT_SHORT") << "the last word, over the night's";
        ASSERT_EQ(last.values.size(), 1u);
        EXPECT_FALSE(last.values[0].empty());
        EXPECT_EQ(player->energyRanOutOnTheWayTo, last.values[0]) << "kept for the night screen";
    }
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
