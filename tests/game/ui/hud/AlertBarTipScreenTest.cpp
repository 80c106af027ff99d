// A click on a sale alert with the screens: the sale's popup, then the
// alert bar's tip, which the screens mark shown, so it waits no more.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Tutorial.h"
#include "tests/game/sim/characters/RelationshipTestSupport.h"
#include "tests/game/ui/screens/CityScreensFixture.h"

namespace {

using chartest::EventLog;
using citytest::Record;
using reltest::Template;

// Rent records, a building with a display name, and the usual city.
const std::string kTable = reltest::kTable + Record("item", "LIVE_RENT_APARTMENT", {-200}) +
                           Record("item", "LIVE_RENT_CONDO", {-300}) +
                           Record("item", "LIVE_RENT_HOUSE", {-400}) +
                           Record("building", "BLDG_SPA", {}, "0\t0\t\tb");

// Ann and Bea may phone once befriended.
const std::string kData = std::string("<data>") + reltest::kRouter + "<npcs>" + Template("npc_a", "Ann") +
                          Template("npc_b", "Bea") + "</npcs></data>";

AlertRecord Alert(int32_t type, int32_t expiration, std::string info0 = "", std::string info1 = "",
                  std::string info2 = "") {
    AlertRecord alert(type, std::move(info0), std::move(info1), std::move(info2));
    alert.expiration = expiration;
    return alert;
}

class AlertBarTipScreenTest : public screentest::WithScreens<reltest::RelationshipFixture> {
protected:
    void SetUp() override {
        WithScreens::SetUp();
        BuildCity(nullptr, kTable, kData);
        ASSERT_NE(g_alertManager, nullptr);
        g_tutorial->enabled = false;
    }
    static void Add(const AlertRecord &alert) {
        EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", alert));
    }
    static void Click(int32_t index) {
        EventHandler::TriggerEvents(new EEventInt("EVENT_ALERT_CLICKED", index));
    }
};

TEST_F(AlertBarTipScreenTest, ASaleClickShowsTheSaleThenTheAlertBarTip) {
    g_tutorial->enabled = true;
    Add(Alert(100, 1, "bldg_spa", "25"));
    EventLog log({"EVENT_POPUP"});
    Click(0);
    auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetPopupId(), "ALERT_SALE");
    EXPECT_EQ(popup->GetValues(), (std::vector<std::string>{"bldg_spa", "25"}));
    EXPECT_TRUE(g_tutorial->isShown("ALERT_BAR"));
    EXPECT_FALSE(Tutorial::isAlertBarTipPending());
}

} // namespace
