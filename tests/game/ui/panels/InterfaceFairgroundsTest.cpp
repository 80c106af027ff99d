// The fairground panel: the cards and their bars with and without the ride
// guide, the happiness a ride gives as it is ridden again and the next day,
// paying from cash or being told why not, a companion riding along, the
// stadium opening, rides that give no happiness at all, and the box going
// out with the panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/panels/InterfaceFairgrounds.h"
#include "tests/game/ui/screens/city/FoodFixture.h"

namespace {

class InterfaceFairgroundsTest : public foodtest::FoodTest {
protected:
    void Fair(float onHand, float inBank = 0.0f, bool guide = true) {
        Food(onHand, inBank);
        if (guide) g_player->AddItemCopy("ITEM_RIDEGUIDE", true, RGB4{});
        g_buildingManager->setLockedOne("bldg_stadium", true);
    }
    InterfaceFairgrounds *Panel() {
        panel.reset(new InterfaceFairgrounds(Owner()));
        log.clear();
        return panel.get();
    }
    void TearDown() override {
        panel.reset();
        foodtest::FoodTest::TearDown();
    }
    GuiItemButton *Card(const std::string &id) {
        for (KUIElement *item : panel->rideGrid->GetItems())
            if (auto *card = dynamic_cast<GuiItemButton *>(item); card && card->GetItemRecord().id == id) return card;
        return nullptr;
    }
    void Choose(const std::string &id) { Click(Card(id)); }
    void Ride() { EventHandler::TriggerEvents(new EEvent("EVENT_FAIRGROUND_GRIDBOX_OK_BUTTON")); }
    std::string Happy() { return Shown(panel->element("info", "TXT_HAPPY")); }
    float Bar(const std::string &id) { return panel->ratingMeters.at(id)->GetValue(true); }

