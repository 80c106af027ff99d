// ViewBuilding's tutorial steps: the work step in the player's workplace,
// the diner's steps and their cash, the tab and button locks of the work
// steps, the copies of map buttons on the popup and the way back to the map
// after the hunger step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/KUIText.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/panels/InterfaceWork.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/screens/city/ViewBuildingFood.h"
#include "tests/game/ui/screens/city/TutorialFixture.h"

namespace {

// A building screen with a main panel, as every concrete screen has.
class TutorialScreen : public ViewBuilding {
public:
    explicit TutorialScreen(const std::string &id) : ViewBuilding(nullptr, id, "TutorialScreen") {
        main = new Interface(interfacesContainer, id, nullptr);
        SetMainInterface(main);
        ShowInterface(main, false);
    }
    Interface *main = nullptr;
};

class ViewBuildingTutorialTest : public tutorialtest::TutorialTest {
protected:
    TutorialScreen *Open(const std::string &id) {
        auto *screen = new TutorialScreen(id);
        screen->viewBelow = map;
        View::PushView(screen, false);
        return screen;
    }
    static GuiTab *Tab(const ViewBuilding *screen, int32_t id) {
        return screen->tabRow->tabBar ? screen->tabRow->tabBar->FindTab(id) : nullptr;
    }
};

TEST_F(ViewBuildingTutorialTest, TheWorkStepShowsInTheWorkplaceButNeverInCityHall) {
    World(buildingtest::BuildingRecord("bldg_cityhall") + buildingtest::JobRecord("JOB_BANKER", "BLDG_BANK") +
          buildingtest::JobRecord("JOB_CASHIER", "bldg_mall") + buildingtest::JobRecord("JOB_CLERK", "bldg_cityhall"));
    struct Case {
        const char *job;
        const char *building;
        bool shown;
    };
    const Case cases[] = {
        {"JOB_BANKER", "bldg_bank", true},
        {"JOB_CASHIER", "bldg_mall", true},
        {"JOB_CLERK", "bldg_cityhall", false},
        {"JOB_BANKER", "bldg_mall", false},
    };
    for (const Case &test : cases) {
        NewTutorial({"GET_JOB_3"});
        g_player->SetJob(g_database->GetDatum(test.job));
        TutorialScreen *screen = Open(test.building);
        screen->Update();
        EXPECT_EQ(g_tutorial->isShown("WORK_JOB_1"), test.shown) << test.job << " in " << test.building;
        // The arrow's ring lies round the work tab, wherever the row puts it,
        // and leaves the tab's word in its middle free even at the ring's
        // largest pulse.
        GuiTab *work = Tab(screen, TabController::kTabWork);
        if (test.shown && work && screen->tutorialArrow) {
            GuiSprite *arrow = screen->tutorialArrow;
            arrow->setScale(g_tutorial->getCircle("WORK_TAB").scale * 1.2f);
            KUIElement::updateAll();
            float ringX = 0, ringY = 0, ringLeft = 0, unused = 0, left = 0, top = 0, right = 0, bottom = 0;
            arrow->localToWindow(arrow->getWidth() / 2.0f, arrow->getHeight() / 2.0f, &ringX, &ringY);
            arrow->localToWindow(0, 0, &ringLeft, &unused);
            float ringRight = ringLeft;
            arrow->localToWindow(arrow->getWidth(), arrow->getHeight(), &ringRight, &unused);
            ringLeft = std::min(ringLeft, ringRight);
            work->localToWindow(0, 0, &left, &top);
            work->localToWindow(work->getWidth(), work->getHeight(), &right, &bottom);
            EXPECT_TRUE(ringX >= left && ringX <= right && ringY >= top && ringY <= bottom)
                << test.building << ": ring at (" << ringX << ", " << ringY << "), tab (" << left << ", " << top
                << ")-(" << right << ", " << bottom << ")";
            float wordWidth = 0.0f;
            if (auto *word = dynamic_cast<KUIText *>(work->GetElement("TXT_LABEL")); word && word->getText())
                wordWidth = word->measureTextWidth(word->getText());
            EXPECT_GT(ringLeft, (left + right) / 2.0f + wordWidth / 2.0f)
                << test.building << ": the ring covers the word";
        } else {
            EXPECT_EQ(ArrowX(screen) >= 0.0f, test.shown) << test.building;
        }
        CloseTop();
    }

    // Before the job step nothing is due.
    NewTutorial({});
    g_player->SetJob(g_database->GetDatum("JOB_BANKER"));
    Open("bldg_bank")->Update();
    EXPECT_FALSE(g_tutorial->isShown("WORK_JOB_1"));
}

TEST_F(ViewBuildingTutorialTest, TheDinerStepsWaitForThreeOnHandAndFollowThePanel) {
    World();
    struct Case {
        float cash;
        bool mainShows;
        const char *due;
        bool fed = false;
    };
    const Case cases[] = {{2.0f, true, nullptr},       {2.0f, false, nullptr},      {3.0f, true, "DINER"},
                          {3.0f, false, "EAT_1"},      {3.0f, true, nullptr, true}, {3.0f, false, nullptr, true}};
    for (const Case &test : cases) {
        NewTutorial({"CHALLENGE_COMPLETE_4", "EAT_BELL"});
        g_player->SetMoney("onhand", test.cash);
        g_player->hasEaten = test.fed;
        TutorialScreen *screen = Open("bldg_diner");
        if (!test.mainShows) screen->ShowInterface(new Interface(screen->interfacesContainer, "bldg_diner", nullptr), false);
        screen->Update();
        const std::string what =
            std::to_string(test.cash) + (test.mainShows ? " main" : " other") + (test.fed ? " fed" : "");
        EXPECT_EQ(g_tutorial->isShown("DINER"), test.due && std::string(test.due) == "DINER") << what;
        EXPECT_EQ(g_tutorial->isShown("EAT_1"), test.due && std::string(test.due) == "EAT_1") << what;
        if (test.due) {
            EXPECT_EQ(screen->GetTutorialPopupID(), test.due);
        }
        CloseTop();
    }

    // Once the diner step was shown the eating step stays away.
    NewTutorial({"CHALLENGE_COMPLETE_4", "EAT_BELL", "DINER"});
    TutorialScreen *screen = Open("bldg_diner");
    screen->ShowInterface(new Interface(screen->interfacesContainer, "bldg_diner", nullptr), false);
    screen->Update();
    EXPECT_FALSE(g_tutorial->isShown("EAT_1"));
}

TEST_F(ViewBuildingTutorialTest, BuildingStepsNeedTheOpenCityAndTheMainPanel) {
    World();
    struct Case {
        const char *building;
        bool cityOpen;
        bool mainShows;
        const char *step;
        bool shown;
    };
    const Case cases[] = {
        {"bldg_bank", true, true, "BANK", true},          {"bldg_bank", false, true, "BANK", false},
        {"bldg_bank", true, false, "BANK", false},        {"bldg_gym", true, true, "GYM", true},
        {"bldg_mall", true, false, "MALL", true},         {"bldg_selfhelp", false, false, "WELCOME_2", true},
        {"bldg_hospital", true, true, "HOSPITAL", true},  {"bldg_cityhall", true, true, "BANK", false},
    };
    for (const Case &test : cases) {
        NewTutorial(test.cityOpen ? std::vector<std::string>{"CHALLENGE_COMPLETE_4"} : std::vector<std::string>{});
        TutorialScreen *screen = Open(test.building);
        if (!test.mainShows)
            screen->ShowInterface(new Interface(screen->interfacesContainer, test.building, nullptr), false);
        screen->Update();
        EXPECT_EQ(g_tutorial->isShown(test.step), test.shown) << test.building << " " << test.step;
        CloseTop();
    }
}

TEST_F(ViewBuildingTutorialTest, TheWorkStepsLockTheLeaveTabThenEverythingButTheWorkButton) {
    World(buildingtest::JobRecord("JOB_BANKER", "bldg_bank"));
    g_player->SetJob(g_database->GetDatum("JOB_BANKER"));
    NewTutorial({"GET_JOB_3"});
    auto *icp = new GuiButton(g_sidebar);
    g_sidebar->elements["BTN_ICP_I"] = icp;
    auto *elsewhere = new GuiButton(map->container);
    TutorialScreen *screen = Open("bldg_bank");
    screen->tabRow->RefreshTabs();
    ASSERT_NE(Tab(screen, 0), nullptr);
    ASSERT_NE(Tab(screen, 2), nullptr);

    // The banker comes in to the work-or-shop choice, as a building at work opens.
    screen->AddWorkShopChoice("");
    ASSERT_NE(screen->choicePanel, nullptr);
    ASSERT_EQ(screen->currentPanel, screen->choicePanel);
    screen->Update();
    ASSERT_EQ(screen->GetTutorialPopupID(), "WORK_JOB_1");
    EXPECT_EQ(screen->currentPanel, nullptr) << "the choice's own Work button goes with the tabs back";
    EXPECT_TRUE(screen->choicePanel->isHidden);
    EXPECT_FALSE(Tab(screen, 0)->tabEnabled) << "the leave tab ignores clicks";
    EXPECT_TRUE(Tab(screen, 2)->tabEnabled);
    EXPECT_TRUE(screen->tabRow->enabled);

    // The work tab opens the work panel, whose step locks the rest.
    screen->ShowTabPanel(2);
    ASSERT_NE(screen->workPanel, nullptr);
    screen->tutorialPopup->setVisible(false, false);
    screen->Update();
    ASSERT_EQ(screen->GetTutorialPopupID(), "WORK_JOB_2");
    EXPECT_FALSE(screen->tabRow->enabled);
    for (GuiTab *tab : screen->tabRow->tabBar->tabs)
        EXPECT_FALSE(tab->tabEnabled) << "tab " << tab->tabId;
    auto *work = dynamic_cast<GuiButton *>(screen->workPanel->element("main", "BTN_WORK"));
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(work->IsActive());
    EXPECT_TRUE(icp->IsActive()) << "the sidebar's controls respond";
    EXPECT_FALSE(elsewhere->IsActive());
    EXPECT_EQ(ArrowX(screen), 30.0f);
}

TEST_F(ViewBuildingTutorialTest, AfterTheHungerStepTheBuildingSendsThePlayerBackToTheMap) {
    World();
    struct Case {
        std::vector<std::string> shown;
        bool enabled;
        bool popupShows;
        bool closes;
    };
    const Case cases[] = {
        {{"EAT_ICON"}, true, false, true},
        {{"EAT_ICON"}, true, true, false},
        {{"EAT_ICON"}, false, false, false},
        {{"EAT_ICON", "EAT_BELL"}, true, false, false},
        {{}, true, false, false},
    };
    for (const Case &test : cases) {
        NewTutorial(test.shown);
        g_tutorial->enabled = test.enabled;
        TutorialScreen *screen = Open("bldg_bank");
        if (test.popupShows) screen->tutorialPopup = new GuiTutorialPopup(screen, "X", "text", 0, 0, 400, 200, 0);
        screen->Update();
        EXPECT_EQ(screen->closeCount, test.closes ? 1 : 0) << test.shown.size() << test.enabled << test.popupShows;
        EXPECT_EQ(screen->active, !test.closes);
        CloseTop();
    }

    // A player who met the hunger step in the diner stays there and is led
    // to its menu, which the diner opens on: its dishes, not the map.
    NewTutorial({"CHALLENGE_COMPLETE_4", "EAT_ICON"});
    g_player->SetMoney("onhand", 24.0f);
    g_player->hasEaten = false;
    auto *diner = new ViewBuildingFood(nullptr, "bldg_diner");
    diner->viewBelow = map;
    View::PushView(diner, false);
    diner->Update();
    diner->Update();
    EXPECT_EQ(diner->closeCount, 0);
    EXPECT_TRUE(diner->active);
    EXPECT_EQ(diner->GetTutorialPopupID(), "DINER");
    CloseTop();
}

TEST_F(ViewBuildingTutorialTest, TheHungerAndLandscapeStepsCopyTheMapsButtonOntoThePopup) {
    World();
    NewTutorial({});
    auto *menuBar = new GuiMenuBar(map->container, nullptr);
    menuBar->setPosition(300.0f, 5.0f);
    auto *politics = new GuiButton(menuBar);
    politics->setPosition(40.0f, 2.0f);
    menuBar->elements["BTN_POLITICS"] = politics;
    g_menuBar = menuBar;
    // The sidebar's hunger button, low in the sidebar.
    auto *source = new GuiButton(g_sidebar);
    source->setPosition(16.0f, 420.0f);
    g_sidebar->elements["BTN_HUNGER"] = source;
    TutorialScreen *screen = Open("bldg_bank");

    Show("EAT_ICON");
    ASSERT_NE(screen->tutorialPopup, nullptr);
    auto *hunger = static_cast<GuiButton *>(ChildNamed(screen->tutorialPopup, "BTN_HUNGER"));
    ASSERT_NE(hunger, nullptr);
    // The copy covers the button: same corner on the window, same scale.
    float x = 0, y = 0, sourceX = 0, sourceY = 0;
    hunger->localToWindow(0, 0, &x, &y);
    source->localToWindow(0, 0, &sourceX, &sourceY);
    EXPECT_FLOAT_EQ(x, sourceX);
    EXPECT_FLOAT_EQ(y, sourceY);
    auto *alert = static_cast<GuiSprite *>(hunger->GetElement("alert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->GetLoop());
    EXPECT_TRUE(alert->IsPlaying());
    // The rings go round the buttons themselves (the rings' walk checks
    // their places on a laid-out screen).
    EXPECT_NE(ArrowX(screen), -1.0f);

    Show("MAYOR_LANDSCAPE");
    KUIElement *copy = ChildNamed(screen->tutorialPopup, "BTN_POLITICS");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getX(), 340.0f - screen->tutorialPopup->getX());
    EXPECT_EQ(copy->getY(), 7.0f - screen->tutorialPopup->getY());
    EXPECT_NE(ArrowX(screen), -1.0f);
    g_menuBar = nullptr;
}

} // namespace
