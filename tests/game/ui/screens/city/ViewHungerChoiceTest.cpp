// The food choice: each place's name and the energy of the way there, a
// place the energy left will not reach, a locked restaurant, a choice that closes the choice and then the building
// screen with the player on the way, and every way out giving the map its
// input back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/sim/characters/Router.h"
#include "game/ui/screens/city/ViewHungerChoice.h"
#include "tests/game/ui/screens/city/FoodFixture.h"

namespace {

class ViewHungerChoiceTest : public foodtest::FoodTest {
protected:
    void TearDown() override {
        if (g_player) g_player->router = nullptr;
        foodtest::FoodTest::TearDown();
    }
    // The bank's screen with the choice opened over it.
    ViewHungerChoice *OpenOverBank() {
        ViewBuilding::CreateForBuilding(nullptr, "bldg_bank");
        EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_RESOLVE_HUNGER"));
        log.clear();
        View *top = View::GetTopView();
        return top && top->hasClassTag("ViewResolveFood") ? static_cast<ViewHungerChoice *>(top) : nullptr;
    }
    static GuiButton *Button(ViewHungerChoice *choice, const char *name) {
        return dynamic_cast<GuiButton *>(choice->namedElements[name]);
    }
    static bool Visible(ViewHungerChoice *choice, const char *name) { return choice->namedElements[name]->visible; }

    // Straight streets from the bank, where the player stands, to the
    // places that are away: the walk to one 100 away takes 20 steps and one
    // on the bank's own spot, 21 x 0.45 energy, 10 in whole units. A place
    // not away shares the bank's spot.
    void Streets(bool restaurantAway, bool dinerAway) {
        router.waypoints.clear();
        router.paths.clear();
        router.waypoints["bldg_bank"] = RouterPoint{0.0f, 0.0f};
        // The restaurant's record names its waypoint "restaurant".
        router.waypoints["restaurant"] = RouterPoint{restaurantAway ? 100.0f : 0.0f, 0.0f};
        router.waypoints["bldg_diner"] = RouterPoint{0.0f, dinerAway ? 100.0f : 0.0f};
        for (const char *place : {"restaurant", "bldg_diner"})
            router.paths.push_back(RouterPath{"bldg_bank", place, 100});
        g_player->router = &router;
        g_player->currentBuildingID = "bldg_bank";
        g_player->currentWaypoint = "bldg_bank";
        g_player->currentX = 0.0f;
        g_player->currentY = 0.0f;
    }

    Router router{nullptr};
};

TEST_F(ViewHungerChoiceTest, EachChoiceShowsItsPlaceAndTheWaysEnergyAndALockedRestaurantOnlyItsLock) {
    struct Case {
        bool locked;
        bool restaurantAway;
        bool restaurantCostShown;
    };
    const Case cases[] = {{false, true, true}, {false, false, false}, {true, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.locked) + " " + std::to_string(c.restaurantAway));
        Food(100);
        g_buildingManager->setLockedOne("bldg_restaurant", c.locked);
        Streets(c.restaurantAway, false);
        const int32_t energy = g_player->GetTravelEnergy("bldg_restaurant");
        EXPECT_EQ(energy > 0, c.restaurantCostShown);

        ViewHungerChoice *choice = OpenOverBank();
        ASSERT_NE(choice, nullptr);
        EXPECT_FALSE(map->enabled);
        EXPECT_EQ(Shown(Button(choice, "BTN_FANCY")->GetElement("label")), "bldg_restaurant name");
        EXPECT_EQ(Shown(Button(choice, "BTN_FAST")->GetElement("label")), "bldg_diner name");
        EXPECT_EQ(Button(choice, "BTN_FANCY")->GetElement("ENERGY_COST")->visible, c.restaurantCostShown);
        if (c.restaurantCostShown) {
            EXPECT_EQ(Shown(Button(choice, "BTN_FANCY")->GetElement("ENERGY_COST")), std::to_string(energy));
        }
        EXPECT_FALSE(Button(choice, "BTN_FAST")->GetElement("ENERGY_COST")->visible) << "no way to the diner";
        EXPECT_EQ(Visible(choice, "BTN_FANCY"), !c.locked);
        EXPECT_EQ(Visible(choice, "QUESTION"), c.locked);
        EXPECT_EQ(Visible(choice, "LOCK"), c.locked);
        EXPECT_TRUE(Visible(choice, "BTN_FAST"));
        View::ClearViewStack();
        PendingGarbage::Flush();
        g_player->router = nullptr;
    }
}

