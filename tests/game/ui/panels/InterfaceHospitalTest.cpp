// The hospital panel: the flu shot's price and the shortage notice, with and
// without an outbreak, and the button's click when out of energy, short of
// cash while protected, and plainly bought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/city/HospitalManager.h"
#include "game/ui/panels/InterfaceHospital.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

const char *const kHospitalLayout =
    R"(<data><interfaces><interface name="hospital"><container name="main">)"
    R"(<button name="BTN_FLUSHOT" event="EVENT_HOSPITAL_FLU_SHOT"><text name="TXT_COST" stringID="VALUE"/></button>)"
    R"(<text name="TXT_FLUSHOT_SHORTAGE" stringID="VALUE"/>)"
    R"(</container></interface></interfaces></data>)";

const std::string kShot = "activity\tHOSPITAL_FLUSHOT\t1\tShot\t\t-40\t0\t0\t0\t0\t0\t0\n";

class HospitalPanelTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        merge(kHospitalLayout);
        World(kShot, 1000.0f);
        g_hospitalManager = new HospitalManager();
    }
    void TearDown() override {
        delete g_hospitalManager;
        g_hospitalManager = nullptr;
        ShopTest::TearDown();
    }
    InterfaceHospital *Open() {
        auto *panel = new InterfaceHospital(KUIElement::s_root);
        log.clear();
        return panel;
    }
    static void Press(InterfaceHospital *panel) {
        if (auto *button = dynamic_cast<GuiButton *>(panel->element("main", "BTN_FLUSHOT"))) button->click();
    }
    static std::string Price(InterfaceHospital *panel) {
        auto *button = dynamic_cast<GuiButton *>(panel->element("main", "BTN_FLUSHOT"));
        return button ? shown(button->GetElement("TXT_COST")) : "";
    }
};

TEST_F(HospitalPanelTest, PriceAndShortageAreWrittenForEachVisit) {
    const struct {
        bool outbreak;
        const char *price;
    } visits[] = {{false, "40"}, {true, "300"}, {false, "40"}};
    for (const auto &visit : visits) {
        g_hospitalManager->isOutbreak = visit.outbreak;
        InterfaceHospital *panel = Open();
        EXPECT_EQ(Price(panel), visit.price);
        EXPECT_EQ(panel->element("main", "TXT_FLUSHOT_SHORTAGE")->visible, visit.outbreak);
        // The outbreak ending during the visit leaves this panel as it is.
        g_hospitalManager->isOutbreak = !visit.outbreak;
        EXPECT_EQ(Price(panel), visit.price);
        delete panel;
        PendingGarbage::Flush();
    }
}

TEST_F(HospitalPanelTest, TheButtonSellsTheShotThroughThePlayer) {
    InterfaceHospital *panel = Open();
    g_player->SetTrait("energy", 0.5f);
    Press(panel);
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"});
    EXPECT_EQ(g_player->fluShotDays, 0);

    g_player->SetTrait("energy", 500.0f);
    log.clear();
    Press(panel);
    EXPECT_GT(g_player->fluShotDays, 0);
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 960.0f);
    EXPECT_EQ(logged("EVENT_SET_ONLY_NOTIFICATION"),
              std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_HOSPITAL_FLUSHOT"});

    // Protected but short of cash: the cost popup comes first.
    g_player->SetMoney("onhand", 10.0f);
    log.clear();
    Press(panel);
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_POPUP COST_TOO_HIGH_BODY"});
    delete panel;
    PendingGarbage::Flush();
}

} // namespace
