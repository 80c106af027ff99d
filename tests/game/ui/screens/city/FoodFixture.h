// The diner, restaurant and fairground tests: the building screens' fixture
// with the "food", "fairground" and work-or-shop question's layouts and the
// food choice's template, records for both menus, three rides, the ride
// guide and the categories that put the menus on sale at their buildings,
// and a log of the events the panels raise.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIText.h"
#include "game/sim/city/BuildingManager.h"
#include "game/framework/EventRecords.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiItemButton.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace foodtest {

using buildingtest::DatumRecord;

inline const std::string kCard = R"(<element name="selected" width="10" height="10"/>)"
                                 R"(<text name="TXT_NAME" stringID="VALUE" width="100" height="20"/>)"
                                 R"(<text name="TXT_COST" stringID="VALUE" width="100" height="20"/>)";

inline const std::string kLayouts =
    std::string(R"(<data><interfaces>)") +
    R"(<interface name="food"><container name="main">)"
    R"(<gridarea name="boxfood_gridarea"><inner_container align="left" numVisibleCols="1" numVisibleRows="6">)"
    R"(<gridElements/></inner_container></gridarea><tooltip name="TIP_ITEM"/>)"
    R"(<template name="TEMPLATE_BTN_ITEM">)" + kCard + R"(</template>)"
    R"(<anim name="ANIM_MAIN_ARRIVES" toX="-240" duration="400"/></container>)"
    R"(<container name="food_info"><text name="TXT_NAME" stringID="VALUE"/><text name="TXT_HAPPY" stringID="VALUE"/>)"
    R"(<text name="TXT_DESCRIPTION" stringID="VALUE"/><text name="TXT_COST" stringID="VALUE"/><item name="ITEM_ICON"/>)"
    R"(<button name="BTN_EAT" event="EVENT_EAT_THIS_FOOD"><element name="eat_txt" width="10" height="10"/>)"
    R"(<element name="not_hungry_txt" width="10" height="10"/></button>)"
    R"(<anim name="ANIM_INFO_START" toX="400" duration="1"/>)"
    R"(<anim name="ANIM_INFO_ARRIVES" fromX="400" toX="0" duration="400"/></container></interface>)"
    R"(<interface name="fairground"><container name="main"><scrollbox name="BOXFAIR"/>)"
    R"(<gridarea name="boxFair_gridarea"><inner_container align="left" numVisibleCols="2" numVisibleRows="2">)"
    R"(<gridElements/></inner_container></gridarea><tooltip name="TIP_ITEM"/>)"
    R"(<template name="TEMPLATE_BTN_WITHGUIDE">)" + kCard +
    R"(<meter name="MTR_RATING"/></template>)"
    R"(<template name="TEMPLATE_BTN_NOGUIDE">)" + kCard + R"(<element name="NOGUIDE" width="1" height="1"/></template>)"
    R"(<anim name="ANIM_MAIN_MOVE" toX="-240" duration="400"/></container>)"
    R"(<container name="info"><text name="TXT_RIDE" stringID="VALUE"/><text name="TXT_COST" stringID="VALUE"/>)"
    R"(<text name="TXT_ENERGY" stringID="VALUE"/><text name="TXT_DESCRIPTION" stringID="VALUE"/>)"
    R"(<text name="TXT_HAPPY" stringID="VALUE"/><button name="BTN_RIDE" event="EVENT_FAIRGROUND_GRIDBOX_OK_BUTTON"/>)"
    R"(<anim name="ANIM_INFO_MOVE" toX="-400" duration="400"/></container></interface>)"
    // The work-or-shop question's answers, each as large as a tab.
    R"(<interface name="workshopchoice"><container name="main">)"
    R"(<button name="BTN_CHOOSE_WORK" event="EVENT_CHOOSE_WORK"><element name="face" width="100" height="40"/></button>)"
    R"(<button name="BTN_CHOOSE_SHOP" event="EVENT_CHOOSE_SHOP"><element name="face" width="100" height="40"/>)"
    R"(<text name="TXT_CHOOSE_SHOP" stringID="VALUE"/></button></container></interface>)"
    R"(</interfaces>)"
    // The document's first "views" is the one read: it holds the building
    // screens' template too.
    R"(<views>)" +
    buildingtest::kBuildingTemplate.substr(std::string("<data><views>").size(),
                                           buildingtest::kBuildingTemplate.size() -
                                               std::string("<data><views></views></data>").size()) +
    R"(<view name="RESOLVE_FOOD_CHOICE">)"
    R"(<button name="BTN_FANCY" event="EVENT_RESOLVE_FOOD_FANCY"><text name="label" stringID="VALUE"/>)"
    R"(<text name="ENERGY_COST" stringID="VALUE"/><text name="TOO_FAR" stringID="VALUE"/></button>)"
    R"(<button name="BTN_FAST" event="EVENT_RESOLVE_FOOD_FAST"><text name="label" stringID="VALUE"/>)"
    R"(<text name="ENERGY_COST" stringID="VALUE"/><text name="TOO_FAR" stringID="VALUE"/></button>)"
    R"(<element name="QUESTION" width="10" height="10"/><element name="LOCK" width="10" height="10"/>)"
    R"(<button name="BTN_CLOSE" event="EVENT_CLOSE"/></view></views>)"
    R"(<scenes><scene name="bldg_diner"/><scene name="bldg_restaurant"/><scene name="bldg_fairgrounds"/></scenes>)"
    R"(</data>)";

