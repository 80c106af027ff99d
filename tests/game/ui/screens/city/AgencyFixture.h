// The police station and travel agency tests: the building screens' fixture
// with the bail and travel layouts, the police screen's ticker and scene
// figure, the vacation screen's template and one trip's vacation, records for the bail and four
// kinds of trip, and a log of the events the panels raise.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIText.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/city/TravelManager.h"
#include "game/framework/EventRecords.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTicker.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/widgets/GuiItem.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace agencytest {

using buildingtest::DatumRecord;

inline std::string TripButton(const char *name, const char *event) {
    return std::string(R"(<button name=")") + name + R"(" event=")" + event + R"(">)" +
           R"(<text name="ITEM_NAME" stringID="VALUE" width="100" height="20"/>)"
           R"(<text name="ITEM_COST" stringID="VALUE" width="100" height="20"/>)"
           R"(<item name="ITEM_ICON"/><element name="selected" width="10" height="10"/>)"
           R"(<element name="STAR_DONE" width="10" height="10"/></button>)";
}

inline const std::string kLayouts =
    std::string(R"(<data><interfaces>)") +
    R"(<interface name="police"><container name="bail">)"
    R"(<text name="TXT_BAILNAME" stringID="VALUE"/><text name="TXT_BAILINFO" stringID="VALUE"/>)"
    R"(<button name="BTN_BAIL" event="EVENT_PRISON_POST_BAIL"/></container>)"
    R"(<container name="default"><text name="TXT_EMPTY" stringID="VALUE"/></container></interface>)"
    R"(<interface name="travel"><container name="main">)" +
    TripButton("TRAIN_BUTTON", "EVENT_TRIP_TRAIN") + TripButton("CRUISE_BUTTON", "EVENT_TRIP_CRUISE") +
    TripButton("PLANE_BUTTON", "EVENT_TRIP_PLANE") + TripButton("SPACESHIP_BUTTON", "EVENT_TRIP_SPACE_SHIP") +
    R"(<text name="TXT_NUMBER_TAKEN" stringID="VALUE"/><tooltip name="TIP_ITEM"/></container>)"
    R"(<container name="info"><text name="TXT_TRIP" stringID="VALUE"/><text name="TXT_COST" stringID="VALUE"/>)"
    R"(<text name="TXT_ENERGY" stringID="VALUE"/><text name="TXT_DESCRIPTION" stringID="VALUE"/>)"
    R"(<text name="TXT_HAPPY" stringID="VALUE"/><text name="TXT_DAYS" stringID="VALUE"/>)"
    R"(<button name="BTN_OK" event="EVENT_TRAVEL_GRIDBOX_OK_BUTTON"/></container></interface>)"
    R"(</interfaces>)"
    R"(<views><view name="BLDG_POLICE"><ticker name="TICKER_NEWS">)"
    R"(<symbol name="SYMBOL_NEWS"><text name="TXT_BLURB" stringID="VALUE" width="300" height="30"/></symbol>)"
    R"(</ticker></view>)"
    R"(<view name="VACATION"><text name="TXT_TRIP" stringID="VALUE"/><sprite name="SPR_SCENE"/>)"
    R"(<text name="TXT_STORY" stringID="VALUE"/><text name="TXT_GAINS" stringID="VALUE"/>)"
    R"(<text name="TXT_ENERGY" stringID="VALUE"/>)"
    R"(<button name="BTN_CONTINUE"><element name="face" width="100" height="40"/></button></view></views>)"
    R"(<vacations><vacation id="TRIP_CRUISE" stringID="STORY_CRUISE"><file>images/cruise.png</file></vacation>)"
    R"(</vacations>)"
    R"(<scenes><scene name="bldg_police"><avatar name="AVATAR_POLICE"/></scene>)"
    R"(<scene name="bldg_travel"/></scenes>)"
    R"(</data>)";

// The bail, the agency's categories and one trip of each kind but the
// spaceship: the train costs 300, the cruise 1000.
inline const std::string kRecords =
    buildingtest::BuildingRecord("bldg_police") + buildingtest::BuildingRecord("bldg_travel") +
    DatumRecord("police", "POLICE_BAILOUT", -500) +
    DatumRecord("category", "CATEGORY_TRAIN", 0, 0, 0, "train\tbldg_travel") +
    DatumRecord("category", "CATEGORY_CRUISE", 0, 0, 0, "cruise\tbldg_travel") +
    DatumRecord("category", "CATEGORY_AIRPLANE", 0, 0, 0, "airplane\tbldg_travel") +
    DatumRecord("category", "CATEGORY_SPACESHIP", 0, 0, 0, "spaceship\tbldg_travel") +
    DatumRecord("train", "TRIP_TRAIN", -300, 6, -40, "2") +
    DatumRecord("cruise", "TRIP_CRUISE", -1000, 9, -120, "5") +
    DatumRecord("airplane", "TRIP_PLANE", -1500, 8, -60, "3");

class AgencyTest : public buildingtest::BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        GuiTicker::RegisterFactoryRow();
        GuiAvatar::RegisterFactoryRow();
        GuiItem::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        const std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                                 R"(<string name="TRIP_DAYS_DATA">{0} days</string>)"
                                 R"(<string name="TRIP_DAYS_DATA_SINGLE">last day {0}</string>)"
                                 R"(<string name="STORY_CRUISE">Sailing</string>)"
                                 R"(<string name="VACATION_GAINS">+{0} for {1}</string>)"
                                 R"(<string name="VACATION_ENERGY_SPENT">-{0}</string>)"
                                 R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";
        ASSERT_TRUE(agencyStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&agencyStrings);
        merge(kLayouts);
        for (const char *name : {"EVENT_SET_ONLY_NOTIFICATION", "EVENT_BAILED_OUT", "EVENT_TROPHY_ADD",
                                 "EVENT_PHONE_ADDED", "EVENT_ALERT_ADDED", "EVENT_AT_OCCUPIED_JAIL",
                                 "EVENT_START_VACATION", "EVENT_POPUP"})
            EventHandler::appendMemberCallback(name, this, &AgencyTest::LogMore);
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        for (const char *tag : {"ticker", "avatar", "item", "tooltip"})
            GuiFactory::Register(tag, nullptr);
        delete g_prisonManager;
        g_prisonManager = nullptr;
        delete g_travelManager;
        g_travelManager = nullptr;
        BuildingTest::TearDown();
    }
    // The world with the records, the player's money, the city's prison and
    // travel agency with the given offers (type, trip id, days left).
    void Agency(float onHand, float inBank = 0.0f, std::vector<std::pair<int32_t, Trip>> offers = {}) {
        World(kRecords);
        g_player->SetMoney("onhand", onHand);
        g_player->SetMoney("inbank", inBank);
        g_prisonManager = new PrisonManager();
        g_travelManager = new TravelManager();
        g_travelManager->Current.clear();
        for (const auto &[type, trip] : offers)
            g_travelManager->Current[type] = trip;
        log.clear();
    }
    // Back to no world, so that a table's next case starts a fresh one.
    void Reset() {
        View::ClearViewStack();
        PendingGarbage::Flush();
        delete g_prisonManager;
        g_prisonManager = nullptr;
        delete g_travelManager;
        g_travelManager = nullptr;
        delete g_saleManager;
        g_saleManager = nullptr;
        DropWorld();
        log.clear();
    }
    // A person of the city in the cell.
    NPC *Jail(const std::string &name) {
        auto *person = new NPC(nullptr, nullptr);
        person->name = name;
        g_prisonManager->prisoner = person;
        return person;
    }
    // The trophy's and the alert's details follow the line.
    void LogMore(EEvent *event) {
        std::string line = NoteLine(event);
        if (auto *trophy = dynamic_cast<EEventTrophy *>(event)) line += " " + trophy->GetString();
        if (auto *alert = dynamic_cast<EEventAlert *>(event))
            line += " " + std::to_string(alert->alert.type) + " " + alert->alert.info0;
        log.push_back(line);
    }

    XMLData agencyStrings;
};

} // namespace agencytest
