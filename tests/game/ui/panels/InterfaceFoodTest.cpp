// The food panel: the menu of the building, cheapest first at the sale
// price; clicks with and without energy; eating, eating twice, a companion
// eating along or not; the information box going out with the panel and
// back with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiButton.h"
#include "game/ui/panels/InterfaceFood.h"
#include "tests/game/ui/screens/city/FoodFixture.h"

namespace {

class InterfaceFoodTest : public foodtest::FoodTest {
protected:
    InterfaceFood *Panel(const std::string &buildingId = "bldg_diner") {
        panel.reset(new InterfaceFood(Owner(), buildingId));
        return panel.get();
    }
    void TearDown() override {
        panel.reset();
        foodtest::FoodTest::TearDown();
    }
    GuiGridArea *Grid() { return dynamic_cast<GuiGridArea *>(panel->element("main", "boxfood_gridarea")); }
    GuiItemButton *Card(const std::string &id) {
        for (GuiItemButton *card : panel->foodButtons)
            if (card->GetItemRecord().id == id) return card;
        return nullptr;
    }
    void Choose(const std::string &id) { Click(Card(id)); }
    void Eat() { EventHandler::TriggerEvents(new EEvent("EVENT_EAT_THIS_FOOD")); }
    bool InfoShown() { return panel->container("food_info")->visible; }
    bool EatLabel(const char *child) {
        return dynamic_cast<GuiButton *>(panel->element("food_info", "BTN_EAT"))->GetElement(child)->visible;
    }

public:
    void OnTip(EEvent *event) {
        if (auto *tip = dynamic_cast<EEventTip *>(event)) tips.push_back(tip->GetText());
    }

