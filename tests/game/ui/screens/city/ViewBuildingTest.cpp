// ViewBuilding: the factory's table, the companion, the panel history and
// back, the work-or-shop choice, tab changes, running out of energy and the
// proprietor's remarks.
#include "game/ui/screens/city/ViewBuilding.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/sim/city/HospitalManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/hud/GuiProprietor.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/panels/InterfaceMayor.h"
#include "game/ui/panels/InterfaceSleep.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/panels/InterfaceWork.h"
#include "game/ui/screens/city/Scene.h"
#include "game/ui/screens/city/ViewHungerChoice.h"
#include "tests/game/ui/screens/city/OpenBuilding.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

using buildingtest::BuildingTest;

// A building screen with a main panel, as every concrete screen has.
class TestScreen : public ViewBuilding {
public:
    TestScreen(Character *companion, const std::string &id) : ViewBuilding(companion, id, "TestScreen") {
        main = new Interface(interfacesContainer, id, nullptr);
        SetMainInterface(main);
    }
    Interface *main = nullptr;
};

class ViewBuildingTest : public BuildingTest {
protected:
    // A screen pushed over the map, as the factory does it.
    TestScreen *Open(const std::string &id, Character *companion = nullptr) {
        auto *screen = new TestScreen(companion, id);
        screen->viewBelow = map;
        View::PushView(screen, false);
        return screen;
    }
    size_t Count(const std::string &line) const {
        size_t n = 0;
        for (const std::string &entry : log)
            n += entry == line;
        return n;
    }
};

TEST_F(ViewBuildingTest, EachIdOpensItsScreenWithItsOwnId) {
    World();
    const std::vector<std::pair<const char *, const char *>> table = {
        {"bldg_condo", "ViewBuildingHome"},         {"bldg_apartment", "ViewBuildingHome"},
        {"bldg_house", "ViewBuildingHome"},         {"bldg_diner", "ViewBuildingFood"},
        {"bldg_restaurant", "ViewBuildingFood"},    {"bldg_college", "ViewBuildingSchool"},
        {"bldg_university", "ViewBuildingSchool"},  {"bldg_gym", "ViewBuildingSchool"},
        {"bldg_bank", "ViewBuildingBank"},          {"bldg_cars", "ViewBuildingCars"},
        {"bldg_cityhall", "ViewBuildingCityhall"},  {"bldg_daycare", "ViewBuildingDaycare"},
        {"bldg_fairgrounds", "ViewBuildingFairgrounds"}, {"bldg_hospital", "ViewBuildingHospital"},
        {"bldg_mall", "ViewBuildingMall"},          {"bldg_pawnshop", "ViewBuildingPawnshop"},
        {"bldg_police", "ViewBuildingPolice"},      {"bldg_selfhelp", "ViewBuildingSelfhelp"},
        {"bldg_stadium", "ViewBuildingStadium"},    {"bldg_travel", "ViewBuildingTravel"},
    };
    for (const auto &[id, className] : table) {
        g_player->visitScore = 12;
        ViewBuilding::CreateForBuilding(nullptr, id);
        ViewBuilding *screen = Top();
        ASSERT_NE(screen, nullptr) << id;
        EXPECT_TRUE(screen->hasClassTag(className)) << id;
        EXPECT_EQ(screen->GetClassName(), className);
        EXPECT_STREQ(screen->getName(), id);
        EXPECT_EQ(screen->buildingId, id);
        EXPECT_EQ(screen->viewBelow, map) << id;
        EXPECT_TRUE(map->visible) << "pushed without hiding the map";
        EXPECT_EQ(g_player->visitScore, 0);
        CloseTop();
    }
}

TEST_F(ViewBuildingTest, AnIdWithoutAScreenStillPlacesPeopleResetsTheScoreAndChecksTheFlu) {
    World();
    delete g_hospitalManager;
    g_hospitalManager = new HospitalManager();
    g_hospitalManager->outbreakBuilding = "bldg_bank";
    for (const char *id : {"BLDG_BANK", "bldg_nowhere"}) {
        auto *person = new NPC(nullptr, nullptr);
        person->home = "bldg_diner";
        g_player->currentBuildingID = "bldg_bank";
        g_player->sickness = 0;
        g_player->visitScore = 9;
        ViewBuilding::CreateForBuilding(nullptr, id);
        EXPECT_EQ(View::GetTopView(), map) << id;
        EXPECT_EQ(g_player->visitScore, 0) << id;
        EXPECT_FALSE(person->currentBuildingID.empty()) << id;
        EXPECT_GT(g_player->sickness, 0) << id;
        NPC::DeleteAll();
    }
    delete g_hospitalManager;
    g_hospitalManager = nullptr;
}