    std::unique_ptr<InterfaceFairgrounds> panel;
};

TEST_F(InterfaceFairgroundsTest, WithTheGuideTheCardsCarryBarsAndARideGivesLessEachTimeThenATenthBackADay) {
    Fair(1000);
    Panel();
    ASSERT_NE(panel->rideGrid, nullptr);
    EXPECT_TRUE(panel->hasGuide);
    EXPECT_EQ(panel->maxRideHappiness, 10);
    EXPECT_EQ(CardIds(panel->rideGrid), (std::vector<std::string>{"RIDE_TRAIN", "RIDE_WHEEL", "RIDE_COASTER"}));
    EXPECT_EQ(Shown(Card("RIDE_COASTER")->GetElement("TXT_COST")), "$10");
    EXPECT_EQ(Card("RIDE_COASTER")->GetElement("NOGUIDE"), nullptr);
    EXPECT_FALSE(Card("RIDE_COASTER")->GetElement("selected")->visible);
    EXPECT_FALSE(panel->container("info")->visible);
    EXPECT_EQ(Bar("RIDE_COASTER"), 1.0f);
    EXPECT_EQ(Bar("RIDE_WHEEL"), 0.5f);
    EXPECT_EQ(Bar("RIDE_TRAIN"), 0.0f);

    Choose("RIDE_COASTER");
    EXPECT_TRUE(panel->container("info")->visible);
    EXPECT_TRUE(Card("RIDE_COASTER")->GetElement("selected")->visible);
    EXPECT_EQ(Shown(panel->element("info", "TXT_RIDE")), "RIDE_COASTER name");
    EXPECT_EQ(Shown(panel->element("info", "TXT_COST")), "10");
    EXPECT_EQ(Shown(panel->element("info", "TXT_ENERGY")), "10");
    EXPECT_EQ(Shown(panel->element("info", "TXT_DESCRIPTION")), "RIDE_COASTER text");
    EXPECT_EQ(Happy(), "10");

    for (const char *expected : {"8", "6", "4"}) {
        Ride();
        EXPECT_EQ(Happy(), expected);
        EXPECT_FLOAT_EQ(Bar("RIDE_COASTER"), std::stof(expected) / 10.0f);
        EXPECT_EQ(Bar("RIDE_WHEEL"), 0.5f);
    }
    EXPECT_EQ(g_player->GetMoney("onhand"), 970.0f);

    g_player->Character::AdvanceDay();
    Choose("RIDE_WHEEL");
    Choose("RIDE_COASTER");
    EXPECT_EQ(Happy(), "5");
    EXPECT_FALSE(Card("RIDE_WHEEL")->GetElement("selected")->visible);
}

TEST_F(InterfaceFairgroundsTest, WithoutTheGuideNoBarsAndTheBoxAsksForTheGuide) {
    Fair(1000, 0, false);
    Panel();
    EXPECT_FALSE(panel->hasGuide);
    EXPECT_EQ(panel->maxRideHappiness, 0);
    EXPECT_TRUE(panel->ratingMeters.empty());
    EXPECT_NE(Card("RIDE_COASTER")->GetElement("NOGUIDE"), nullptr);
    Choose("RIDE_COASTER");
    EXPECT_EQ(Happy(), "get the guide");
    Ride();
    EXPECT_EQ(Happy(), "get the guide");
}

TEST_F(InterfaceFairgroundsTest, ARideIsPaidFromCashAndOpensTheStadiumOrThePopupSaysWhereTheMoneyIs) {
    struct Case {
        float onHand, inBank, energy;
        const char *said; // null: ridden
    };
    const Case cases[] = {
        {10, 0, 500, nullptr},
        {9, 1, 500, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BUT_IN_BANK_BODY"},
        {9, 0, 500, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BODY"},
        {10, 0, 0.5f, "NOTIFY NOTIFY_TIME_TO_SLEEP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.onHand) + " " + std::to_string(c.inBank) + " " + std::to_string(c.energy));
        Fair(c.onHand, c.inBank);
        g_player->SetTrait("energy", c.energy);
        Panel();
        Ride();
        EXPECT_TRUE(Lines("POPUP").empty()) << "no ride chosen";
        EXPECT_EQ(g_player->GetMoney("onhand"), c.onHand);
        log.clear();
        Choose("RIDE_COASTER");
        Ride();
        if (c.said) {
            EXPECT_EQ(Lines(c.said[0] == 'P' ? "POPUP" : "NOTIFY"), std::vector<std::string>{c.said});
            EXPECT_EQ(g_player->GetMoney("onhand"), c.onHand);
            EXPECT_EQ(g_player->GetMoney("inbank"), c.inBank);
            EXPECT_TRUE(g_buildingManager->isLocked("bldg_stadium"));
            EXPECT_EQ(Bar("RIDE_COASTER"), 1.0f);
        } else {
            EXPECT_TRUE(Lines("POPUP").empty());
            EXPECT_EQ(g_player->GetMoney("onhand"), 0.0f);
            EXPECT_FALSE(g_buildingManager->isLocked("bldg_stadium"));
            EXPECT_EQ(Lines("EVENT_UNLOCKED_BUILDING"), std::vector<std::string>{"EVENT_UNLOCKED_BUILDING BLDG_STADIUM"});
        }
        panel.reset();
    }
}

TEST_F(InterfaceFairgroundsTest, ACompanionRidesAfterThePlayerWithItsOwnMoneyForTheFullHappiness) {
    Fair(1000);
    NPC *pal = Companion(100);
    Owner()->buyer = pal;
    Panel();
    Choose("RIDE_COASTER");
    Ride();
    Ride();
    EXPECT_EQ(pal->GetMoney("onhand"), 80.0f);
    EXPECT_EQ(g_player->GetMoney("onhand"), 980.0f);
    EXPECT_EQ(g_player->visitScore, 20) << "the full happiness each time";

    // The player short of cash: the companion stays on the ground.
    g_player->SetMoney("onhand", 5.0f);
    Ride();
    EXPECT_EQ(pal->GetMoney("onhand"), 80.0f);
    EXPECT_EQ(g_player->visitScore, 20);
}

TEST_F(InterfaceFairgroundsTest, RidesWithoutHappinessLeaveEveryBarEmpty) {
    Food(100);
    g_player->AddItemCopy("ITEM_RIDEGUIDE", true, RGB4{});
    for (Datum *ride : g_database->recordsByType[DATUM_TYPE_RIDE])
        ride->happiness = 0;
    Panel();
    EXPECT_EQ(panel->maxRideHappiness, 0);
    ASSERT_EQ(panel->ratingMeters.size(), 3u);
    for (const auto &[id, meter] : panel->ratingMeters)
        EXPECT_EQ(meter->GetValue(true), 0.0f) << id;
    Choose("RIDE_WHEEL");
    Ride();
    for (const auto &[id, meter] : panel->ratingMeters)
        EXPECT_EQ(meter->GetValue(true), 0.0f) << id;
}

TEST_F(InterfaceFairgroundsTest, TheBoxGoesOutWithThePanelAndComesBackOnTheNextClick) {
    Fair(100);
    Panel();
    Choose("RIDE_WHEEL");
    EXPECT_TRUE(panel->infoShown);
    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_HIDE", "food"));
    EXPECT_TRUE(panel->infoShown);
    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_HIDE", "fairground"));
    EXPECT_FALSE(panel->infoShown);
    EXPECT_FALSE(panel->container("info")->visible);
    EXPECT_EQ(panel->container("info")->getX(), 2000.0f);

    Choose("RIDE_WHEEL");
    EXPECT_TRUE(panel->infoShown);
    EXPECT_TRUE(panel->container("info")->visible);
    EXPECT_TRUE(panel->container("info")->isAnimating());
}

} // namespace