    std::unique_ptr<InterfaceFood> panel;
    std::vector<NotificationText> tips;
};

TEST_F(InterfaceFoodTest, TheRestaurantListsTheFancyMenuAndAnyOtherBuildingTheDinersCheapestFirst) {
    struct Case {
        const char *building;
        std::vector<std::string> cards;
    };
    const Case cases[] = {
        {"bldg_restaurant", {"MENU2_MISO", "MENU2_SUSHI"}},
        {"bldg_diner", {"MENU1_SOUP", "MENU1_BURGER", "MENU1_STEAK"}},
        {"bldg_anywhere", {"MENU1_SOUP", "MENU1_BURGER", "MENU1_STEAK"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.building);
        Food(100);
        Panel(c.building);
        ASSERT_NE(Grid(), nullptr);
        EXPECT_EQ(CardIds(Grid()), c.cards);
        EXPECT_EQ(panel->foodButtons.size(), c.cards.size());
        for (GuiItemButton *card : panel->foodButtons) {
            EXPECT_EQ(card->getWidth(), 185.0f);
            EXPECT_EQ(card->getHeight(), 65.0f);
            EXPECT_FALSE(card->GetElement("selected")->visible);
        }
        EXPECT_EQ(panel->selectedFood, nullptr);
        panel.reset();
    }
}

TEST_F(InterfaceFoodTest, AFoodOnSaleShowsAndChargesTheReducedPrice) {
    Food(100);
    startSale("bldg_diner", 50.0f);
    Panel();
    EXPECT_EQ(Shown(Card("MENU1_STEAK")->GetElement("TXT_COST")), "4");

    EventHandler::appendMemberCallback("EVENT_TOOLTIP_SHOW", this, &InterfaceFoodTest::OnTip);
    KUIElement::sendMessageCode(Card("MENU1_STEAK"), KUIMessage::kel(1), 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].titleId, "TIP_ITEM_WITH_HAPPY");
    EXPECT_EQ(tips[0].bodyId, "MENU1_STEAK");
    EXPECT_EQ(tips[0].values, (std::vector<std::string>{"MENU1_STEAK name", "4", "4"}));

    Choose("MENU1_STEAK");
    EXPECT_EQ(panel->selectedFood, g_database->GetDatum("MENU1_STEAK"));
    EXPECT_TRUE(Card("MENU1_STEAK")->GetElement("selected")->visible);
    EXPECT_FALSE(Card("MENU1_SOUP")->GetElement("selected")->visible);
    EXPECT_EQ(Shown(panel->element("food_info", "TXT_NAME")), "MENU1_STEAK name");
    EXPECT_EQ(Shown(panel->element("food_info", "TXT_HAPPY")), "4");
    EXPECT_EQ(Shown(panel->element("food_info", "TXT_DESCRIPTION")), "MENU1_STEAK text");
    EXPECT_EQ(Shown(panel->element("food_info", "TXT_COST")), "4");

    Eat();
    EXPECT_EQ(g_player->GetMoney("onhand"), 96.0f);
    EXPECT_TRUE(g_player->hasEaten);
    EXPECT_EQ(Lines("NOTIFY"), std::vector<std::string>{"NOTIFY NOTIFY_FOOD_EAT0"});
}

TEST_F(InterfaceFoodTest, AClickWithoutEnergyOnlySaysItIsTimeToSleep) {
    Food(100, 0, 0.5f);
    Panel();
    Choose("MENU1_SOUP");
    EXPECT_EQ(Lines("NOTIFY"), std::vector<std::string>{"NOTIFY NOTIFY_TIME_TO_SLEEP"});
    EXPECT_EQ(panel->selectedFood, nullptr);
    EXPECT_FALSE(panel->infoShown);
    EXPECT_FALSE(Card("MENU1_SOUP")->GetElement("selected")->visible);

    // Nothing chosen: the eat button does nothing.
    Eat();
    EXPECT_FALSE(g_player->hasEaten);
    EXPECT_EQ(g_player->GetMoney("onhand"), 100.0f);
}

TEST_F(InterfaceFoodTest, EatingTwiceChargesOnceAndTheButtonSaysNotHungryFromTheFirstMeal) {
    Food(100);
    Panel();
    Choose("MENU1_BURGER");
    EXPECT_TRUE(panel->infoShown);
    EXPECT_TRUE(InfoShown());
    panel->update();
    EXPECT_TRUE(EatLabel("eat_txt"));
    EXPECT_FALSE(EatLabel("not_hungry_txt"));

    Eat();
    EXPECT_EQ(g_player->GetMoney("onhand"), 95.0f);
    panel->update();
    EXPECT_FALSE(EatLabel("eat_txt"));
    EXPECT_TRUE(EatLabel("not_hungry_txt"));

    log.clear();
    Eat();
    EXPECT_EQ(Lines("NOTIFY"), std::vector<std::string>{"NOTIFY NOTIFY_FOOD_NOTHUNGRY"});
    EXPECT_EQ(g_player->GetMoney("onhand"), 95.0f);
    EXPECT_EQ(panel->selectedFood, g_database->GetDatum("MENU1_BURGER"));
}

TEST_F(InterfaceFoodTest, ACompanionEatsOnlyAfterThePlayerAndTheScoreGrowsEvenWhenItsMealFails) {
    struct Case {
        const char *what;
        float playerCash, companionCash;
        bool playerAte, companionAte;
        int32_t score;
        const char *popup;
    };
    const Case cases[] = {
        {"both pay", 100, 100, true, true, 2, nullptr},
        {"the companion cannot pay", 100, 1, true, false, 2, nullptr},
        {"the player cannot pay", 4, 100, false, false, 0, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BODY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Food(c.playerCash);
        NPC *pal = Companion(c.companionCash);
        Owner()->buyer = pal;
        Panel();
        Choose("MENU1_BURGER");
        Eat();
        EXPECT_EQ(g_player->hasEaten, c.playerAte);
        EXPECT_EQ(pal->hasEaten, c.companionAte);
        EXPECT_EQ(pal->GetMoney("onhand"), c.companionAte ? c.companionCash - 5 : c.companionCash);
        EXPECT_EQ(g_player->visitScore, c.score);
        EXPECT_EQ(Lines("POPUP"), c.popup ? std::vector<std::string>{c.popup} : std::vector<std::string>{});
        panel.reset();
        Owner()->buyer = nullptr;
        g_player->visitScore = 0;
        NPC::DeleteAll();
    }
}

TEST_F(InterfaceFoodTest, TheBoxGoesOutWithThePanelAndComesBackOnlyWithAChosenFood) {
    Food(100);
    Panel();
    EXPECT_FALSE(panel->infoShown);
    // Coming back in with nothing chosen leaves the box out.
    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_HIDE", "food"));
    EXPECT_FALSE(InfoShown());
    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_CHANGE", "food"));
    EXPECT_FALSE(InfoShown());
    EXPECT_FALSE(panel->infoShown);

    Choose("MENU1_SOUP");
    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_HIDE", "work"));
    EXPECT_TRUE(InfoShown());
    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_HIDE", "food"));
    EXPECT_FALSE(InfoShown());
    EXPECT_TRUE(panel->infoShown);
    EXPECT_NE(panel->selectedFood, nullptr);

    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_CHANGE", "work"));
    EXPECT_FALSE(InfoShown());
    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_CHANGE", "food"));
    EXPECT_TRUE(InfoShown());
    EXPECT_TRUE(panel->container("food_info")->isAnimating() || panel->isAnimating());
}

} // namespace
