// The travel agency panel: the four buttons with their offers, sale prices,
// stars and the count of trips taken; a kind without an offer; the
// information box with its days left and selection mark; booking against
// cash and bank; the box going out with the panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiButton.h"
#include "game/ui/panels/InterfaceTravel.h"
#include "tests/game/ui/screens/city/AgencyFixture.h"

namespace {

using Offers = std::vector<std::pair<int32_t, Trip>>;

const Offers kOffers = {{800, Trip{"TRIP_TRAIN", 0}}, {801, Trip{"TRIP_CRUISE", 3}}, {802, Trip{"TRIP_PLANE", 1}}};

class InterfaceTravelTest : public agencytest::AgencyTest {
protected:
    InterfaceTravel *Panel() {
        panel.reset(new InterfaceTravel(KUIElement::s_root));
        return panel.get();
    }
    void TearDown() override {
        panel.reset();
        AgencyTest::TearDown();
    }
    GuiButton *Button(const char *name) { return dynamic_cast<GuiButton *>(panel->element("main", name)); }
    std::string Part(const char *button, const char *part) { return Shown(Button(button)->GetElement(part)); }
    bool PartShown(const char *button, const char *part) { return Button(button)->GetElement(part)->visible; }

public:
    void OnTip(EEvent *event) {
        if (auto *tip = dynamic_cast<EEventTip *>(event)) tips.push_back(tip->GetText());
    }

    std::unique_ptr<InterfaceTravel> panel;
    std::vector<NotificationText> tips;
};

TEST_F(InterfaceTravelTest, ButtonsShowTheOffersAtSalePricesWithStarsAndAKindWithoutOfferIsHidden) {
    Agency(100, 0, kOffers);
    startSale("bldg_travel", 20.0f);
    g_player->tripExperiences = {"TRIP_CRUISE", "TRIP_OLD"};
    Panel();
    EXPECT_EQ(Part("TRAIN_BUTTON", "ITEM_NAME"), "TRIP_TRAIN name");
    EXPECT_EQ(Part("TRAIN_BUTTON", "ITEM_COST"), "240");
    EXPECT_EQ(Part("CRUISE_BUTTON", "ITEM_COST"), "800");
    EXPECT_FALSE(PartShown("TRAIN_BUTTON", "STAR_DONE"));
    EXPECT_TRUE(PartShown("CRUISE_BUTTON", "STAR_DONE"));
    EXPECT_FALSE(PartShown("CRUISE_BUTTON", "selected"));
    EXPECT_EQ(Button("PLANE_BUTTON")->getWidth(), 200.0f);
    EXPECT_EQ(Button("PLANE_BUTTON")->getHeight(), 100.0f);
    EXPECT_TRUE(Button("PLANE_BUTTON")->visible);
    EXPECT_FALSE(Button("SPACESHIP_BUTTON")->visible);
    EXPECT_EQ(Shown(panel->element("main", "TXT_NUMBER_TAKEN")), "2");

    // The tooltip names the kind's icon and shows the sale price grouped.
    EventHandler::appendMemberCallback("EVENT_TOOLTIP_SHOW", this, &InterfaceTravelTest::OnTip);
    KUIElement::sendMessageCode(Button("CRUISE_BUTTON"), KUIMessage::kel(1), 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].titleId, "TIP_ITEM_NO_EXTRAS_WIDE");
    EXPECT_EQ(tips[0].bodyId, "CATEGORY_CRUISE");
    EXPECT_EQ(tips[0].values, (std::vector<std::string>{"TRIP_CRUISE name", "800", "9"}));

    // The spaceship's click selects nothing.
    EventHandler::TriggerEvents(new EEvent("EVENT_TRIP_SPACE_SHIP"));
    EXPECT_EQ(panel->selectedTripId, "");
    EXPECT_FALSE(panel->infoShown);

    // A trip taken during the visit shows after the refresh.
    g_player->tripExperiences.push_back("TRIP_TRAIN");
    EventHandler::TriggerEvents(new EEvent("EVENT_UPDATE_TRAVEL_SCREEN"));
    EXPECT_TRUE(PartShown("TRAIN_BUTTON", "STAR_DONE"));
    EXPECT_EQ(Shown(panel->element("main", "TXT_NUMBER_TAKEN")), "3");
}