TEST_F(ViewBuildingTest, ACompanionAtTheMallTakesThePortraitsPlaceAndBuysUntilTheScreenCloses) {
    World();
    auto *companion = new NPC(nullptr, nullptr);
    ViewBuilding::CreateForBuilding(companion, "bldg_mall");
    ViewBuilding *screen = Top();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(buildingtest::OpenBuyer(), companion);
    ASSERT_NE(buildingtest::OpenCompanionAvatar(), nullptr);
    EXPECT_EQ(buildingtest::OpenCompanionAvatar()->getParent(), screen);
    EXPECT_EQ(buildingtest::OpenCompanionAvatar()->getX(), 920.0f);
    EXPECT_EQ(buildingtest::OpenCompanionAvatar()->getY(), 130.0f);
    EXPECT_TRUE(buildingtest::OpenCompanionAvatar()->visible);
    EXPECT_FALSE(portrait->visible);
    EXPECT_EQ(buildingtest::OpenPlayerAvatar(), buildingtest::OpenCompanionAvatar());
    EXPECT_EQ(TabIds(screen), std::vector<int32_t>{0});
    EXPECT_EQ(g_sidebar->getParent(), screen->container) << "the HUD is lent to the screen";

    CloseTop();
    EXPECT_EQ(buildingtest::OpenBuyer(), nullptr);
    EXPECT_EQ(buildingtest::OpenCompanionAvatar(), nullptr);
    EXPECT_TRUE(portrait->visible);
    EXPECT_EQ(buildingtest::OpenPlayerAvatar(), portrait);
    EXPECT_EQ(g_sidebar->getParent(), map->container) << "the HUD went back with the screen's end";
}

TEST_F(ViewBuildingTest, TheBankIgnoresTheCompanion) {
    World();
    auto *companion = new NPC(nullptr, nullptr);
    ViewBuilding::CreateForBuilding(companion, "bldg_bank");
    ViewBuilding *screen = Top();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(buildingtest::OpenBuyer(), g_player);
    EXPECT_EQ(buildingtest::OpenCompanionAvatar(), nullptr);
    EXPECT_TRUE(portrait->visible);
    EXPECT_EQ(TabIds(screen), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(log.front(), "EVENT_AT_BUILDING bldg_bank");
}

TEST_F(ViewBuildingTest, BackWalksTheHistoryAndClosesOnTheFirstPanel) {
    World();
    TestScreen *screen = Open("bldg_bank");
    screen->AddWorkShopChoice("");
    EXPECT_EQ(screen->currentPanel, screen->main);
    EXPECT_EQ(screen->tabRow->selectedTab, 4);

    // main -> campaign panel -> back returns to main.
    screen->ShowTabPanel(3);
    ASSERT_NE(screen->mayorPanel, nullptr);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->mayorPanel));
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    EXPECT_EQ(screen->currentPanel, screen->main);
    EXPECT_EQ(Count("EVENT_CLOSE"), 0u);

    // Back on the first panel closes the screen.
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    EXPECT_EQ(Count("EVENT_CLOSE"), 1u);
    EXPECT_EQ(screen->closeCount, 1);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), map);
}

TEST_F(ViewBuildingTest, ReShowingAPanelInTheHistoryCutsItBack) {
    World();
    TestScreen *screen = Open("bldg_bank");
    auto *a = new Interface(screen->interfacesContainer, "bldg_bank", nullptr);
    auto *b = new Interface(screen->interfacesContainer, "bldg_bank", nullptr);
    screen->ShowInterface(screen->main, false);
    screen->ShowInterface(a, false);
    screen->ShowInterface(b, false);
    screen->ShowInterface(a, false);
    EXPECT_EQ(screen->panelHistory, (std::vector<Interface *>{screen->main, a}));
    screen->Leave();
    EXPECT_EQ(screen->currentPanel, screen->main);
    screen->ShowInterface(b, true);
    EXPECT_EQ(screen->panelHistory, std::vector<Interface *>{b});
    EXPECT_FALSE(screen->TrimHistoryTo(a));
}

