// The diner and restaurant screen: the food panel under "TAB_EAT" with the
// companion as buyer, each place's soundscape, and the eating steps of the
// tutorial, which lock the leave tab or the whole row until the player has
// eaten or tried to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/city/Tutorial.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/panels/InterfaceFood.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/screens/city/ViewBuildingFood.h"
#include "tests/game/ui/screens/city/OpenBuilding.h"
#include "tests/game/ui/screens/city/FoodFixture.h"

namespace {

class ViewBuildingFoodTest : public foodtest::FoodTest {
protected:
    void TearDown() override {
        GuiButton::SetAllActive(true);
        delete g_tutorial;
        g_tutorial = nullptr;
        foodtest::FoodTest::TearDown();
    }
    ViewBuildingFood *Open(const std::string &id, Character *companion = nullptr) {
        ViewBuilding::CreateForBuilding(companion, id);
        log.clear();
        return dynamic_cast<ViewBuildingFood *>(Top());
    }
    // The eating steps due, with the circles their arrows point at.
    static void EatingSteps() {
        delete g_tutorial;
        g_tutorial = new Tutorial();
        for (const char *shown : {"CHALLENGE_COMPLETE_4", "EAT_BELL"})
            g_tutorial->setShown(shown, true, true);
        const std::pair<const char *, float> circles[] = {{"EAT_TAB", 300}, {"AVAILABLE_JOBS", 320}, {"EAT_BUTTON", 340}};
        for (const auto &[circle, x] : circles) {
            g_tutorial->circles[circle].id = circle;
            g_tutorial->circles[circle].x = x;
            g_tutorial->circles[circle].y = 20;
        }
    }
    // The arrow's x, or -1 without an arrow.
    static float ArrowX(const View *view) { return view->tutorialArrow ? view->tutorialArrow->getX() : -1.0f; }
    static std::vector<bool> TabsEnabled(const ViewBuilding *screen) {
        std::vector<bool> enabled;
        for (const GuiTab *tab : screen->tabRow->tabBar->tabs)
            enabled.push_back(tab->tabEnabled);
        return enabled;
    }
};

TEST_F(ViewBuildingFoodTest, EachPlaceHasTheFoodPanelUnderTheEatTabAndItsOwnSoundscape) {
    struct Case {
        const char *building;
        std::vector<std::string> incidentals;
        size_t queued;
    };
    const Case cases[] = {
        {"bldg_diner", {"BELLA", "BELLB", "CUTLERY", "DOOR_CHIMES", "WAITRESS"}, 7},
        {"bldg_restaurant", {"KNIFEA", "KNIFEB"}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.building);
        Food(100);
        NPC *pal = Companion(50);
        ViewBuildingFood *screen = Open(c.building, pal);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->foodPanel, nullptr);
        EXPECT_EQ(screen->foodPanel->buildingId, c.building);
        EXPECT_EQ(screen->mainPanel, screen->foodPanel);
        EXPECT_EQ(screen->currentPanel, screen->foodPanel);
        EXPECT_EQ(screen->mainTabName, "TAB_EAT");
        EXPECT_EQ(screen->tabRow->mainTabLabel, "TAB_EAT");
        EXPECT_EQ(buildingtest::OpenBuyer(), pal);
        std::vector<std::string> keys;
        for (const auto &entry : screen->incidentalSounds) {
            keys.push_back(entry.first);
            EXPECT_EQ(entry.second.minimum, 750);
            EXPECT_EQ(entry.second.maximum, 1500);
        }
        EXPECT_EQ(keys, c.incidentals);
        CloseTop();
        NPC::DeleteAll();
    }
}

