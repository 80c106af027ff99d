// The building screen tests: the panel fixture with the tab bar row, a
// "BUILDING" view template with its title and tab row, the shipped
// buildings' sound lists, a database of building and job records, a fresh
// player, the map with its sidebar portrait, and a log of the events the
// screens raise.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIText.h"
#include "game/framework/XMLData.h"
#include "game/ui/screens/View.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventRecords.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/game/ui/panels/InterfaceFixture.h"
#include "tests/support/TestSupport.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace buildingtest {

// A "building" record; the waypoint column only when given.
inline std::string BuildingRecord(const std::string &id, const std::string &waypoint = "") {
    return "building\t" + id + "\t1\t" + id + " name\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t" + waypoint + "\n";
}

// A "job" record at the building.
inline std::string JobRecord(const std::string &id, const std::string &building) {
    return "job\t" + id + "\t1\t" + id + " name\t\t0\t0\t0\t0\t0\t0\t0\t" + building + "\n";
}

// A record line of the keyword: id, name, description, then cost,
// happiness, energy and the extra columns.
inline std::string DatumRecord(const std::string &keyword, const std::string &id, int money,
                               int happiness = 0, int energy = 0, const std::string &extra = "") {
    return keyword + "\t" + id + "\t1\t" + id + " name\t" + id + " text\t" + std::to_string(money) + "\t" +
           std::to_string(happiness) + "\t" + std::to_string(energy) + "\t0\t0\t0\t0\t" + extra + "\n";
}

inline const std::string kBuildingTemplate =
    R"(<data><views><view name="BUILDING">)"
    R"(<text name="TXT_TITLE" stringID="VALUE" width="400" height="40"/>)"
    R"(<tabs name="TABS"><tab><element name="face" width="100" height="40"/>)"
    R"(<text name="TXT_LABEL" width="100" height="40"/></tab></tabs>)"
    R"(</view></views></data>)";

class BuildingTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        paneltest::PanelTest::SetUp();
        g_widescreen = false;
        savedFactory = GuiButton::GetElementFactory();
        GuiButton::SetElementFactory(GuiFactory::Create);
        GuiTabBar::RegisterFactoryRow();
        Datum::ResetGlobals();
        TessalyExtensions::SeedRandom(7);
        View::viewParent = KUIElement::s_root;
        for (const char *name :
             {"EVENT_AT_BUILDING", "EVENT_CLOSE", "EVENT_POPUP", "EVENT_STORE_CLEAR_CART_NOW", "EVENT_CHANGED_TAB",
              "EVENT_SET_CAR_VISIBILITY", "EVENT_CHAT_CLOSE"})
            EventHandler::appendMemberCallback(name, this, &BuildingTest::Log);
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        KUIElement::resetToolkit();
        PendingGarbage::Flush();
        GuiFactory::Register("tabs", nullptr);
        GuiButton::SetElementFactory(savedFactory);
        View::viewParent = nullptr;
        DropWorld();
        paneltest::PanelTest::TearDown();
    }
    // Forgets the map and the visit and deletes the player, the database and
    // the city's people; the screens are closed before.
    void DropWorld() {
        g_viewMap = nullptr;
        g_sidebar = nullptr;
        ViewBuilding::ResetVisitStateForTests();
        delete g_player;
        g_player = nullptr;
        delete g_database;
        g_database = nullptr;
        NPC::DeleteAll();
        Datum::ResetGlobals();
        Character::ResetRegistry();
    }

    // The template, a database of the records, a rested player, and the map
    // with a sidebar whose portrait stands at (20, 30) of a sidebar at
    // (900, 100).
    void World(const std::string &records = "") {
        merge(kBuildingTemplate);
        MergeShippedAmbience();
        ASSERT_TRUE(testsupport::writeFile(dataFile("database.txt"),
                                           BuildingRecord("bldg_bank") + BuildingRecord("bldg_mall") +
                                               BuildingRecord("bldg_diner") + JobRecord("JOB_NONE", "") +
                                               JobRecord("JOB_TELLER", "bldg_bank") +
                                               records));
        g_database = new Database();
        g_player = new Player();
        g_player->SetTrait("energymax", 500.0f);
        g_player->SetTrait("energy", 500.0f);
        g_player->SetJob(g_database->GetDatum("JOB_NONE"));
        map = new ViewMap();
        g_viewMap = map;
        auto *sidebar = new GuiSidebar(map->container);
        sidebar->setPosition(900.0f, 100.0f);
        g_sidebar = sidebar;
        portrait = new GuiAvatar(sidebar, nullptr);
        portrait->setPosition(20.0f, 30.0f);
        sidebar->elements["AVATAR"] = portrait;
    }
    // The "ambience" lists of the staged scenes, without the scenes: each
    // screen plays the sounds the game ships. They join the test's own
    // scenes, so a test merges its scenes before World().
    void MergeShippedAmbience() {
        const std::string text = testsupport::readFile(std::string(ORVANTA_STAGED_DATA) + "/scenes.dat");
        XMLData shipped;
        ASSERT_TRUE(shipped.LoadFromMemory(text.data(), text.size(), false, "scenes.dat"));
        XMLData *from = shipped.GetChild("scenes");
        ASSERT_NE(from, nullptr);
        XMLData *into = data.GetChild("scenes");
        if (!into) into = data.AddChild("scenes");
        for (int i = 0; i < from->GetChildCount(); ++i)
            if (from->ChildAt(i)->GetName() == "ambience") into->AddCopyOf(from->ChildAt(i));
    }
    // The building screen on top, or null.
    static ViewBuilding *Top() {
        View *top = View::GetTopView();
        return top && top->hasClassTag("ViewBuilding") ? static_cast<ViewBuilding *>(top) : nullptr;
    }
    // Pops and deletes the building screen, as the view stack does.
    static void CloseTop() {
        View::PopView(View::GetTopView());
        PendingGarbage::Flush();
    }
    // The ids of the tabs in the screen's row, in row order.
    static std::vector<int32_t> TabIds(const ViewBuilding *screen) {
        std::vector<int32_t> ids;
        if (!screen->tabRow->tabBar) return ids;
        for (const GuiTab *tab : screen->tabRow->tabBar->tabs)
            ids.push_back(tab->tabId);
        return ids;
    }
    static std::string Shown(KUIElement *element) {
        auto *text = dynamic_cast<KUIText *>(element);
        return text && text->getText() ? text->getText() : "";
    }
    // The event's line for the panels' logs: its name, or the notification's
    // text id or the popup's title and body, with an event's string after.
    static std::string NoteLine(EEvent *event) {
        std::string line = event->GetName();
        if (auto *note = dynamic_cast<EEventNotification *>(event)) line = "NOTIFY " + note->GetText().bodyId;
        if (auto *popup = dynamic_cast<EEventPopup *>(event))
            line = "POPUP " + popup->GetTitle() + " " + popup->GetBody();
        if (auto *text = dynamic_cast<EEventString *>(event)) line += " " + text->GetString();
        return line;
    }
    // The logged lines that start with the prefix.
    std::vector<std::string> Lines(const std::string &prefix) const {
        std::vector<std::string> lines;
        for (const std::string &line : log)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    void Log(EEvent *event) {
        std::string line = event->GetName();
        if (auto *popup = dynamic_cast<EEventPopup *>(event)) line += " " + popup->GetTitle();
        if (auto *number = dynamic_cast<EEventInt *>(event)) line += " " + std::to_string(number->GetInt());
        if (auto *flag = dynamic_cast<EEventBool *>(event)) line += flag->GetBool() ? " true" : " false";
        if (auto *text = dynamic_cast<EEventString *>(event)) line += " " + text->GetString();
        log.push_back(line);
    }

    ViewMap *map = nullptr;
    GuiAvatar *portrait = nullptr;
    std::vector<std::string> log;
    GuiButton::ElementFactory savedFactory = nullptr;
};

} // namespace buildingtest