TEST_F(ViewBuildingTest, TheFirstPanelShownBecomesTheMainTabsPanelAndTheMallTab) {
    World();
    auto *screen = new ViewBuilding(nullptr, "bldg_mall", "Plain");
    View::PushView(screen, false);
    auto *first = new Interface(screen->interfacesContainer, "bldg_mall", nullptr);
    auto *second = new Interface(screen->interfacesContainer, "bldg_mall", nullptr);
    screen->ShowInterface(first, false);
    screen->ShowInterface(second, false);
    EXPECT_EQ(screen->tabPanels[4], first);
    EXPECT_EQ(screen->tabPanels[1], first);
    EXPECT_EQ(screen->tabRow->selectedTab, 1);
}

TEST_F(ViewBuildingTest, TheWorkplaceOffersTheChoiceOncePerVisit) {
    World(buildingtest::BuildingRecord("bldg_office", "BLDG_BANK") + buildingtest::JobRecord("JOB_CLERK", "bldg_office"));
    g_player->SetJob(g_database->GetDatum("JOB_CLERK"));
    ASSERT_EQ(g_player->GetJobBuildingID(), "bldg_office");

    // The job's building reaches the bank through its waypoint.
    TestScreen *screen = Open("bldg_bank");
    ASSERT_NE(screen->workPanel, nullptr);
    EXPECT_EQ(screen->tabPanels[2], static_cast<Interface *>(screen->workPanel));
    screen->AddWorkShopChoice("bldg_office");
    ASSERT_NE(screen->choicePanel, nullptr);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->choicePanel));
    EXPECT_EQ(screen->choicePanel->GetShopButtonLabel(), "TAB_SHOP");
    EXPECT_EQ(screen->tabRow->selectedTab, -1);
    EXPECT_EQ(screen->tabRow->workBuildingId, "bldg_office");
    EXPECT_TRUE(screen->panelHistory.empty()) << "the choice never enters the history";

    EventHandler::TriggerEvents(new EEvent("EVENT_CHOOSE_WORK"));
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->workPanel));

    screen->AddWorkShopChoice("bldg_office");
    EXPECT_EQ(screen->currentPanel, screen->main) << "once per visit";
    EXPECT_EQ(screen->tabRow->selectedTab, 4);
}

TEST_F(ViewBuildingTest, WithoutAJobTheMainPanelShows) {
    World();
    g_player->SetJob(g_database->GetDatum("JOB_NONE"));
    TestScreen *screen = Open("bldg_bank");
    screen->AddWorkShopChoice("");
    EXPECT_EQ(screen->currentPanel, screen->main);
    EXPECT_EQ(screen->choicePanel, nullptr);
    EXPECT_EQ(screen->workPanel, nullptr);
}

TEST_F(ViewBuildingTest, TheCampaignTabHidesTheCarAndEveryOtherTabShowsIt) {
    World();
    TestScreen *screen = Open("bldg_bank");
    EventHandler::TriggerEvents(new EEventInt("EVENT_CHANGED_TAB", 3));
    EventHandler::TriggerEvents(new EEventInt("EVENT_CHANGED_TAB", 4));
    EXPECT_EQ(log.back(), "EVENT_SET_CAR_VISIBILITY true");
    EXPECT_EQ(Count("EVENT_SET_CAR_VISIBILITY false"), 1u);
    EXPECT_EQ(screen->currentPanel, screen->main);
    ASSERT_NE(screen->mayorPanel, nullptr);
    EXPECT_EQ(screen->tabPanels[3], static_cast<Interface *>(screen->mayorPanel));
}

