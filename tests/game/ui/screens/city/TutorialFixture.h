// The tutorial tests of the building screens and the map: the building
// fixture with a "MAP" view template whose sidebar and menu bar hold the
// buttons and meters that tutorial popups copy, a work panel layout, a fresh
// tutorial with a few circles, and lookups of the popup's children.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/sim/city/Tutorial.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace tutorialtest {

// The map view, built by the fixture's map: four map buildings, the sidebar
// and the menu bar with the elements the popups copy (not the friends
// button). Meters are 100 high.
inline const std::string kMapView =
    R"(<view name="MAP">)"
    R"(<building name="bldg_selfhelp"/><building name="bldg_cityhall"/><building name="bldg_gym"/>)"
    R"(<building name="bldg_diner"/><sprite name="bldg_apartment" offsetX="400" offsetY="300"/>)"
    R"(<sidebar name="SIDEBAR"><button name="BTN_HUNGER"><sprite name="alert"/></button><button name="BTN_RENT"/>)"
    R"(<button name="BTN_ICP_I"><text name="label" stringID="VALUE" width="40" height="20"/></button>)"
    R"(<button name="BTN_ICP_C"><text name="label" stringID="VALUE" width="40" height="20"/></button>)"
    R"(<button name="BTN_ICP_P"><text name="label" stringID="VALUE" width="40" height="20"/></button>)"
    R"(<meter name="METER_TIME"><sprite name="meter"><file>images/meter.png</file></sprite></meter>)"
    R"(<meter name="METER_HAPPY"><sprite name="meter"><file>images/meter.png</file></sprite></meter>)"
    R"(</sidebar><menubar name="MENUBAR"><button name="BTN_TROPHIES"/>)"
    R"(<button name="BTN_POLITICS"/></menubar></view>)";

inline const char *const kWorkPanel = R"(<data><interfaces><interface name="work"><container name="main">)"
                                      R"(<button name="BTN_WORK"/></container></interface></interfaces></data>)";

class TutorialTest : public buildingtest::BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        // One "views" element holds both screens' templates.
        const std::string &building = buildingtest::kBuildingTemplate;
        const std::string tail = "</views></data>";
        merge(building.substr(0, building.size() - tail.size()) + kMapView + tail);
        merge(kWorkPanel);
        writeImage("images/meter.png", 10, 100);
        writeImage("images/sidebar/time_meter_line.png", 10, 4);
        writeImage("images/sidebar/happy_meter_line.png", 10, 4);
    }
    void TearDown() override {
        GuiButton::SetAllActive(true);
        delete g_tutorial;
        g_tutorial = nullptr;
        BuildingTest::TearDown();
    }
    // A fresh tutorial with the steps shown and every circle the tests
    // point at, each at its own x and at y 20.
    static void NewTutorial(const std::vector<std::string> &shown) {
        delete g_tutorial;
        g_tutorial = new Tutorial();
        for (const std::string &id : shown)
            g_tutorial->setShown(id, true, true);
        const std::pair<const char *, int32_t> circles[] = {
            {"WORK_TAB", 10},    {"WORK_BUTTON", 30}, {"FOOD_ICON", 50}, {"PHONE_BUTTON", 70},
            {"SELF_HELP", 90},   {"CITY_HALL", 110},  {"DINER", 130},    {"ENERGY_METER", 150},
            {"HAPPY_METER", 170}, {"ICP", 190},       {"SIDEBAR_HOUSE_ICON", 210}};
        for (const auto &[circle, x] : circles) {
            g_tutorial->circles[circle].id = circle;
            g_tutorial->circles[circle].x = x;
            g_tutorial->circles[circle].y = 20;
        }
    }
    // Shows the step in the top view, out of the way of a popup that waits
    // for its OK.
    static void Show(const std::string &step) {
        View *top = View::GetTopView();
        if (top && top->tutorialPopup) top->tutorialPopup->setVisible(false, false);
        View::TriggerTutorial(step);
    }
    static KUIElement *ChildNamed(KUIElement *parent, const std::string &name) {
        if (!parent) return nullptr;
        for (KUIElement *child = parent->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (name == child->getName()) return child;
        return nullptr;
    }
    // The arrow's x, or -1 without an arrow.
    static float ArrowX(const View *view) { return view->tutorialArrow ? view->tutorialArrow->getX() : -1.0f; }
};

} // namespace tutorialtest
