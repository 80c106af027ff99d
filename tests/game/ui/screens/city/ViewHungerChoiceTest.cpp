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

    Router router{nullptr};
};

TEST_F(ViewHungerChoiceTest, EachChoiceShowsItsPlaceAndTheWaysEnergyAndALockedRestaurantOnlyItsLock) {
    struct Case {
        bool locked;
        int32_t restaurantDistance;
        bool restaurantCostShown;
    };
    const Case cases[] = {{false, 100, true}, {false, 0, false}, {true, 100, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.locked) + " " + std::to_string(c.restaurantDistance));
        Food(100);
        g_buildingManager->setLockedOne("bldg_restaurant", c.locked);
        router.cachedDistances["bldg_bank"]["bldg_restaurant"] = c.restaurantDistance;
        router.cachedStops["bldg_bank"]["bldg_restaurant"] = c.restaurantDistance > 0 ? 2 : 0;
        g_player->router = &router;
        g_player->currentBuildingID = "bldg_bank";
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

// The way to the restaurant costs ceil((100 / 5 + 2) x 0.45) = 10, the
// diner's nothing or the same. A place the energy left will not reach, so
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
        for (const char *place : {"bldg_restaurant", "bldg_diner"}) {
            const bool away = std::string(place) == "bldg_restaurant" || c.dinerAway;
            router.cachedDistances["bldg_bank"][place] = away ? 100 : 0;
            router.cachedStops["bldg_bank"][place] = away ? 2 : 0;
        }
        g_player->router = &router;
        g_player->currentBuildingID = "bldg_bank";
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