TEST_F(InterfaceTravelTest, TheBoxShowsTheTripWithItsDaysLeftAndTheMarkFollowsTheChoice) {
    Agency(100, 0, kOffers);
    Panel();
    EXPECT_FALSE(panel->container("info")->visible);
    EventHandler::TriggerEvents(new EEvent("EVENT_TRIP_TRAIN"));
    EXPECT_EQ(panel->selectedTripId, "TRIP_TRAIN");
    EXPECT_TRUE(panel->infoShown);
    EXPECT_TRUE(panel->container("info")->visible);
    EXPECT_TRUE(PartShown("TRAIN_BUTTON", "selected"));
    EXPECT_EQ(Shown(panel->element("info", "TXT_TRIP")), "TRIP_TRAIN name");
    EXPECT_EQ(Shown(panel->element("info", "TXT_COST")), "300");
    EXPECT_EQ(Shown(panel->element("info", "TXT_ENERGY")), "40");
    EXPECT_EQ(Shown(panel->element("info", "TXT_DESCRIPTION")), "TRIP_TRAIN text");
    EXPECT_EQ(Shown(panel->element("info", "TXT_HAPPY")), "2");
    EXPECT_EQ(Shown(panel->element("info", "TXT_DAYS")), "last day 0");

    EventHandler::TriggerEvents(new EEvent("EVENT_TRIP_CRUISE"));
    EXPECT_EQ(panel->selectedTripId, "TRIP_CRUISE");
    EXPECT_FALSE(PartShown("TRAIN_BUTTON", "selected"));
    EXPECT_TRUE(PartShown("CRUISE_BUTTON", "selected"));
    EXPECT_EQ(Shown(panel->element("info", "TXT_DAYS")), "4 days");
    EXPECT_EQ(Shown(panel->element("info", "TXT_COST")), "1,000");

    // Another panel sliding out leaves the box; this one's takes it out.
    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_HIDE", "bank"));
    EXPECT_TRUE(panel->infoShown);
    EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_HIDE", "travel"));
    EXPECT_FALSE(panel->infoShown);
    EXPECT_FALSE(panel->container("info")->visible);
    EXPECT_EQ(panel->container("info")->getX(), 2000.0f);
}

TEST_F(InterfaceTravelTest, BookingTakesCashAtTheSalePriceOrExplainsWhyNot) {
    struct Case {
        const char *event;
        float onHand, inBank, sale;
        const char *popup; // null: booked
    };
    const Case cases[] = {
        {"EVENT_TRIP_TRAIN", 300, 0, 0, nullptr},
        {"EVENT_TRIP_TRAIN", 299, 1000, 0, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BUT_IN_BANK_BODY"},
        {"EVENT_TRIP_TRAIN", 299, 0, 0, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BODY"},
        {"EVENT_TRIP_CRUISE", 800, 0, 20, nullptr},
        {"EVENT_TRIP_CRUISE", 799, 0, 20, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BODY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.onHand));
        Agency(c.onHand, c.inBank, kOffers);
        if (c.sale > 0) startSale("bldg_travel", c.sale);
        Panel();
        EventHandler::TriggerEvents(new EEvent(c.event));
        const std::string trip = panel->selectedTripId;
        log.clear();
        EventHandler::TriggerEvents(new EEvent("EVENT_TRAVEL_GRIDBOX_OK_BUTTON"));
        if (c.popup) {
            EXPECT_EQ(Lines("POPUP"), std::vector<std::string>{c.popup});
            EXPECT_EQ(g_player->GetMoney("onhand"), c.onHand);
            EXPECT_EQ(g_player->GetMoney("inbank"), c.inBank);
            EXPECT_TRUE(g_player->tripExperiences.empty());
        } else {
            EXPECT_TRUE(Lines("POPUP").empty());
            EXPECT_EQ(g_player->GetMoney("onhand"), 0.0f);
            EXPECT_EQ(g_player->tripExperiences, std::vector<std::string>{trip});
            EXPECT_EQ(Lines("EVENT_START_VACATION"), std::vector<std::string>{"EVENT_START_VACATION " + trip});
        }
        panel.reset();
        Reset();
    }
}

TEST_F(InterfaceTravelTest, NothingIsBookedWithoutAChoiceOrWithoutEnergy) {
    Agency(5000, 0, kOffers);
    Panel();
    EventHandler::TriggerEvents(new EEvent("EVENT_TRAVEL_GRIDBOX_OK_BUTTON"));
    EXPECT_TRUE(log.empty());
    EventHandler::TriggerEvents(new EEvent("EVENT_TRIP_PLANE"));
    g_player->SetTrait("energy", 0.0f);
    EventHandler::TriggerEvents(new EEvent("EVENT_TRAVEL_GRIDBOX_OK_BUTTON"));
    EXPECT_EQ(log, std::vector<std::string>{"NOTIFY NOTIFY_TIME_TO_SLEEP"});
    EXPECT_EQ(g_player->GetMoney("onhand"), 5000.0f);
    EXPECT_TRUE(g_player->tripExperiences.empty());
}

} // namespace
