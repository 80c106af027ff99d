// The mayor's edicts panel: the approving and disapproving district lists of
// each edict button, the current-edict marker, choosing an edict, and the
// end of a pending edict choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/MayorManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/panels/InterfaceEdicts.h"
#include "tests/game/ui/panels/InterfaceFixture.h"
#include "tests/support/TestSupport.h"

namespace {

std::string EdictButton(int index) {
    return R"(<button name="BTN_EDICT)" + std::to_string(index) +
           R"("><text name="TXT_NAME" stringID="VALUE"/><text name="TXT_APPROVE" stringID="VALUE"/>)"
           R"(<text name="TXT_DISAPPROVE" stringID="VALUE"/><sprite name="SPR_SELECTED"/></button>)";
}

// A building record whose district name is the third extra column.
std::string Building(const std::string &id, const std::string &district) {
    return "building\t" + id + "\t1\t" + id + "\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t" + district + "\n";
}

class InterfaceEdictsTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        paneltest::PanelTest::SetUp();
        savedFactory = GuiButton::GetElementFactory();
        GuiButton::SetElementFactory(GuiFactory::Create);
        Datum::ResetGlobals();
        const std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                                 R"(<string name="TAX">TAX</string><string name="ROADS">ROADS</string>)"
                                 R"(<string name="PARKS">PARKS</string>)"
                                 R"(<string name="EDICT_ALL">Everywhere</string>)"
                                 R"(<string name="EDICT_NONE">Nobody</string></strings>)";
        ASSERT_TRUE(edictStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&edictStrings);
        merge(R"(<data><interfaces><interface name="edicts"><container name="main">)" + EdictButton(0) +
              EdictButton(1) + EdictButton(2) + R"(</container></interface></interfaces></data>)");
        ASSERT_TRUE(testsupport::writeFile(dataFile("database.txt"),
                                           Building("bldg_bank", "Banks") + Building("bldg_diner", "Diners") +
                                               Building("bldg_zoo", "Zoo")));
        g_database = new Database();
        g_player = new Player();
        g_mayorManager = new MayorManager();
        g_mayorManager->edicts.clear();
        g_mayorManager->edicts["E_TAX"] = Edict{"TAX", "", 0, false, {{"ALL", 5}}};
        g_mayorManager->edicts["E_ROADS"] = Edict{"ROADS", "", 0, false, {{"bldg_bank", 0}, {"bldg_diner", -3}}};
        g_mayorManager->edicts["E_PARKS"] =
            Edict{"PARKS", "", 0, false, {{"bldg_zoo", 1}, {"bldg_bank", 2}, {"bldg_diner", 0}}};
        g_mayorManager->availEdicts = {"E_TAX", "E_ROADS", "E_PARKS"};
        g_mayorManager->currentEdictID = "E_ROADS";
        menu = new GuiMenuBar(KUIElement::s_root, nullptr);
        menuButton = new KUIElement(menu);
        menu->elements["BTN_STATS"] = menuButton;
        g_menuBar = menu;
        for (const char *name : {"EVENT_SET_ONLY_NOTIFICATION", "EVENT_MAYOR"})
            EventHandler::appendMemberCallback(name, this, &InterfaceEdictsTest::Log);
    }
    void TearDown() override {
        PendingGarbage::Flush();
        KUIElement::resetToolkit();
        PendingGarbage::Flush();
        g_menuBar = nullptr;
        delete g_mayorManager;
        g_mayorManager = nullptr;
        delete g_player;
        g_player = nullptr;
        delete g_database;
        g_database = nullptr;
        Datum::ResetGlobals();
        Character::ResetRegistry();
        GuiButton::SetElementFactory(savedFactory);
        paneltest::PanelTest::TearDown();
    }
    void Log(EEvent *event) {
        std::string line = event->GetName();
        if (auto *note = dynamic_cast<EEventNotification *>(event)) line += " " + note->GetText().bodyId;
        log.push_back(line);
    }
    static std::string Text(InterfaceEdicts *panel, int index, const char *name) {
        auto *text = dynamic_cast<GuiText *>(panel->EdictButton(index)->GetElement(name));
        return text && text->getText() ? text->getText() : "";
    }
    static bool Marked(InterfaceEdicts *panel, int index) {
        return panel->EdictButton(index)->GetElement("SPR_SELECTED")->visible;
    }
    static void Click(int index, const std::string &id) {
        EventHandler::TriggerEvents(new EEventIntString("EVENT_EDICT_SELECTED", index, id));
    }

    XMLData edictStrings;
    GuiMenuBar *menu = nullptr;
    KUIElement *menuButton = nullptr;
    std::vector<std::string> log;
    GuiButton::ElementFactory savedFactory = nullptr;
};

