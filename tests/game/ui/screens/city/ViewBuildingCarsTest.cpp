// The car dealer and hospital screens: the car on show arriving, its
// colours, one departure at a time with one queued car, the campaign tab's
// visibility, the accepted paint, the paint button's energy test; the
// hospital's panel, tab and buyer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/InterfaceCars.h"
#include "game/ui/panels/InterfaceColor.h"
#include "game/ui/panels/InterfaceHospital.h"
#include "game/ui/screens/city/ViewBuildingCars.h"
#include "game/ui/screens/city/ViewBuildingHospital.h"
#include "tests/game/ui/screens/city/OpenBuilding.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

const char *const kLayouts =
    R"(<data><interfaces><interface name="cars">)"
    R"(<container name="main">)"
    R"(<gridarea name="boxCar_gridarea"><inner_container numVisibleCols="3" numVisibleRows="2")"
    R"( columnWidth="100" rowHeight="100"/></gridarea>)"
    R"(<template name="TEMPLATE_BTN_ITEM"><text name="TXT_COST" stringID="VALUE"/></template>)"
    R"(</container><container name="info"><button name="BTN_NEXT"/></container></interface>)"
    R"(<interface name="color"><container name="FRAME"><button name="BTN_ACCEPT"/>)"
    R"(<button name="BTN_BUY"><text name="label" stringID="VALUE"/></button><text name="TXT_COST" stringID="VALUE"/>)"
    R"(</container></interface>)"
    R"(<interface name="hospital"><container name="main"><button name="BTN_FLUSHOT"/></container></interface>)"
    R"(</interfaces></data>)";

std::string Vehicle(const std::string &id, int price) {
    return "vehicle\t" + id + "\t1\t" + id + "\t\t" + std::to_string(-price) + "\t0\t0\t0\t0\t0\t0\t1\t1\n";
}

const RGB4 kOwnPaint(RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), RGB(1, 2, 3));
const RGB4 kPickZero(RGB(0x12, 0x34, 0x56), RGB(1, 0, 0), RGB(0, 1, 0), RGB(0, 0, 1));

class CarsScreenTest : public buildingtest::BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        GuiGridArea::RegisterFactoryRow();
        merge(kLayouts);
        World(buildingtest::BuildingRecord("bldg_cars") + buildingtest::BuildingRecord("bldg_hospital") +
              Vehicle("VA", 20000) + Vehicle("VB", 18000) + Vehicle("VC", 12000));
        const std::string assets = R"(<assets><asset name="VB"><palette numColors="4">)"
                                   R"(<color name="pick0" rgb0="#00123456" rgb1="#010000" rgb2="#000100")"
                                   R"( rgb3="#00000001"/></palette></asset>)"
                                   R"(<asset name="VA"><palette numColors="4"><color name="pick0")"
                                   R"( rgb0="#ffffff"/></palette></asset></assets>)";
        ASSERT_TRUE(assetData.LoadFromMemory(assets.data(), assets.size(), false, "assets.dat"));
        g_database->LoadAssets(&assetData);
        g_player->SetMoney("onhand", 100000.0f);
        g_player->vehicle = Item("VA", kOwnPaint);
        EventHandler::appendMemberCallback("EVENT_SET_ONLY_NOTIFICATION", this, &CarsScreenTest::Log);
    }
    void TearDown() override {
        GuiFactory::Register("gridarea", nullptr);
        BuildingTest::TearDown();
    }
    ViewBuildingCars *Open(Character *companion = nullptr) {
        ViewBuilding::CreateForBuilding(companion, "bldg_cars");
        auto *screen = dynamic_cast<ViewBuildingCars *>(Top());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Runs the frames of the duration, 50 ms each.
    void Run(double ms) {
        for (double done = 0.0; done < ms; done += 50.0)
            step(50.0);
    }
    void Click(ViewBuildingCars *screen, const std::string &id) {
        for (GuiItemButton *card : screen->carsPanel->carCards)
            if (card->GetItemRecord().id == id) card->click();
    }
    // The paint button, then the chooser's accept: a repaint of the own car.
    void AcceptPaint(ViewBuildingCars *screen) {
        EventHandler::TriggerEvents(new EEvent("EVENT_CAR_COLORIZE"));
        EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->colorPanel));
        EventHandler::TriggerEvents(
            new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", "bldg_cars", Item("VA", kOwnPaint)));
        EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->carsPanel));
    }
    static std::string Shown(ViewBuildingCars *screen) {
        return screen->carPicture ? screen->carPicture->GetItemID() : "(none)";
    }

    XMLData assetData;
    XMLData purchaseStrings;
};

