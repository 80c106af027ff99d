// The travel agency's offers played on the staged data in both layouts, by
// input: the trip's card says how long the offer still stands, in words
// that agree with the days left, on its last day as on the days before.
#include <gtest/gtest.h>

#include <string>

#include "game/sim/city/TravelManager.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

class TravelOfferPlayTest : public smoke::SmokeQuestActs {};

TEST_P(TravelOfferPlayTest, TheTripsCardSaysHowLongTheOfferStands) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_NE(g_travelManager, nullptr);
    ViewBuilding *agency = Inside("bldg_travel");
    ASSERT_NE(agency, nullptr);

    const struct {
        int32_t daysLeft;
        const char *says;
    } offers[] = {
        {0, "Last day of this offer"},
        {1, "Offer ends in 2 days"},
    };
    for (const auto &offer : offers) {
        SCOPED_TRACE(offer.daysLeft);
        // Test hook: the days the city's offers have stood.
        for (auto &[type, trip] : g_travelManager->Current)
            trip.expires = offer.daysLeft;
        ASSERT_TRUE(ClickInPanel(agency, "TRAIN_BUTTON"));
        Step(30);
        EXPECT_NE(FindByText(offer.says, agency), nullptr) << Describe();
        EXPECT_EQ(FindByText(" 0 day", agency), nullptr) << "no offer stands for no days";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TravelOfferPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