TEST_F(InterfaceEdictsTest, ButtonsListApprovingAndDisapprovingDistricts) {
    auto *panel = new InterfaceEdicts(KUIElement::s_root);
    struct Case {
        int index;
        const char *name;
        const char *approve;
        const char *disapprove;
    } cases[] = {
        {0, "TAX", "Everywhere", "Nobody"},
        // An effect of 0 approves, below 0 disapproves.
        {1, "ROADS", "Banks", "Diners"},
        // In ascending building id.
        {2, "PARKS", "Banks, Diners, Zoo", "Nobody"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(panel, c.index, "TXT_NAME"), c.name);
        EXPECT_EQ(Text(panel, c.index, "TXT_APPROVE"), c.approve);
        EXPECT_EQ(Text(panel, c.index, "TXT_DISAPPROVE"), c.disapprove);
    }
    EXPECT_TRUE(menuButton->enabled);
    delete panel;
}

TEST_F(InterfaceEdictsTest, ChoosingAnotherEdictMovesTheMarkerAndNotifiesOnce) {
    auto *panel = new InterfaceEdicts(KUIElement::s_root);
    EXPECT_EQ(panel->selectedIndex, 1);
    EXPECT_FALSE(Marked(panel, 0));
    EXPECT_TRUE(Marked(panel, 1));
    EXPECT_FALSE(Marked(panel, 2));

    Click(2, "E_PARKS");
    EXPECT_FALSE(Marked(panel, 1));
    EXPECT_TRUE(Marked(panel, 2));
    EXPECT_EQ(g_mayorManager->getCurrentEdictID(), "E_PARKS");
    Click(2, "E_PARKS");
    EXPECT_EQ(log, (std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_MAYOR_EDICT"}));
    delete panel;
}

TEST_F(InterfaceEdictsTest, WithNoCurrentEdictNoMarkerShowsUntilTheFirstClick) {
    g_mayorManager->currentEdictID.clear();
    auto *panel = new InterfaceEdicts(KUIElement::s_root);
    for (int index = 0; index < 3; ++index)
        EXPECT_FALSE(Marked(panel, index)) << index;
    Click(0, "E_TAX");
    EXPECT_TRUE(Marked(panel, 0));
    EXPECT_EQ(g_mayorManager->getCurrentEdictID(), "E_TAX");
    delete panel;
}

TEST_F(InterfaceEdictsTest, APendingChoiceEndsAtTheFirstClickEvenOnTheCurrentEdict) {
    g_player->settingEdicts = true;
    // Shown on its own: no owner screen whose tabs could be rebuilt.
    auto *panel = new InterfaceEdicts(KUIElement::s_root);
    EXPECT_EQ(panel->owner, nullptr);
    EXPECT_FALSE(menuButton->enabled);
    Click(1, "E_ROADS");
    EXPECT_FALSE(g_player->settingEdicts);
    EXPECT_TRUE(menuButton->enabled);
    EXPECT_EQ(log, (std::vector<std::string>{"EVENT_MAYOR"}));
    Click(1, "E_ROADS");
    EXPECT_EQ(log.size(), 1u) << "the choice ended with the first click";
    delete panel;
}

} // namespace
