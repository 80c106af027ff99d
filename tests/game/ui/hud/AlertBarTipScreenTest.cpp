// A click on a sale alert with the screens: the sale's popup, then the
// alert bar's tip, which the screens mark shown, so it waits no more.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Tutorial.h"
#include "tests/game/sim/city/AlertTestSupport.h"
#include "tests/game/ui/screens/CityScreensFixture.h"

namespace {

using chartest::EventLog;

using AlertBarTipScreenTest = alerttest::AlertFixture<screentest::WithScreens<reltest::RelationshipFixture>>;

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