TEST_F(ViewBuildingTest, AShownTipGatesTheTabs) {
    World();
    TestScreen *screen = Open("bldg_bank");
    screen->tutorialPopup = new GuiTutorialPopup(screen, "EAT_1", "text", 0, 0, 400, 200, 0);
    screen->tutorialPopupID = "EAT_1";
    ASSERT_TRUE(screen->IsTutorialPopupShown());
    screen->ShowTabPanel(3);
    EXPECT_EQ(screen->mayorPanel, nullptr) << "the eating tip lets only the main tab open";
    screen->ShowTabPanel(4);
    EXPECT_EQ(screen->currentPanel, screen->main);

    // Before the work tip was shown, only the work tab opens.
    g_tutorial = new Tutorial();
    screen->tutorialPopupID = "WORK_JOB_1";
    screen->ShowTabPanel(3);
    EXPECT_EQ(screen->mayorPanel, nullptr);
    screen->ShowTabPanel(2);
    EXPECT_NE(screen->workPanel, nullptr);
    g_tutorial->setShown("WORK_JOB_2", true, true);
    screen->ShowTabPanel(3);
    EXPECT_NE(screen->mayorPanel, nullptr);

    // Without a visible tip nothing is gated.
    screen->tutorialPopup->setVisible(false, false);
    screen->tutorialPopupID = "EAT_1";
    screen->ShowTabPanel(5);
    EXPECT_NE(screen->researchPanel, nullptr);
    delete g_tutorial;
    g_tutorial = nullptr;
}

// The bar comes back under the screen's dimmer, so that the next popup's
// dim covers its icons as it covers the rest of the screen.
TEST_F(ViewBuildingTest, APopupClosingAboveHandsTheAlertBarBackUnderTheDimmer) {
    World();
    TestScreen *screen = Open("bldg_bank");
    ASSERT_NE(g_alertBar, nullptr);
    EXPECT_EQ(g_alertBar->getParent(), screen->container);
    auto behindDimmer = [&] {
        for (KUIElement *child = screen->container->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (child == g_alertBar) return true;
            if (child == screen->dimmer) return false;
        }
        return false;
    };
    for (int round = 0; round < 2; ++round) {
        screen->AnimateDimmer(View::kDimmerAlpha, View::kDimmerMs);
        auto *popup = new View("ViewPopup");
        View::PushView(popup, false);
        g_alertBar->setParent(popup->container);
        g_alertBar->setPosition(50.0f, 60.0f);
        CloseTop();
        EXPECT_EQ(g_alertBar->getParent(), screen->container) << round;
        EXPECT_TRUE(behindDimmer()) << round;
        EXPECT_EQ(g_alertBar->getX(), 0.0f);
        EXPECT_EQ(g_alertBar->getY(), 0.0f);
    }
    screen->AnimateDimmer(View::kDimmerAlpha, View::kDimmerMs);
    EXPECT_TRUE(behindDimmer());

    // Another view closing leaves the bar where it is.
    auto *other = new View("ViewOther");
    View::PushView(other, false);
    g_alertBar->setParent(other->container);
    View::PopView(other);
    EXPECT_EQ(g_alertBar->getParent(), other->container);
    g_alertBar->setParent(screen->container);
    PendingGarbage::Flush();
}

TEST_F(ViewBuildingTest, OutOfEnergyTheSleepPanelShowsOnceAndTheRowStaysHidden) {
    World();
    TestScreen *screen = Open("bldg_bank");
    screen->AddWorkShopChoice("");
    ASSERT_TRUE(screen->IsTabRowVisible());
    g_player->SetTrait("energy", 0.0f);
    screen->Update();
    ASSERT_NE(screen->sleepPanel, nullptr);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->sleepPanel));
    EXPECT_FALSE(screen->IsTabRowVisible());
    EXPECT_TRUE(g_player->nightWarned);

    InterfaceSleep *sleep = screen->sleepPanel;
    screen->ShowInterface(screen->main, false);
    screen->Update();
    EXPECT_EQ(screen->sleepPanel, sleep);
    EXPECT_EQ(screen->currentPanel, screen->main) << "shown once per visit";
    EXPECT_FALSE(screen->IsTabRowVisible());
}