TEST_F(CarsScreenTest, TheBuyersCarDrivesInInItsOwnColours) {
    for (bool wide : {false, true}) {
        g_widescreen = wide;
        ViewBuildingCars *screen = Open();
        ASSERT_TRUE(screen && screen->carPicture);
        EXPECT_EQ(screen->carPicture->GetItemID(), "VA");
        EXPECT_EQ(screen->carPicture->GetColors(), kOwnPaint);
        EXPECT_FLOAT_EQ(screen->carPicture->getX(), wide ? 1600.0f : 1200.0f);
        Run(600.0);
        EXPECT_FLOAT_EQ(screen->carPicture->getX(), wide ? ViewBuildingCars::kShowXWide : ViewBuildingCars::kShowX);
        EXPECT_FLOAT_EQ(screen->carPicture->getY(), wide ? ViewBuildingCars::kCarYWide : ViewBuildingCars::kCarY);
        EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->carsPanel));
        CloseTop();
    }
}

TEST_F(CarsScreenTest, AChosenCarArrivesInItsFirstPickOnceTheOldOneIsGone) {
    ViewBuildingCars *screen = Open();
    Run(600.0);
    GuiItem *first = screen->carPicture;
    Click(screen, "VA");
    EXPECT_EQ(screen->carPicture, first);
    EXPECT_EQ(screen->driveOffListener, nullptr);

    Click(screen, "VB");
    EXPECT_EQ(Shown(screen), "VA");
    Run(250.0);
    EXPECT_LT(first->getX(), ViewBuildingCars::kShowX);
    Run(350.0);
    ASSERT_EQ(Shown(screen), "VB");
    EXPECT_EQ(screen->carPicture->GetColors(), kPickZero);
    EXPECT_EQ(screen->queuedCar.id, "");

    // Back to the own model: the buyer's colours, not the palette's.
    Click(screen, "VA");
    Run(1200.0);
    ASSERT_EQ(Shown(screen), "VA");
    EXPECT_EQ(screen->carPicture->GetColors(), kOwnPaint);
}

TEST_F(CarsScreenTest, ClicksDuringADepartureQueueOnlyTheLastCar) {
    ViewBuildingCars *screen = Open();
    Run(600.0);
    // The accepted paint sends the car away with nothing queued; the
    // clicks that follow join that departure.
    AcceptPaint(screen);
    EventCallback *listener = screen->driveOffListener;
    ASSERT_NE(listener, nullptr);
    Click(screen, "VB");
    Click(screen, "VC");
    EXPECT_EQ(screen->driveOffListener, listener);
    EXPECT_EQ(screen->queuedCar.id, "VC");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        step(50.0);
        if (seen.empty() || seen.back() != Shown(screen)) seen.push_back(Shown(screen));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"VA", "VC"}));
    EXPECT_EQ(screen->driveOffListener, nullptr);
    EXPECT_FLOAT_EQ(screen->carPicture->getX(), ViewBuildingCars::kShowX);
}

TEST_F(CarsScreenTest, AcceptingAPaintLeavesTheDealerWithoutACarAndAsksForOne) {
    ViewBuildingCars *screen = Open();
    Run(600.0);
    AcceptPaint(screen);
    Run(600.0);
    EXPECT_EQ(Shown(screen), "(none)");
    log.clear();
    screen->carsPanel->nextButton->click();
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_POPUP PLEASE_CHOOSE_CAR_TITLE"});
    // A colour change with no car on show changes nothing.
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_CHANGE", "bldg_cars", kPickZero));
    Click(screen, "VB");
    Run(600.0);
    EXPECT_EQ(Shown(screen), "VB");
    // The model that is driving off comes back when it is clicked again.
    AcceptPaint(screen);
    Click(screen, "VB");
    Run(1200.0);
    EXPECT_EQ(Shown(screen), "VB");
}

TEST_F(CarsScreenTest, TheCampaignTabHidesTheCar) {
    ViewBuildingCars *screen = Open();
    EventHandler::TriggerEvents(new EEventInt("EVENT_CHANGED_TAB", TabController::kTabCampaign));
    EXPECT_FALSE(screen->carPicture->visible);
    Click(screen, "VB");
    Run(1200.0);
    ASSERT_EQ(Shown(screen), "VB");
    EXPECT_FALSE(screen->carPicture->visible);
    EventHandler::TriggerEvents(new EEventInt("EVENT_CHANGED_TAB", 4));
    EXPECT_TRUE(screen->carPicture->visible);
}