// The way to the restaurant costs 10 (Streets), the diner's nothing or the
// same. A place the energy left will not reach, so
// that the day would end on the way before the meal, says so on its button
// with the energy left.
TEST_F(ViewHungerChoiceTest, APlaceTheEnergyLeftWillNotReachSaysSo) {
    struct Case {
        const char *what;
        float energy;
        bool dinerAway;
        bool restaurantTooFar, dinerTooFar;
    } cases[] = {
        {"energy to spare", 500.0f, true, false, false},
        {"one to spare", 11.0f, false, false, false},
        {"short of the restaurant", 10.9f, false, true, false},
        {"short of both", 10.9f, true, true, true},
        {"out of energy, at the diner's door", 0.5f, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Food(100, 0, c.energy);
        Streets(true, c.dinerAway);
        ASSERT_EQ(g_player->GetTravelEnergy("bldg_restaurant"), 10);

        ViewHungerChoice *choice = OpenOverBank();
        ASSERT_NE(choice, nullptr);
        const std::pair<const char *, bool> buttons[] = {{"BTN_FANCY", c.restaurantTooFar},
                                                         {"BTN_FAST", c.dinerTooFar}};
        for (const auto &[name, tooFar] : buttons) {
            KUIElement *line = Button(choice, name)->GetElement("TOO_FAR");
            EXPECT_EQ(line->visible, tooFar) << name;
            if (tooFar) {
                EXPECT_EQ(Shown(line), std::to_string(int32_t(c.energy))) << name;
            }
        }
        View::ClearViewStack();
        PendingGarbage::Flush();
        g_player->router = nullptr;
    }
}

TEST_F(ViewHungerChoiceTest, AChoiceClosesItAndThenTheBuildingWithThePlayerOnTheWay) {
    struct Case {
        const char *button;
        const char *destination;
    };
    const Case cases[] = {{"BTN_FANCY", "restaurant"}, {"BTN_FAST", "bldg_diner"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        Food(100);
        ViewHungerChoice *choice = OpenOverBank();
        ASSERT_NE(choice, nullptr);
        Click(Button(choice, c.button));
        EXPECT_EQ(Lines("EVENT_DROP_CLOTHES"), std::vector<std::string>{"EVENT_DROP_CLOTHES"});
        EXPECT_TRUE(map->enabled);
        EXPECT_EQ(g_player->GetDestinationBuildingID(), c.destination);
        // The stack pops one view a frame: the building screen follows the
        // choice with no further input.
        View::UpdateViewStack();
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(Top()->closeCount, 1);
        View::UpdateViewStack();
        PendingGarbage::Flush();
        EXPECT_EQ(View::GetTopView(), map);
        EXPECT_TRUE(map->enabled);
        EXPECT_EQ(g_player->GetDestinationBuildingID(), c.destination);
        View::ClearViewStack();
        PendingGarbage::Flush();
    }
}

TEST_F(ViewHungerChoiceTest, LeavingTheChoiceAnyOtherWayGivesTheMapItsInputBack) {
    Food(100);
    ViewHungerChoice *choice = OpenOverBank();
    ASSERT_NE(choice, nullptr);
    ASSERT_FALSE(map->enabled);
    Click(Button(choice, "BTN_CLOSE"));
    View::UpdateViewStack();
    PendingGarbage::Flush();
    ASSERT_NE(Top(), nullptr) << "the building screen stays";
    EXPECT_TRUE(map->enabled);
    EXPECT_TRUE(Lines("EVENT_DROP_CLOTHES").empty());
    EXPECT_EQ(g_player->GetDestinationBuildingID(), "");
}

} // namespace