TEST_F(ViewBuildingTest, TheProprietorSpeaksOnceAfterTheDrawnCountdown) {
    World();
    TestScreen *screen = Open("bldg_bank");
    const int32_t drawn = screen->remarkCountdown;
    EXPECT_GE(drawn, 180);
    EXPECT_LE(drawn, 420);

    auto *proprietor = new GuiProprietor(screen->scenesContainer, nullptr);
    screen->proprietor = proprietor;
    for (int32_t i = 1; i < drawn; ++i)
        screen->Update();
    EXPECT_EQ(screen->remarkCountdown, 1);
    screen->Update();
    EXPECT_EQ(screen->remarkCountdown, 450) << "spoke on the drawn update, then held";
    for (int32_t i = 0; i < 500; ++i)
        screen->Update();
    EXPECT_EQ(screen->remarkCountdown, 450) << "silent until the next ready event";

    EventHandler::TriggerEvents(new EEventElement("EVENT_PROPRIETOR_READY", proprietor));
    EXPECT_GE(screen->remarkCountdown, 180);
    EXPECT_LE(screen->remarkCountdown, 420);
}

TEST_F(ViewBuildingTest, TheSetUpBuildsTheContainersTitleSceneAndRecordsTheVisit) {
    World();
    TestScreen *screen = Open("bldg_bank");
    ASSERT_NE(screen->scenesContainer, nullptr);
    EXPECT_STREQ(screen->scenesContainer->getName(), "viewbuilding_scenes");
    EXPECT_STREQ(screen->interfacesContainer->getName(), "viewbuilding_interfaces");
    EXPECT_EQ(screen->scenesContainer->getWidth(), 1200.0f);
    EXPECT_TRUE(screen->scenesContainer->isAnimating()) << "the scene fades in";
    EXPECT_EQ(screen->container->children.head, screen->scenesContainer) << "the scene is drawn first";
    ASSERT_NE(screen->scene, nullptr);
    EXPECT_EQ(screen->scene->getParent(), screen->scenesContainer);
    auto *title = dynamic_cast<GuiText *>(screen->namedElements["TXT_TITLE"]);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getText(), nullptr);
    EXPECT_STREQ(title->getText(), "bldg_bank name");
    EXPECT_EQ(screen->mainTabName, "TAB_SHOP");
    EXPECT_EQ(screen->tabRow->mainTabLabel, "TAB_SHOP");
    EXPECT_EQ(g_player->locations, std::vector<std::string>{"bldg_bank"});
    EXPECT_TRUE(screen->hasClassTag("ViewBuilding"));
}

TEST_F(ViewBuildingTest, SettingEdictsEmptiesTheRowAndTheScreensEndClearsTheFlag) {
    World();
    g_player->settingEdicts = true;
    TestScreen *screen = Open("bldg_cityhall");
    EXPECT_TRUE(TabIds(screen).empty());
    CloseTop();
    EXPECT_FALSE(g_player->settingEdicts);
}

TEST_F(ViewBuildingTest, AMissingTemplateIsSkipped) {
    World();
    g_gameData = nullptr;
    TestScreen *screen = Open("bldg_bank");
    EXPECT_EQ(screen->tabRow->tabBar, nullptr);
    EXPECT_FALSE(screen->IsTabRowVisible());
    screen->AddWorkShopChoice("");
    screen->HideTabRow();
    screen->Update();
    EXPECT_EQ(screen->currentPanel, screen->main);
}

TEST_F(ViewBuildingTest, HungerInsideOpensTheFoodChoiceWithCloseCountTwo) {
    World();
    Open("bldg_bank");
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_RESOLVE_HUNGER"));
    View *top = View::GetTopView();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->hasClassTag("ViewResolveFood"));
    EXPECT_EQ(static_cast<ViewHungerChoice *>(top)->mode, 2);
}

TEST_F(ViewBuildingTest, AChatOpensAboveTheScreenAndItsEndIsHeard) {
    World();
    TestScreen *screen = Open("bldg_bank");
    auto *person = new NPC(nullptr, nullptr);
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_SHOW_CHAT", person));
    View *chat = View::GetTopView();
    ASSERT_NE(chat, screen);
    EXPECT_TRUE(chat->hasClassTag("ViewChat"));
    EXPECT_TRUE(screen->visible);
    CloseTop();
    EXPECT_EQ(Count("EVENT_CHAT_CLOSE"), 1u);
    EXPECT_EQ(View::GetTopView(), screen);
}

} // namespace