TEST_F(CarsScreenTest, ThePaintButtonNeedsEnergyAndRecoloursTheCarLive) {
    ViewBuildingCars *screen = Open();
    g_player->SetTrait("energy", 0.5f);
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_CAR_COLORIZE"));
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION"});
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->carsPanel));

    g_player->SetTrait("energy", 500.0f);
    screen->colorPanel->SetCurrentIndex(2);
    EventHandler::TriggerEvents(new EEvent("EVENT_CAR_COLORIZE"));
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->colorPanel));
    EXPECT_EQ(screen->colorPanel->currentIndex, 0);
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_CHANGE", "bldg_cars", kPickZero));
    EXPECT_EQ(screen->carPicture->GetColors(), kPickZero);
    EXPECT_EQ(screen->shownCar.colors, kPickZero);
}

// Accepting the colours at the dealer is the purchase: the chooser shows its
// cost as the information box does (here against the own car's trade-in of
// 15,000) and its buy button says what is bought; without a purchase (the
// mall's chooser) it keeps OK and shows no cost.
TEST_F(CarsScreenTest, TheChooserShowsThePurchasesCostAndWordsItsButton) {
    struct Case {
        const char *car;
        const char *costKey;
        const char *cost;
        const char *buttonKey;
    };
    const Case cases[] = {{"VB", "CARS_PURCHASE_TRADE_IN_COST", "3,000", "CARS_BUY_BUTTON"},
                          {"VC", "CARS_PURCHASE_CASH_BACK", "3,000", "CARS_BUY_BUTTON"},
                          {"VA", "CARS_PURCHASE_PAINT_JOB_COST", "2,000", "CARS_REPAINT_BUTTON"}};
    const std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                             R"(<string name="CARS_PURCHASE_TRADE_IN_COST">With your trade-in: ${0}</string>)"
                             R"(<string name="CARS_PURCHASE_CASH_BACK">You get back: ${0}</string>)"
                             R"(<string name="CARS_PURCHASE_PAINT_JOB_COST">New paint: ${0}</string>)"
                             R"(<string name="CARS_BUY_BUTTON">Buy</string>)"
                             R"(<string name="CARS_REPAINT_BUTTON">Repaint</string>)"
                             R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";
    ASSERT_TRUE(purchaseStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
    FontSystem::Init(&purchaseStrings);
    g_player->home = "bldg_house";
    ViewBuildingCars *screen = Open();
    InterfaceColor *chooser = screen->colorPanel;
    auto *cost = dynamic_cast<GuiText *>(chooser->element("FRAME", "TXT_COST"));
    auto *buy = dynamic_cast<GuiButton *>(chooser->element("FRAME", "BTN_BUY"));
    KUIElement *ok = chooser->element("FRAME", "BTN_ACCEPT");
    ASSERT_TRUE(cost && buy && ok);
    EXPECT_FALSE(cost->visible);
    EXPECT_FALSE(buy->visible);
    EXPECT_TRUE(ok->visible);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.car);
        Click(screen, c.car);
        screen->carsPanel->nextButton->click();
        Run(100.0);
        ASSERT_EQ(screen->currentPanel, static_cast<Interface *>(chooser));
        EXPECT_TRUE(cost->visible);
        EXPECT_EQ(cost->GetStringID(), c.costKey);
        const std::string shown = cost->getText() ? cost->getText() : "";
        EXPECT_NE(shown.find(c.cost), std::string::npos) << shown;
        EXPECT_TRUE(buy->visible);
        EXPECT_FALSE(ok->visible);
        auto *label = dynamic_cast<GuiText *>(buy->GetElement("label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetStringID(), c.buttonKey);
        EventHandler::TriggerEvents(new EEvent("EVENT_COLOR_CANCEL"));
    }
}

TEST_F(CarsScreenTest, ACompanionsCarIsTheOneOnShow) {
    auto *companion = new NPC(nullptr, nullptr);
    companion->vehicle = Item("VC", kPickZero);
    ViewBuildingCars *screen = Open(companion);
    EXPECT_EQ(buildingtest::OpenBuyer(), companion);
    EXPECT_EQ(Shown(screen), "VC");
    EXPECT_EQ(screen->carPicture->GetColors(), kPickZero);
    CloseTop();
}

TEST_F(CarsScreenTest, TheHospitalServesThePlayerInTheWaitingRoom) {
    ViewBuilding::CreateForBuilding(new NPC(nullptr, nullptr), "bldg_hospital");
    auto *screen = dynamic_cast<ViewBuildingHospital *>(Top());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(buildingtest::OpenBuyer(), static_cast<Character *>(g_player));
    EXPECT_EQ(buildingtest::OpenCompanionAvatar(), nullptr);
    EXPECT_EQ(screen->mainTabName, "TAB_WAITING_ROOM");
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->hospitalPanel));
    EXPECT_EQ(screen->hospitalPanel->buildingId, "bldg_hospital");
    CloseTop();
}

} // namespace
