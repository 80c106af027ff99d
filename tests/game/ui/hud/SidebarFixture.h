// The fixture of the sidebar tests: the tooltip fixture with the sidebar's
// factory rows, its trail templates and pictures, and a player whose traits
// and money are known; SidebarNode gives a template with every child the
// sidebar reads, or all but one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/Player.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "tests/game/ui/widgets/TipFixture.h"

namespace hudtest {

// Every child the sidebar reads; the meters are 58 x 100 (the pictures' bar
// in their right 18 pixels), the texts 20 high.
inline std::string SidebarNode(const std::string &skip = "") {
    std::string children;
    auto add = [&](const std::string &name, const std::string &node) {
        if (name != skip) children += node;
    };
    add("AVATAR", R"(<avatar name="AVATAR"/>)");
    add("METER_HAPPY",
        R"(<meter name="METER_HAPPY"><sprite name="meter"><file>images/meter.png</file></sprite></meter>)");
    add("METER_TIME",
        R"(<meter name="METER_TIME" rotation="90"><sprite name="meter"><file>images/meter.png</file></sprite></meter>)");
    for (const char *name : {"BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P"})
        add(name,
            std::string("<button name=\"") + name + "\"><text name=\"label\" stringID=\"REQ\"/></button>");
    add("COUNTER_MONEY",
        R"(<counter name="COUNTER_MONEY" digitW="10" digitH="26"><sprite name="digits"><file>images/digits.png</file></sprite></counter>)");
    add("BTN_HUNGER", R"(<button name="BTN_HUNGER"><sprite name="alert">)"
                      R"(<file count="11">images/meter.png</file></sprite></button>)");
    add("BTN_RENT", R"(<button name="BTN_RENT"><sprite name="alert"><file>images/meter.png</file></sprite>)"
                    R"(<sprite name="background"><file count="9">images/meter.png</file></sprite></button>)");
    for (const char *name : {"TIP_HAPPINESS", "TIP_TIME", "TIP_RENT", "TIP_EAT", "TIP_ICP"})
        add(name, std::string("<tooltip name=\"") + name + "\"/>");
    for (const char *name : {"interface_Meters_icon_Time", "happyFace", "sickFace"})
        add(name, std::string("<button name=\"") + name + "\"/>");
    return "<sidebar name=\"SIDEBAR\" offsetY=\"100\">" + children + "</sidebar>";
}

class SidebarTest : public guitest::TipTest {
protected:
    void SetUp() override {
        TipTest::SetUp();
        writeImage("images/meter.png", 58, 100);
        writeImage("images/digits.png", 10, 312);
        writeImage("images/sidebar/time_meter_line.png", 10, 4);
        writeImage("images/sidebar/happy_meter_line.png", 10, 4);
        GuiSidebar::RegisterFactoryRow();
        GuiAvatar::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        const std::string trail = R"(<sprite name="SPARK"><file>images/meter.png</file></sprite>)";
        for (const char *name : {"TRAIL_HAPPY", "TRAIL_ENERGY", "TRAIL_MONEY"}) {
            trails.emplace_back(std::make_unique<XMLData>());
            GuiFactory::TemplateTable[name] = parse(*trails.back(), trail);
        }
        Player &player = MakePlayer();
        player.SetTrait("happiness", 500.0f);
        player.SetTrait("energymax", 1000.0f);
        player.SetTrait("energy", 775.0f);
        player.traits["intelligence"] = 12345.9f;
        player.SetTrait("charisma", 7.0f);
        player.SetTrait("practicality", 1000.0f);
        player.SetMoney("onhand", 1234.0f);
    }
    void TearDown() override {
        delete sidebar;
        sidebar = nullptr;
        g_sidebar = nullptr;
        GuiFactory::TemplateTable.clear();
        for (const char *tag : {"sidebar", "avatar", "tooltip"})
            GuiFactory::Register(tag, nullptr);
        TipTest::TearDown();
    }
    GuiSidebar *Make(const std::string &text = SidebarNode()) {
        nodes.emplace_back(std::make_unique<XMLData>());
        KUIElement *made = GuiFactory::Create(parse(*nodes.back(), text), KUIElement::s_root, nullptr);
        EXPECT_TRUE(made && made->hasClassTag("GuiSidebar"));
        sidebar = static_cast<GuiSidebar *>(made);
        return sidebar;
    }
    // The only text and the sprite other than the fill on a meter.
    static GuiText *MarkerText(GuiMeter *meter) {
        for (KUIElement *child = meter->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (child->hasClassTag("GuiText")) return static_cast<GuiText *>(child);
        return nullptr;
    }
    static GuiSprite *Indicator(GuiMeter *meter) {
        for (KUIElement *child = meter->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (child->hasClassTag("GuiSprite") && child != meter->GetFill())
                return static_cast<GuiSprite *>(child);
        return nullptr;
    }
    // The height share from the bottom at which a marker's middle sits.
    static float MarkerShare(const KUIElement *marker) { return 1.0f - (marker->getY() + 10.0f) / 100.0f; }
    static void Hover(KUIElement *widget, bool over) {
        KUIMessage message;
        message.code = KUIMessage::kel(over ? 1 : 2);
        message.element = widget;
        GuiButton::HandleMessage(&message);
    }

    GuiSidebar *sidebar = nullptr;
    std::vector<std::unique_ptr<XMLData>> nodes;
    std::vector<std::unique_ptr<XMLData>> trails;
};

} // namespace hudtest