// The diner's menu costs 3, 8 and 5 (listed out of price order), the
// restaurant's 20 and 12; the rides give 10, 5 and 0 happiness.
inline const std::string kRecords =
    buildingtest::BuildingRecord("bldg_restaurant", "restaurant") +
    buildingtest::BuildingRecord("bldg_fairgrounds") + buildingtest::BuildingRecord("bldg_stadium") +
    DatumRecord("category", "CATEGORY_DINER", 0, 0, 0, "menu1\tbldg_diner") +
    DatumRecord("category", "CATEGORY_RESTAURANT", 0, 0, 0, "menu2\tbldg_restaurant") +
    DatumRecord("category", "CATEGORY_FAIRGROUNDS", 0, 0, 0, "ride\tbldg_fairgrounds") +
    DatumRecord("menu1", "MENU1_SOUP", -3, 1, 15) + DatumRecord("menu1", "MENU1_STEAK", -8, 4, 30) +
    DatumRecord("menu1", "MENU1_BURGER", -5, 2, 20) + DatumRecord("menu2", "MENU2_SUSHI", -20, 6, 30) +
    DatumRecord("menu2", "MENU2_MISO", -12, 3, 20) + DatumRecord("ride", "RIDE_COASTER", -10, 10, -10) +
    DatumRecord("ride", "RIDE_WHEEL", -4, 5, -5) + DatumRecord("ride", "RIDE_TRAIN", -2, 0, 0) +
    DatumRecord("item", "ITEM_RIDEGUIDE", -15, 1);

// Over the building screens' fixture or one derived from it.
template <class Base> class FoodTestOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        GuiItem::RegisterFactoryRow();
        GuiItemButton::RegisterFactoryRow();
        GuiGridArea::RegisterFactoryRow();
        GuiScrollbox::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        const std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                                 R"(<string name="ITEM_COST">${0}</string>)"
                                 R"(<string name="RIDE_HAPPY_NEED_GUIDE">get the guide</string>)"
                                 R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";
        ASSERT_TRUE(foodStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&foodStrings);
        this->merge(kLayouts);
        for (const char *name :
             {"EVENT_SET_ONLY_NOTIFICATION", "EVENT_DROP_CLOTHES", "EVENT_UNLOCKED_BUILDING", "EVENT_POPUP"})
            EventHandler::appendMemberCallback(name, this, &FoodTestOn::LogMore);
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        for (const char *tag : {"item", "item_button", "gridarea", "scrollbox", "tooltip"})
            GuiFactory::Register(tag, nullptr);
        delete g_buildingManager;
        g_buildingManager = nullptr;
        Base::TearDown();
    }
    // The world with the records and more, the player's money and energy,
    // and the city's building locks, the places of the tests open.
    // A world made before is taken down first, so that each case of a table
    // starts a fresh one.
    void Food(float onHand, float inBank = 0.0f, float energy = 500.0f, const std::string &more = "") {
        if (g_database || g_player) Reset();
        this->World(kRecords + more);
        g_player->SetMoney("onhand", onHand);
        g_player->SetMoney("inbank", inBank);
        g_player->SetTrait("energy", energy);
        delete g_buildingManager;
        g_buildingManager = new BuildingManager();
        for (const char *place : {"bldg_diner", "bldg_restaurant", "bldg_fairgrounds", "bldg_stadium"})
            g_buildingManager->setLockedOne(place, false);
        this->log.clear();
    }
    void Reset() {
        View::ClearViewStack();
        PendingGarbage::Flush();
        delete g_buildingManager;
        g_buildingManager = nullptr;
        delete g_saleManager;
        g_saleManager = nullptr;
        this->DropWorld();
        this->log.clear();
    }
    // A companion with the cash.
    static NPC *Companion(float onHand) {
        auto *person = new NPC(nullptr, nullptr);
        person->name = "Pal";
        person->SetMoney("onhand", onHand);
        person->SetTrait("energymax", 500.0f);
        person->SetTrait("energy", 500.0f);
        return person;
    }
    // Clicks the element as the player would.
    static void Click(KUIElement *element) {
        KUIElement::sendMessageCode(element, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    }
    // The item ids of the grid's cards in grid order.
    static std::vector<std::string> CardIds(GuiGridArea *grid) {
        std::vector<std::string> ids;
        for (KUIElement *item : grid->GetItems())
            if (auto *card = dynamic_cast<GuiItemButton *>(item)) ids.push_back(card->GetItemRecord().id);
        return ids;
    }
    void LogMore(EEvent *event) { this->log.push_back(Base::NoteLine(event)); }

    XMLData foodStrings;
};

using FoodTest = FoodTestOn<buildingtest::BuildingTest>;

} // namespace foodtest