TEST_F(ViewBuildingFoodTest, DuringTheDinerStepNoTabRespondsUntilThePlayerHasEatenOrTried) {
    struct Case {
        const char *food;
        bool eats;
    };
    const Case cases[] = {{"MENU1_SOUP", true}, {"MENU1_STEAK", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.food);
        Food(3);
        EatingSteps();
        auto *elsewhere = new GuiButton(map->container);
        ViewBuildingFood *screen = Open("bldg_diner");
        ASSERT_NE(screen, nullptr);
        screen->tabRow->RefreshTabs();
        screen->Update();
        ASSERT_EQ(screen->GetTutorialPopupID(), "DINER");
        EXPECT_FALSE(screen->tabRow->enabled);
        EXPECT_EQ(TabsEnabled(screen), std::vector<bool>(screen->tabRow->tabBar->tabs.size(), false));
        EXPECT_FALSE(elsewhere->IsActive());
        EXPECT_TRUE(dynamic_cast<GuiButton *>(screen->foodPanel->element("food_info", "BTN_EAT"))->IsActive());
        for (GuiItemButton *card : screen->foodPanel->foodButtons)
            EXPECT_TRUE(card->IsActive());
        // Round the second dish's picture, smaller than the circle's own.
        EXPECT_EQ(ArrowX(screen), 320.0f - 107.0f);
        EXPECT_EQ(screen->tutorialArrow->getY(), 20.0f + 17.0f);

        // Choosing alone changes nothing; eating, or trying to, frees the row.
        EventHandler::TriggerEvents(new EEventDatum("EVENT_GRIDAREA_BUTTON_CLICKED", g_database->GetDatum(c.food)));
        EXPECT_FALSE(screen->tabRow->enabled);
        EventHandler::TriggerEvents(new EEvent("EVENT_EAT_THIS_FOOD"));
        EXPECT_EQ(g_player->hasEaten, c.eats);
        EXPECT_TRUE(screen->tabRow->enabled);
        EXPECT_EQ(TabsEnabled(screen), std::vector<bool>(screen->tabRow->tabBar->tabs.size(), true));
        EXPECT_EQ(screen->tutorialArrow, nullptr);
        // The step has done its work: it goes, and with it the hold on
        // every other button, such as the work panel's.
        EXPECT_FALSE(screen->IsTutorialPopupShown() && screen->GetTutorialPopupID() == "DINER");
        if (!c.eats) {
            EXPECT_TRUE(elsewhere->IsActive());
        }
        CloseTop();
        GuiButton::SetAllActive(true);
    }
}

TEST_F(ViewBuildingFoodTest, AStandingEatingStepGoesOnceThePlayerHasEatenElsewhere) {
    Food(3);
    EatingSteps();
    auto *elsewhere = new GuiButton(map->container);
    ViewBuildingFood *screen = Open("bldg_diner");
    ASSERT_NE(screen, nullptr);
    screen->tabRow->RefreshTabs();
    screen->Update();
    ASSERT_EQ(screen->GetTutorialPopupID(), "DINER");
    ASSERT_FALSE(elsewhere->IsActive());
    g_player->hasEaten = true;
    screen->Update();
    EXPECT_FALSE(screen->IsTutorialPopupShown());
    EXPECT_TRUE(elsewhere->IsActive());
    EXPECT_TRUE(screen->tabRow->enabled);
    EXPECT_EQ(TabsEnabled(screen), std::vector<bool>(screen->tabRow->tabBar->tabs.size(), true));
    CloseTop();
}

TEST_F(ViewBuildingFoodTest, TheEatingStepBeforeTheMenuLocksOnlyTheLeaveTab) {
    Food(3, 0, 500, buildingtest::JobRecord("JOB_COOK", "bldg_diner"));
    g_player->SetJob(g_database->GetDatum("JOB_COOK"));
    EatingSteps();
    ViewBuildingFood *screen = Open("bldg_diner");
    ASSERT_NE(screen, nullptr);
    // A rebuilt row (a friend made) still holds the way out alone while the
    // question stands.
    screen->tabRow->RefreshTabs();
    ASSERT_EQ(screen->currentPanel, static_cast<Interface *>(screen->choicePanel))
        << "the work-or-shop choice comes first";
    ASSERT_EQ(screen->tabRow->tabBar->tabs.size(), 1u);
    // Where the eat tab stands in the row once the question is answered.
    screen->tabRow->ShowAllTabs();
    GuiTab *eat = screen->tabRow->tabBar->FindTab(TabController::kTabMain);
    ASSERT_NE(eat, nullptr);
    KUIElement::updateAll();
    float tabX = 0, tabY = 0, ringX = 0, ringY = 0;
    eat->localToWindow(eat->getWidth() * ViewBuilding::kRingAtTabEnd, eat->getHeight() / 2.0f, &tabX, &tabY);
    screen->tabRow->ShowLeaveTabOnly();
    screen->Update();
    ASSERT_EQ(screen->GetTutorialPopupID(), "EAT_1");
    EXPECT_TRUE(screen->tabRow->enabled);
    for (const GuiTab *tab : screen->tabRow->tabBar->tabs)
        EXPECT_EQ(tab->tabEnabled, tab->tabId != TabController::kTabLeave) << "tab " << tab->tabId;
    // "Click the Eat tab": the ring stands round the end of the question's
    // eat answer, in the eat tab's place, clear of its word.
    ASSERT_NE(screen->tutorialArrow, nullptr);
    KUIElement *ring = screen->tutorialArrow;
    KUIElement::updateAll();
    ring->localToWindow(ring->getWidth() / 2.0f, ring->getHeight() / 2.0f, &ringX, &ringY);
    EXPECT_NEAR(ringX, tabX, 2.0f);
    EXPECT_NEAR(ringY, tabY, 2.0f);
}

} // namespace
