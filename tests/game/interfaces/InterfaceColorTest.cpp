// InterfaceColor: picks, cancel and accept events, the page per colour
// count of an item and the avatar creator's combined picks.
#include "game/interfaces/InterfaceColor.h"

#include <gtest/gtest.h>

#include <string>

#include "game/framework/EEvents.h"
#include "game/framework/GameData.h"
#include "game/gui/GuiButton.h"
#include "tests/game/characters/CharacterTestSupport.h"
#include "tests/game/interfaces/ItemFixture.h"

namespace {

using chartest::EventLog;

std::string Pages() {
    std::string text = "<data><interfaces><interface name=\"color\">";
    for (int page = 1; page <= 4; ++page) {
        text += "<container name=\"BASIC_" + std::to_string(page) + "\">";
        for (int pick = 0; pick < 8; ++pick)
            text += "<button name=\"BTN_PICK" + std::to_string(pick) + "\"/>";
        text += "</container><container name=\"COMMON_" + std::to_string(page) + "\">";
        for (int slot = 0; slot < page; ++slot)
            text += "<button name=\"BTN_CURRENT" + std::to_string(slot) + "_" + std::to_string(page) + "\"/>";
        text += "</container>";
    }
    return text + "</interface></interfaces></data>";
}

std::string Palette(const std::string &name, int numColors, const std::string &picks) {
    return "<asset name=\"" + name + "\"><palette numColors=\"" + std::to_string(numColors) + "\">" + picks +
           "</palette></asset>";
}

class InterfaceColorTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        const std::string text = Pages();
        ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "data.xml"));
        g_gameData = &data;
        LoadRecords("mshirt\tSHIRT_A\t1\tShirt\t\t0\t0\t0\t0\t0\t0\t0\t\n");
        LoadAssets(Palette("SHIRT_A", 2,
                           R"(<color name="pick0" rgb0="#010000" rgb1="#020000"/>)"
                           R"(<color name="pick3" rgb0="#030000" rgb1="#040000"/>)") +
                   Palette("SPASKIN", 1, R"(<color name="pick7" rgb0="#0a0000"/>)") +
                   Palette("SPAHAIR", 1, R"(<color name="pick7" rgb0="#0b0000"/>)") +
                   Palette("SPAEYES", 1, R"(<color name="pick7" rgb0="#0c0000"/>)") +
                   Palette("SPALIPS", 1, R"(<color name="pick7" rgb0="#0d0000"/>)"));
    }
    void TearDown() override {
        g_gameData = nullptr;
        ItemTest::TearDown();
    }
    static bool Visible(InterfaceColor *panel, const char *name) { return panel->container(name)->visible; }

    XMLData data;
};

TEST_F(InterfaceColorTest, AnItemOfTwoColoursShowsPageTwoAndAPickChangesOnlyItsSlots) {
    auto *panel = new InterfaceColor(KUIElement::s_root, "bldg_clothes");
    const RGB4 before(RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9));
    panel->currentColors = before;
    EventLog log({"EVENT_COLOR_CHANGE"});
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", "SHIRT_A"));
    EXPECT_EQ(panel->numColors, 2);
    EXPECT_TRUE(Visible(panel, "BASIC_2"));
    EXPECT_FALSE(Visible(panel, "BASIC_4"));
    EXPECT_EQ(panel->startColors.rgb[0], RGB(1, 0, 0));
    EXPECT_EQ(panel->currentColors.rgb[2], RGB(9, 9, 9)) << "slots past the item's keep their colour";

    EventHandler::TriggerEvents(
        new EEventStringRGB4("EVENT_COLOR_PICK", "BTN_PICK3", panel->pickColors[3]));
    ASSERT_EQ(log.Count("EVENT_COLOR_CHANGE"), 1u);
    const RGB4 sent = log.Last<EEventStringRGB4>("EVENT_COLOR_CHANGE")->GetColors();
    EXPECT_EQ(sent.rgb[0], RGB(3, 0, 0));
    EXPECT_EQ(sent.rgb[1], RGB(4, 0, 0));
    EXPECT_EQ(sent.rgb[3], RGB(9, 9, 9));
    EXPECT_EQ(static_cast<GuiButton *>(panel->element("BASIC_2", "BTN_PICK3"))->getState(), 4);
    EXPECT_EQ(static_cast<GuiButton *>(panel->element("BASIC_2", "BTN_PICK0"))->getState(), 1);
}

TEST_F(InterfaceColorTest, CancellingShowsTheStartButReportsTheLastChoice) {
    auto *panel = new InterfaceColor(KUIElement::s_root, "bldg_clothes");
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", "SHIRT_A"));
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_PICK", "BTN_PICK3", panel->pickColors[3]));
    EventLog log({"EVENT_COLOR_CHANGE", "EVENT_CANCEL_COLOR_FOR_ITEM", "EVENT_INTERFACE_BACK"});
    EventHandler::TriggerEvents(new EEvent("EVENT_COLOR_CANCEL"));
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.Last<EEventStringRGB4>("EVENT_COLOR_CHANGE")->GetColors(), panel->startColors);
    auto *cancel = log.Last<EEventStringItem>("EVENT_CANCEL_COLOR_FOR_ITEM");
    EXPECT_EQ(cancel->GetString(), "bldg_clothes");
    EXPECT_EQ(cancel->GetItem().colors.rgb[0], RGB(3, 0, 0));
}

TEST_F(InterfaceColorTest, TheAvatarCreatorsPicksCombineTheFourSpaPalettes) {
    auto *panel = new InterfaceColor(KUIElement::s_root, "x");
    panel->numColors = 3;
    panel->ShowColorPage();
    panel->SetupForAvatarPart();
    EXPECT_TRUE(panel->buildingId.empty());
    EXPECT_EQ(panel->pickColors[7], RGB4(RGB(10, 0, 0), RGB(11, 0, 0), RGB(12, 0, 0), RGB(13, 0, 0)));
    EXPECT_EQ(panel->currentColors.rgb[2], RGB(12, 0, 0));
    EXPECT_EQ(panel->currentColors.rgb[3], RGB()) << "three slots only";
    EventLog log({"EVENT_ACCEPT_COLOR_FOR_ITEM"});
    EventHandler::TriggerEvents(new EEvent("EVENT_ACCEPT_COLOR"));
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.Last<EEventStringItem>("EVENT_ACCEPT_COLOR_FOR_ITEM")->GetString(), "");
}

} // namespace
