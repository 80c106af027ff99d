// ViewMap's tutorial popups: the focus and the arrow of each step, the
// walk and the trip home of a tired player, and the copies of the heads-up
// display laid over the popup.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/city/ViewMapTutorial.h"
#include "tests/game/ui/screens/city/TutorialFixture.h"

namespace {

class ViewMapTutorialTest : public tutorialtest::TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        GuiBuilding::RegisterFactoryRow();
    }
    void TearDown() override {
        GuiFactory::Register("building", nullptr);
        TutorialTest::TearDown();
    }
    // The world with the map on top and a fresh tutorial.
    void MapWorld(const std::string &records = "") {
        World(records);
        ASSERT_EQ(View::GetTopView(), map);
        NewTutorial({});
    }
    // The player on the way to the gym.
    static void Walking() {
        g_player->destinationBuildingID = "bldg_gym";
        g_player->route = {"bldg_apartment", "bldg_gym"};
    }
    bool IsActive(const char *building) const {
        GuiBuilding *found = map->GetBuilding(building);
        return found && found->IsActive();
    }
    // A part of the sidebar at (x, y) of it, for the copies to lie on.
    static KUIElement *SidebarPart(const char *name, float x, float y) {
        auto *part = new GuiButton(g_sidebar);
        part->setPosition(x, y);
        g_sidebar->elements[name] = part;
        return part;
    }
    // A meter of the sidebar built from the map template, at (x, y) of it.
    static GuiMeter *SidebarMeter(const char *name, float x, float y) {
        auto *meter = new GuiMeter(g_sidebar, maptutorial::MapHudNode("sidebar", "meter", name));
        meter->setPosition(x, y);
        g_sidebar->elements[name] = meter;
        return meter;
    }
    // The popup's child of the name, or null.
    KUIElement *Copy(const std::string &name) const { return ChildNamed(map->tutorialPopup, name); }
    // The marker text and the indicator line of a meter copy, as levels of
    // the meter (0 at its foot, 1 at its top).
    static float MarkerLevel(GuiMeter *meter) {
        for (KUIElement *child = meter->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (child->hasClassTag("GuiText")) return 1.0f - (child->getY() + child->getHeight() / 2.0f) / 100.0f;
        return -1.0f;
    }
    static float MarkerX(GuiMeter *meter) {
        for (KUIElement *child = meter->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (child->hasClassTag("GuiText")) return child->getX();
        return 0.0f;
    }
    static float LineLevel(GuiMeter *meter) {
        for (KUIElement *child = meter->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (child->hasClassTag("GuiSprite") && child->getHeight() == 4.0f)
                return 1.0f - (child->getY() + 3.0f) / 100.0f;
        return -1.0f;
    }
};

TEST_F(ViewMapTutorialTest, EachStepFocusesItsBuildingAndPointsItsArrow) {
    // The snack bar's record names the diner's waypoint.
    MapWorld(buildingtest::BuildingRecord("BLDG_GYM") + buildingtest::JobRecord("JOB_COACH", "bldg_gym") +
             buildingtest::BuildingRecord("BLDG_SNACK", "BLDG_DINER") +
             buildingtest::JobRecord("JOB_COOK", "bldg_snack"));
    // A step whose ring is placed round its element in code, not from the
    // table: shown, its place checked by the rings' walk.
    constexpr float kRinged = -2.0f;
    struct Case {
        const char *step;
        const char *job;
        const char *focused; // null: a step without a focus of its own
        float arrowX;        // -1: no arrow
    };
    const Case cases[] = {
        {"WELCOME_1", "JOB_NONE", "bldg_selfhelp", 90.0f},
        {"GET_JOB_1", "JOB_NONE", "bldg_cityhall", 110.0f},
        {"GET_JOB_3", "JOB_COACH", "bldg_gym", -1.0f},
        {"GET_JOB_3", "JOB_COOK", "bldg_diner", 130.0f},
        {"EAT_BELL", "JOB_NONE", "bldg_diner", 130.0f},
        {"TROPHY_WIN", "JOB_NONE", nullptr, kRinged},
        {"WAKE_UP", "JOB_NONE", nullptr, 170.0f},
        {"SOMETHING_ELSE", "JOB_NONE", nullptr, -1.0f},
    };
    for (const Case &test : cases) {
        NewTutorial({});
        GuiButton::SetAllActive(true);
        map->HideTutorialArrow();
        g_player->SetJob(g_database->GetDatum(test.job));
        Show(test.step);
        EXPECT_EQ(map->GetTutorialPopupID(), test.step);
        if (test.arrowX == kRinged)
            EXPECT_NE(ArrowX(map), -1.0f) << test.step << " " << test.job;
        else
            EXPECT_EQ(ArrowX(map), test.arrowX) << test.step << " " << test.job;
        if (!test.focused) continue;
        for (const char *building : {"bldg_selfhelp", "bldg_cityhall", "bldg_gym", "bldg_diner"}) {
            const bool expected = std::string(building) == test.focused;
            EXPECT_EQ(IsActive(building), expected) << test.step << " " << building;
        }
    }
}

TEST_F(ViewMapTutorialTest, TheHungerStepEndsTheWalkAndTheCityStepHoldsTheUnlock) {
    MapWorld();
    Walking();
    Show("EAT_ICON");
    EXPECT_TRUE(g_player->route.empty());
    EXPECT_EQ(g_player->GetDestinationBuildingID(), "");
    EXPECT_EQ(ArrowX(map), 50.0f);
    EXPECT_FALSE(map->goHomeAfterTutorial);
    EXPECT_FALSE(map->unlockAfterTutorial);

    Show("CHALLENGE_COMPLETE_4");
    EXPECT_TRUE(map->unlockAfterTutorial);
}

// The city step sends the player to the self-help centre for the next
// challenge only while none is under way.
TEST_F(ViewMapTutorialTest, TheCityStepSendsNoOneForAChallengeAlreadyTaken) {
    MapWorld();
    OrvantaManager manager;
    g_orvantaManager = &manager;
    Challenge running(nullptr, "QUEST_PLAIN");
    for (const bool taken : {false, true}) {
        manager.activeChallenge = taken ? &running : nullptr;
        NewTutorial({});
        Show("CHALLENGE_COMPLETE_4");
        ASSERT_NE(map->tutorialPopup, nullptr);
        EXPECT_EQ(std::string(map->tutorialPopup->bodyText->getText()) == "TUT_CHALLENGE_COMPLETE_4_TAKEN", taken);
    }
    manager.activeChallenge = nullptr;
    g_orvantaManager = nullptr;
}

TEST_F(ViewMapTutorialTest, ATiredPlayerStopsAndGoesHomeOnceThePopupCloses) {
    MapWorld();
    NewTutorial({"WELCOME_1"});
    g_player->SetTrait("energy", 0.0f);
    Walking();
    Show("SOMETHING_ELSE");
    EXPECT_TRUE(map->goHomeAfterTutorial);
    EXPECT_TRUE(g_player->route.empty());
    EXPECT_EQ(ArrowX(map), -1.0f) << "an unlisted step shows only the popup";

    // The map's own steps would show new popups: they stay away here.
    g_tutorial->enabled = false;
    map->Update();
    EXPECT_TRUE(map->goHomeAfterTutorial) << "the popup still shows";
    map->tutorialPopup->setVisible(false, false);
    map->Update();
    EXPECT_FALSE(map->goHomeAfterTutorial);
}

// The meters' copies show what the sidebar's meters show: the value, the line
// and the texts at the same heights.
TEST_F(ViewMapTutorialTest, TheMeterCopiesShowTheSidebarMetersValueLinesAndTexts) {
    MapWorld();
    GuiMeter *time = SidebarMeter("METER_TIME", 100.0f, 226.0f);
    GuiSidebar::DressTimeMeter(g_sidebar, time);
    GuiMeter *happy = SidebarMeter("METER_HAPPY", 10.0f, 226.0f);
    GuiSidebar::DressHappyMeter(g_sidebar, happy);
    happy->SetValue(0.6f, true, true);
    for (const float energyMax : {1400.0f, 1550.0f, 0.0f}) {
        g_player->SetTrait("energymax", energyMax);
        g_player->SetTrait("energy", energyMax / 2.0f);
        time->SetValue(0.5f, true, true);
        GuiSidebar::PlaceMaxEnergyLine(time, *g_player);
        NewTutorial({});
        Show("TIME_UP_1");
        auto *copy = static_cast<GuiMeter *>(Copy("METER_TIME"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetValue(false), 0.5f) << energyMax;
        EXPECT_NEAR(LineLevel(copy), LineLevel(time), 0.001f) << energyMax;
        EXPECT_EQ(MarkerX(copy), MarkerX(time)) << energyMax;
        EXPECT_NEAR(MarkerLevel(copy), MarkerLevel(time), 0.001f) << energyMax;
        // Ringed round the meter itself (the rings' walk checks its place
        // on a laid-out screen).
        EXPECT_NE(ArrowX(map), -1.0f);
    }
    Show("WAKE_UP");
    auto *copy = static_cast<GuiMeter *>(Copy("METER_HAPPY"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetValue(false), 0.6f);
    EXPECT_NEAR(LineLevel(copy), LineLevel(happy), 0.001f);
    EXPECT_NEAR(LineLevel(copy), 0.75f, 0.001f);
    EXPECT_NEAR(MarkerLevel(copy), MarkerLevel(happy), 0.001f);
}

// The copies lie on what they copy wherever the sidebar stands and
// wherever those elements stand in it (the wide and the narrow layouts put
// the sidebar's parts elsewhere).
TEST_F(ViewMapTutorialTest, CopiesLieOnWhatTheyCopyWhereverTheSidebarStands) {
    MapWorld();
    struct Case {
        const char *step;
        const char *copy;
        float x; // the copied element's place in the sidebar
        float y;
    };
    const Case cases[] = {
        {"EAT_ICON", "BTN_HUNGER", 16.0f, 420.0f},
        {"TIME_UP_1", "METER_TIME", 100.0f, 226.0f},
        {"WAKE_UP", "METER_HAPPY", 10.0f, 226.0f},
    };
    SidebarPart("BTN_HUNGER", 16.0f, 420.0f);
    SidebarMeter("METER_TIME", 100.0f, 226.0f);
    SidebarMeter("METER_HAPPY", 10.0f, 226.0f);
    // Each showing with the sidebar at a place of its own.
    float sidebarY = 90.0f;
    for (int round = 0; round < 2; ++round) {
        for (const Case &test : cases) {
            sidebarY += 50.0f;
            g_sidebar->setPosition(700.0f - 100.0f * static_cast<float>(round), sidebarY);
            NewTutorial({});
            Show(test.step);
            KUIElement *copy = Copy(test.copy);
            ASSERT_NE(copy, nullptr) << test.step;
            float x = 0, y = 0, sourceX = 0, sourceY = 0;
            copy->localToWindow(0, 0, &x, &y);
            g_sidebar->elements.at(test.copy)->localToWindow(0, 0, &sourceX, &sourceY);
            EXPECT_EQ(x, sourceX) << test.step << " " << sidebarY;
            EXPECT_EQ(y, sourceY) << test.step << " " << sidebarY;
            EXPECT_EQ(x, g_sidebar->getX() + test.x) << test.step;
            EXPECT_EQ(y, sidebarY + test.y) << test.step;
        }
    }
}

TEST_F(ViewMapTutorialTest, TheTraitButtonCopiesShowTheTruncatedTraits) {
    MapWorld();
    const char *names[] = {"BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P"};
    for (int i = 0; i < 3; ++i) {
        auto *source = new GuiButton(g_sidebar);
        source->setPosition(10.0f + 50.0f * static_cast<float>(i), 60.0f);
        source->setScaleXY(0.5f, 0.75f);
        g_sidebar->elements[names[i]] = source;
    }
    g_player->SetTrait("intelligence", 150.9f);
    g_player->SetTrait("charisma", 20.2f);
    g_player->SetTrait("practicality", 7.0f);
    Show("COLLEGE_COMPLETE");
    const char *shown[] = {"150", "20", "7"};
    for (int i = 0; i < 3; ++i) {
        auto *copy = static_cast<GuiButton *>(Copy(names[i]));
        ASSERT_NE(copy, nullptr) << names[i];
        EXPECT_EQ(copy->getX() + map->tutorialPopup->getX(), 910.0f + 50.0f * static_cast<float>(i));
        EXPECT_EQ(copy->getY() + map->tutorialPopup->getY(), 160.0f);
        EXPECT_EQ(copy->scaleX, 0.5f);
        EXPECT_EQ(copy->scaleY, 0.75f);
        auto *label = static_cast<GuiText *>(copy->GetElement("label"));
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getText(), shown[i]) << names[i];
    }
}

// The screen drawn larger (the narrow layout on a 4:3 display, 4/3) or
// moved (the wide one letterboxed): window pixels are no longer logical
// ones, and the copies still lie on what they copy.
TEST_F(ViewMapTutorialTest, CopiesLieOnWhatTheyCopyOnAScreenDrawnScaledOrMoved) {
    MapWorld();
    KUIElement *root = g_sidebar;
    while (root->getParent())
        root = root->getParent();
    const float rootX = root->getX(), rootY = root->getY(), rootScale = root->scaleX;
    const char *names[] = {"BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P"};
    for (int i = 0; i < 3; ++i) {
        auto *source = new GuiButton(g_sidebar);
        source->setPosition(14.0f + 52.0f * static_cast<float>(i), 300.0f);
        g_sidebar->elements[names[i]] = source;
    }
    g_sidebar->setPosition(1000.0f, 60.0f);
    const struct {
        float scale, x, y;
    } screens[] = {{4.0f / 3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 150.0f}, {0.75f, 40.0f, 0.0f}};
    for (const auto &screen : screens) {
        root->setScale(screen.scale);
        root->setPosition(screen.x, screen.y);
        // A frame goes by: the tree's worlds are brought up to date.
        KUIElement::updateAll();
        NewTutorial({});
        Show("COLLEGE_COMPLETE");
        KUIElement::updateAll();
        for (const char *name : names) {
            KUIElement *copy = Copy(name);
            ASSERT_NE(copy, nullptr) << name;
            float x = 0, y = 0, sourceX = 0, sourceY = 0;
            copy->localToWindow(0, 0, &x, &y);
            g_sidebar->elements.at(name)->localToWindow(0, 0, &sourceX, &sourceY);
            EXPECT_NEAR(x, sourceX, 0.01f) << name << " at scale " << screen.scale;
            EXPECT_NEAR(y, sourceY, 0.01f) << name << " at scale " << screen.scale;
        }
    }
    root->setScale(rootScale);
    root->setPosition(rootX, rootY);
}

TEST_F(ViewMapTutorialTest, TheOverdueRentStepLaysTheRentButtonOnItsOwnPlace) {
    MapWorld();
    auto *rent = new GuiButton(g_sidebar);
    rent->setPosition(90.0f, 420.0f);
    rent->setScaleXY(0.8f, 0.8f);
    g_sidebar->elements["BTN_RENT"] = rent;
    for (const float sidebarY : {100.0f, 260.0f}) {
        g_sidebar->setPosition(700.0f, sidebarY);
        NewTutorial({});
        Show("RENT_OVERDUE");
        auto *copy = static_cast<GuiButton *>(Copy("BTN_RENT"));
        ASSERT_NE(copy, nullptr);
        float x = 0, y = 0;
        copy->localToWindow(0, 0, &x, &y);
        EXPECT_EQ(x, 790.0f);
        EXPECT_EQ(y, sidebarY + 420.0f);
        EXPECT_EQ(copy->scaleX, 0.8f);
    }
}

TEST_F(ViewMapTutorialTest, MenuBarCopiesSitOnTheirButtonsAndAMissingNodeCopiesNothing) {
    MapWorld();
    auto *menuBar = new GuiMenuBar(map->container, nullptr);
    menuBar->setPosition(300.0f, 5.0f);
    auto *trophies = new GuiButton(menuBar);
    trophies->setPosition(40.0f, 2.0f);
    menuBar->elements["BTN_TROPHIES"] = trophies;
    g_menuBar = menuBar;
    Show("TROPHY_WIN");
    KUIElement *copy = Copy("BTN_TROPHIES");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getX() + map->tutorialPopup->getX(), 340.0f);
    EXPECT_EQ(copy->getY() + map->tutorialPopup->getY(), 7.0f);

    // The map template has no friends button: the popup shows without it.
    Show("FIRST_FRIEND");
    EXPECT_EQ(map->GetTutorialPopupID(), "FIRST_FRIEND");
    EXPECT_TRUE(map->IsTutorialPopupShown());
    EXPECT_EQ(Copy("BTN_FRIENDS"), nullptr);
    EXPECT_EQ(ArrowX(map), 70.0f);
}

} // namespace
