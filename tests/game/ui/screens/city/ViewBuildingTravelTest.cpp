// The travel agency screen and the vacation screen: the panel and tab, the
// soundscape, a companion's trip opening one vacation screen over the hidden
// agency, its continue button leading back, what a vacation shows of its
// trip, and the trip ids that open nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/panels/InterfaceTravel.h"
#include "game/ui/screens/milestones/ViewVacation.h"
#include "game/ui/screens/city/ViewBuildingTravel.h"
#include "tests/game/ui/screens/city/OpenBuilding.h"
#include "tests/game/ui/screens/city/AgencyFixture.h"

namespace {

class TravelScreenTest : public agencytest::AgencyTest {
protected:
    ViewBuildingTravel *Open(Character *companion) {
        ViewBuilding::CreateForBuilding(companion, "bldg_travel");
        log.clear();
        return dynamic_cast<ViewBuildingTravel *>(Top());
    }
    static ViewVacation *Vacation() {
        View *top = View::GetTopView();
        return top && top->hasClassTag("ViewVacation") ? static_cast<ViewVacation *>(top) : nullptr;
    }
};

TEST_F(TravelScreenTest, TheTravelPanelUnderTheShopTabWithTheAgencysSounds) {
    Agency(100, 0, {{800, Trip{"TRIP_TRAIN", 1}}});
    ViewBuildingTravel *screen = Open(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mainPanel, screen->travelPanel);
    EXPECT_EQ(screen->currentPanel, screen->travelPanel);
    EXPECT_EQ(screen->mainTabName, "TAB_SHOP");
    std::vector<std::string> keys;
    for (const auto &entry : screen->incidentalSounds)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"BACKGROUND1", "BACKGROUND2"}));
}

TEST_F(TravelScreenTest, ACompanionsTripOpensOneVacationWhoseContinueLeadsBackToTheAgency) {
    Agency(1000, 0, {{800, Trip{"TRIP_TRAIN", 1}}});
    auto *friendOf = new NPC(nullptr, nullptr);
    friendOf->SetMoney("onhand", 1000.0f);
    ViewBuildingTravel *screen = Open(friendOf);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(buildingtest::OpenBuyer(), friendOf);
    EventHandler::TriggerEvents(new EEvent("EVENT_TRIP_TRAIN"));
    EventHandler::TriggerEvents(new EEvent("EVENT_TRAVEL_GRIDBOX_OK_BUTTON"));

    EXPECT_EQ(g_player->GetMoney("onhand"), 700.0f);
    EXPECT_EQ(friendOf->GetMoney("onhand"), 700.0f);
    EXPECT_EQ(g_player->visitScore, 2);
    EXPECT_EQ(Lines("EVENT_START_VACATION"), std::vector<std::string>{"EVENT_START_VACATION TRIP_TRAIN"});
    ViewVacation *vacation = Vacation();
    ASSERT_NE(vacation, nullptr);
    EXPECT_EQ(vacation->GetTripID(), "TRIP_TRAIN");
    EXPECT_EQ(Shown(vacation->namedElements["TXT_TRIP"]), "TRIP_TRAIN name");
    EXPECT_EQ(View::GetViewStack().size(), 3u);
    EXPECT_FALSE(screen->visible);

    auto *button = dynamic_cast<GuiButton *>(vacation->namedElements["BTN_CONTINUE"]);
    ASSERT_NE(button, nullptr);
    KUIElement::sendMessageCode(button, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    View::UpdateViewStack();
    PendingGarbage::Flush();
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_TRUE(screen->visible);
}

TEST_F(TravelScreenTest, AVacationShowsItsTripsSceneStoryAndGainsAndATripWithoutOneThePlainHoliday) {
    struct Case {
        const char *trip, *scene, *story, *gains, *energy;
    };
    // The cruise has its vacation; the train has none.
    const Case cases[] = {{"TRIP_CRUISE", "images/cruise.png", "Sailing", "+9 for 5", "-120"},
                          {"TRIP_TRAIN", "", "", "+6 for 2", "-40"}};
    for (const Case &c : cases) {
        Agency(1000);
        ASSERT_NE(Open(nullptr), nullptr);
        EventHandler::TriggerEvents(new EEventString("EVENT_START_VACATION", c.trip));
        ViewVacation *vacation = Vacation();
        ASSERT_NE(vacation, nullptr) << c.trip;
        EXPECT_EQ(vacation->sceneFile, c.scene) << c.trip;
        EXPECT_EQ(vacation->namedElements["SPR_SCENE"]->visible, *c.scene != 0) << c.trip;
        KUIElement *story = vacation->namedElements["TXT_STORY"];
        EXPECT_EQ(story->visible ? Shown(story) : std::string(), c.story) << c.trip;
        EXPECT_EQ(Shown(vacation->namedElements["TXT_GAINS"]), c.gains) << c.trip;
        EXPECT_EQ(Shown(vacation->namedElements["TXT_ENERGY"]), c.energy) << c.trip;
        Reset();
    }
}

TEST_F(TravelScreenTest, AnEmptyTripIdOrNoAgencyOpensNoVacation) {
    Agency(1000);
    ViewBuildingTravel *screen = Open(nullptr);
    ASSERT_NE(screen, nullptr);
    EventHandler::TriggerEvents(new EEventString("EVENT_START_VACATION", ""));
    EXPECT_EQ(View::GetTopView(), screen);
    CloseTop();
    EventHandler::TriggerEvents(new EEventString("EVENT_START_VACATION", "TRIP_TRAIN"));
    EXPECT_EQ(View::GetTopView(), map);
}

} // namespace
