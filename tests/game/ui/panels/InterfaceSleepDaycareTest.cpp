// The out-of-time sleep panel's two forms and the daycare panel's four
// states, its energy threshold and playing with many children.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/KUIButton.h"
#include "game/sim/characters/Kid.h"
#include "game/ui/panels/InterfaceDaycare.h"
#include "game/ui/panels/InterfaceSleep.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

using shoptest::ItemRecord;

const char *const kSleepDaycareLayouts =
    R"(<data><interfaces>)"
    R"(<interface name="sleep"><container name="main">)"
    R"(<button name="BTN_SLEEP"><text name="btn_sleep0" stringID="SLEEP"/></button>)"
    R"(<text name="out_of_time" stringID="VALUE"/><button name="BTN_BACK"/>)"
    R"(</container></interface>)"
    R"(<interface name="daycare"><container name="main">)"
    R"(<button name="BTN_DAYCARE"><text name="TXT_LABEL" stringID="VALUE"/></button>)"
    R"(<text name="TXT_INFO" stringID="VALUE"/>)"
    R"(</container></interface>)"
    R"(</interfaces></data>)";

std::string Daycare(int kid, int money, int happiness) {
    return "daycare\tDAYCARE_KID" + std::to_string(kid) + "\t1\tplay\t\t" + std::to_string(money) + "\t" +
           std::to_string(happiness) + "\t0\t0\t0\t0\t0\n";
}

class InterfaceSleepDaycareTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        merge(kSleepDaycareLayouts);
        for (const char *name : {"EVENT_CLOSE", "EVENT_SLEEP_NOW"})
            EventHandler::appendMemberCallback(name, this, &InterfaceSleepDaycareTest::Log);
    }
    static std::string idOf(Interface *panel, const char *name) {
        auto *text = dynamic_cast<GuiText *>(panel->element(name));
        return text ? text->GetStringID() : "";
    }
    static std::string labelOf(Interface *panel, const char *button, const char *child) {
        auto *owner = dynamic_cast<GuiButton *>(panel->element(button));
        auto *text = owner ? dynamic_cast<GuiText *>(owner->GetElement(child)) : nullptr;
        return text ? text->GetStringID() : "";
    }
    static void clickOn(Interface *panel, const char *name) {
        auto *button = dynamic_cast<GuiButton *>(panel->element(name));
        ASSERT_NE(button, nullptr);
        KUIElement::sendMessageCode(button, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    }
    void kidsAndEnergy(int kids, float energy, float energyMax) {
        for (int i = 0; i < kids; ++i) g_player->kids.emplace_back();
        g_player->SetTrait("energymax", energyMax);
        g_player->SetTrait("energy", energy);
    }
};

TEST_F(InterfaceSleepDaycareTest, SleepPanelsDefaultAndGoHomeForms) {
    World("");
    auto *panel = new InterfaceSleep(KUIElement::s_root, "bldg_bank");
    EXPECT_EQ(panel->buildingId, "bldg_bank");
    EXPECT_FALSE(panel->element("out_of_time")->visible);
    EXPECT_TRUE(panel->element("BTN_BACK")->visible);
    clickOn(panel, "BTN_SLEEP");
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_SLEEP_NOW"});

    panel->ShowGoHomeToSleep();
    EXPECT_TRUE(panel->element("out_of_time")->visible);
    EXPECT_FALSE(panel->element("BTN_BACK")->visible);
    EXPECT_EQ(labelOf(panel, "BTN_SLEEP", "btn_sleep0"), "GO_HOME_TO_SLEEP");
    log.clear();
    clickOn(panel, "BTN_SLEEP");
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_CLOSE"});
    delete panel;
}

TEST_F(InterfaceSleepDaycareTest, DaycareStatesFollowChildrenAndEnergy) {
    struct Case {
        int kids;
        float energy;
        const char *info;
        const char *label;
        bool button;
    };
    const Case cases[] = {
        {0, 200.0f, "DAYCARE_NOKIDS", nullptr, false},
        {1, 200.0f, "DAYCARE_PLAY0", "DAYCARE_BTN_PLAY", true},
        {2, 90.0f, "DAYCARE_PICKUP1", "DAYCARE_BTN_PICKUP", true},
        // 300 x 0.33f in double is just above 99, so 99 still plays.
        {1, 99.0f, "DAYCARE_PICKUP0", "DAYCARE_BTN_PICKUP", true},
        {1, 100.0f, "DAYCARE_PLAY0", "DAYCARE_BTN_PLAY", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.info + std::string(" ") + std::to_string(c.energy));
        World("");
        kidsAndEnergy(c.kids, c.energy, 300.0f);
        auto *panel = new InterfaceDaycare(KUIElement::s_root);
        EXPECT_EQ(idOf(panel, "TXT_INFO"), c.info);
        EXPECT_EQ(panel->element("BTN_DAYCARE")->visible, c.button);
        if (c.label) {
            EXPECT_EQ(labelOf(panel, "BTN_DAYCARE", "TXT_LABEL"), c.label);
        }
        delete panel;
    }
}

TEST_F(InterfaceSleepDaycareTest, PickingUpSendsTheChildrenHome) {
    World("");
    kidsAndEnergy(2, 90.0f, 300.0f);
    auto *panel = new InterfaceDaycare(KUIElement::s_root);
    clickOn(panel, "BTN_DAYCARE");
    EXPECT_TRUE(g_player->hasPickedUpKids);
    EXPECT_EQ(idOf(panel, "TXT_INFO"), "DAYCARE_GONEHOME1");
    EXPECT_FALSE(panel->element("BTN_DAYCARE")->visible);
    delete panel;
}

TEST_F(InterfaceSleepDaycareTest, PlayingAppliesTheRecordOfAtMostFiveChildrenUnchecked) {
    World(Daycare(1, -10, 1) + Daycare(5, -80, 60), 20.0f);
    kidsAndEnergy(6, 250.0f, 300.0f);
    g_player->SetTrait("happiness", 100.0f);
    auto *panel = new InterfaceDaycare(KUIElement::s_root);
    clickOn(panel, "BTN_DAYCARE");
    EXPECT_EQ(g_player->GetTrait("happiness"), 160.0f);
    EXPECT_LT(g_player->GetMoney("onhand"), 20.0f) << "paid without an affordability test";

    g_player->SetTrait("energy", 0.5f);
    panel->Refresh();
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_DAYCARE_PLAY"));
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"});
    EXPECT_EQ(g_player->GetTrait("happiness"), 160.0f);
    delete panel;
}

} // namespace
