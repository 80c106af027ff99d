// The map fixture: a "MAP" template with a sidebar, a menu bar, four map
// buildings, their tip anchors, the ambient, night and unlock sprites; the
// player at home on a line of waypoints, one person, the city managers and
// the fixture's fake clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/TrophyManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/framework/ScreenGeometry.h"
#include "tests/game/ui/screens/CityScreensFixture.h"
#include "tests/game/sim/characters/PlayerWorldTestSupport.h"
#include "tests/support/UITestSupport.h"

#include "game/ui/screens/city/ViewMap.h"

namespace maptest {

using chartest::EventLog;

// The UI fixture's window and toolkit, run inside the city fixture.
class UIHarness : public testsupport::UITest {
public:
    void TestBody() override {}
    using testsupport::UITest::SetUp;
    using testsupport::UITest::TearDown;
    static void SetClock(int32_t ms) { clockNow = ms; }
    static int32_t Clock() { return clockNow; }
};

// The gym's record names the apartment's waypoint: it shows no tip.
const std::string kTable = playertest::kTable + citytest::Record("building", "BLDG_UNIVERSITY", {}) +
                           citytest::Record("building", "BLDG_POLICE", {}, "0\t0\t\tbldg_apartment");

// The buildings stand in this order among the map's children: the diner
// (depth line 300), the gym (400), the university (500).
const char *const kMap =
    R"(<views><view name="MAP">)"
    R"(<sidebar name="SIDEBAR"><button name="BTN_ICP_I"/><button name="BTN_ICP_C"/><button name="BTN_ICP_P"/>)"
    R"(<button name="BTN_HUNGER"/><button name="BTN_RENT"/></sidebar>)"
    R"(<menubar name="MENUBAR" offsetX="300" offsetY="5"><button name="BTN_PROGRESS"/><button name="BTN_FRIENDS"/>)"
    R"(<button name="BTN_TROPHIES"/><button name="BTN_POLITICS"/></menubar>)"
    R"(<building name="bldg_diner" zVal="300"/><building name="bldg_gym" zVal="400"/>)"
    R"(<building name="bldg_university" zVal="500"/><building name="bldg_police" zVal="600"/>)"
    R"(<tooltip name="TIP_BLDG_GYM"/><tooltip name="TIP_BLDG_DINER"/>)"
    R"(<sprite name="A_SIREN"/><sprite name="A_BIRDS"/><sprite name="A_AIRPLANE"/>)"
    R"(<sprite name="A_HOTAIRBALLOON"/><sprite name="A_MALL_SIGN"/>)"
    R"(<sprite name="goPickupKidsIcon"/><sprite name="BTN_VACATION"/>)"
    R"(<sprite name="SPR_NIGHTFADER"/><sprite name="SPR_NIGHTOVERLAY"/><sprite name="SPR_NIGHTLIGHTS"/>)"
    R"(<sprite name="A_PROTESTS"/><sprite name="UNLOCK_ANIMATION"/><sprite name="SPR_TITLE"/>)"
    R"(</view></views>)";

class MapFixture : public screentest::CityScreensFixture {
protected:
    void SetUp() override {
        screentest::CityScreensFixture::SetUp();
        ui.SetUp();
        savedSettings = Settings::current;
        Settings::current = &settings;
        GuiGenericFactory::RegisterWithFactory();
        GuiBuilding::RegisterFactoryRow();
        GuiSidebar::RegisterFactoryRow();
        GuiMenuBar::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        View::viewParent = KUIElement::s_root;
        g_widescreen = false;
        Build();
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        BasicAnimation::ReleaseAnimations();
        GuiButton::SetAllActive(true);
        for (const char *tag : {"building", "sidebar", "menubar", "tooltip"})
            GuiFactory::Register(tag, nullptr);
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        g_viewMap = nullptr;
        View::viewParent = nullptr;
        Settings::current = savedSettings;
        ResetSaveRequests();
        ui.TearDown();
        Draw::ReleaseAll();
        screentest::CityScreensFixture::TearDown();
    }

    // A new city (day 0, tutorial on) with the player rested at home.
    void Build() {
        BuildCity(nullptr, kTable,
                  std::string("<data>") + playertest::kRouter + "<npcs>" +
                      reltest::Template("npc_a", "Ann", playertest::kLikes) + "</npcs>" + kMap +
                      citytest::PlainQuest(1) + "</data>");
        player = g_player;
        ann = NPC::FindByID("npc_a");
        player->home = "bldg_apartment";
        player->PlaceAt("BLDG_APARTMENT");
        // Standing at home, not arriving there.
        player->ArriveAtDestination();
        player->SetTrait("energymax", 1000.0f);
        player->SetTrait("energy", 1000.0f);
    }
    // The map made now, known as g_viewMap, on top of the stack.
    ViewMap *ShowMap() {
        map = new ViewMap();
        g_viewMap = map;
        View::PushView(map, false);
        return map;
    }
    KUIElement *Named(const char *name) const { return map->GetElement(name); }
    KUIElement *SidebarButton(const char *name) const { return g_sidebar->elements.at(name); }
    // The step was shown, or waits for its turn.
    static bool Triggered(const std::string &id) {
        const auto &pending = View::GetPendingTutorials();
        return g_tutorial->isShown(id) || std::find(pending.begin(), pending.end(), id) != pending.end();
    }
    static void Hover(KUIElement *widget, bool over) {
        KUIMessage message;
        message.code = KUIMessage::kel(over ? 1 : 2);
        message.element = widget;
        GuiButton::HandleMessage(&message);
    }

    UIHarness ui;
    Settings settings{nullptr};
    Settings *savedSettings = nullptr;
    Player *player = nullptr;
    NPC *ann = nullptr;
    ViewMap *map = nullptr;
};

} // namespace maptest
