// The superbug: the countdown to an outbreak, the germ draw, the cure, the
// freeze while the hospital is locked, and the saved fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

// The gym carries every germ; the hospital none.
const std::string kHospitalTable =
    kJobNone + Record("building", "BLDG_HOSPITAL", {}, "0\t0") + Record("building", "BLDG_GYM", {}, "0\t5");

class HospitalManagerTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        BuildCity(nullptr, kHospitalTable);
        g_buildingManager->unlock("bldg_hospital");
        g_buildingManager->unlock("bldg_gym");
    }
    static void Advance(int days) {
        for (int i = 0; i < days; ++i)
            g_hospitalManager->advanceDay();
    }
    // The four fields, to compare whole states.
    static std::string State() {
        const HospitalManager &h = *g_hospitalManager;
        return std::to_string(h.isOutbreak) + "/" + std::to_string(h.daysUntilOutbreak) + "/" +
               std::to_string(h.daysUntilCure) + "/" + h.outbreakBuilding;
    }
};

TEST_F(HospitalManagerTest, OutbreakOnTheTwelfthAdvanceAndCureAfterItsDays) {
    EventLog log({"EVENT_ALERT_ADDED", "EVENT_BUILDING_SHOW_SICK"});
    Advance(11);
    EXPECT_EQ(State(), "0/0/0/");
    EXPECT_TRUE(log.events.empty());

    Advance(1);
    HospitalManager &h = *g_hospitalManager;
    ASSERT_TRUE(h.isOutbreak);
    EXPECT_EQ(h.getOutbreakBuilding(), "bldg_gym");
    EXPECT_GE(h.daysUntilCure, 2);
    EXPECT_LE(h.daysUntilCure, 3);
    auto *alert = log.Last<EEventAlert>("EVENT_ALERT_ADDED");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetAlert(), AlertRecord(300, "BLDG_GYM name"));
    EXPECT_EQ(log.Count("EVENT_BUILDING_SHOW_SICK"), 1u);
    EXPECT_TRUE(screens->TipTriggered("OUTBREAK"));

    // A cure drawn as 2: sick for two more advances, cured on the third.
    h.daysUntilCure = 2;
    log.Clear();
    Advance(2);
    EXPECT_EQ(State(), "1/0/0/bldg_gym");
    EXPECT_TRUE(log.events.empty());
    Advance(1);
    EXPECT_FALSE(h.isOutbreak);
    EXPECT_EQ(h.getOutbreakBuilding(), "");
    EXPECT_GE(h.daysUntilOutbreak, 2);
    EXPECT_LE(h.daysUntilOutbreak, 3);
    alert = log.Last<EEventAlert>("EVENT_ALERT_ADDED");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetAlert(), AlertRecord(301));
    EXPECT_EQ(log.Count("EVENT_BUILDING_SHOW_SICK"), 1u);
}

TEST_F(HospitalManagerTest, ALockedOrMissingBuildingPostponesTheOutbreak) {
    EventLog log({"EVENT_ALERT_ADDED"});
    g_buildingManager->setLockedOne("bldg_gym", true);
    g_hospitalManager->daysUntilOutbreak = 0;
    Advance(1);
    EXPECT_FALSE(g_hospitalManager->isOutbreak);
    EXPECT_GE(g_hospitalManager->daysUntilOutbreak, 2);
    EXPECT_LE(g_hospitalManager->daysUntilOutbreak, 3);

    BuildCity(nullptr, kJobNone + Record("building", "BLDG_HOSPITAL", {}, "0\t0"));
    g_buildingManager->unlock("bldg_hospital");
    g_hospitalManager->daysUntilOutbreak = 0;
    Advance(1);
    EXPECT_FALSE(g_hospitalManager->isOutbreak) << "a town without germs";
    EXPECT_GE(g_hospitalManager->daysUntilOutbreak, 2);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(HospitalManagerTest, NothingMovesWhileTheHospitalIsLocked) {
    g_buildingManager->setLockedOne("bldg_hospital", true);
    Advance(20);
    EXPECT_EQ(State(), "0/11/0/");
    HospitalManager &h = *g_hospitalManager;
    h.isOutbreak = true;
    h.daysUntilCure = 0;
    h.outbreakBuilding = "bldg_gym";
    Advance(5);
    EXPECT_EQ(State(), "1/11/0/bldg_gym");
}

TEST_F(HospitalManagerTest, SavedFields) {
    HospitalManager &h = *g_hospitalManager;
    h.isOutbreak = true;
    h.daysUntilOutbreak = 0;
    h.daysUntilCure = 3;
    h.outbreakBuilding = "bldg_gym";
    XMLData saved;
    h.save(&saved);
    BuildCity(&saved, kHospitalTable);
    EXPECT_EQ(State(), "1/0/3/bldg_gym");

    std::unique_ptr<XMLData> partial(
        ParseXML(R"(<game><manager type="hospital" isOutbreak="" daysUntilCure="2"/></game>)"));
    BuildCity(partial.get(), kHospitalTable);
    EXPECT_EQ(State(), "0/11/2/") << "missing or empty values keep their defaults";
}

} // namespace
