// Movement along routes: the step arithmetic and its energy cost, arrival,
// re-routing in mid-walk, placing and warping, and a whole walk over a route
// graph read from a "router" element.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

using Route = std::vector<std::string>;

class CharacterMovementTest : public CharacterFixture {
protected:
    // A character at (0, 0) on its way to the waypoint "w" at (x, y).
    void HeadFor(TestCharacter &c, float x, float y) {
        g_router->waypoints["w"] = RouterPoint{x, y};
        c.currentX = 0;
        c.currentY = 0;
        c.destinationWaypoint = "w";
        c.destinationX = std::trunc(x);
        c.destinationY = std::trunc(y);
        c.route = {"w"};
        c.destinationBuildingID = "bldg_w";
    }
};

TEST_F(CharacterMovementTest, OneStepTowardAWaypoint) {
    struct Case {
        float x, y;
        float afterX, afterY;
        bool reached;
    } cases[] = {
        {30, 40, 2.142857f, 2.857143f, false},       // 5 x 30/70, 5 x 40/70: normalised by |dx| + |dy|
        {3, 4, 2.142857f, 2.857143f, false},         // 5 away diagonally: the partial move does not land
        {5, 0, 5, 0, true},                          // 5 away along an axis: the partial move lands
        {3, 0, 3, 0, true},                          // closer than a step: lands exactly
        {30.9f, 40.9f, 2.142857f, 2.857143f, false}, // the waypoint's position is truncated
        {-2.7f, 0, -2, 0, true},
    };
    MakeRouter();
    for (const Case &t : cases) {
        SCOPED_TRACE(std::to_string(t.x) + ", " + std::to_string(t.y));
        TestCharacter c;
        HeadFor(c, t.x, t.y);
        c.UpdateMovement(true);
        EXPECT_NEAR(c.currentX, t.afterX, 1e-5);
        EXPECT_NEAR(c.currentY, t.afterY, 1e-5);
        EXPECT_FLOAT_EQ(c.traits["energy"], 400 - 0.45f);
        if (t.reached) {
            EXPECT_EQ(c.currentWaypoint, "w");
            EXPECT_TRUE(c.route.empty());
            EXPECT_EQ(c.currentBuildingID, "bldg_w") << "the last waypoint reached";
            EXPECT_TRUE(c.IsAtDestination());
        } else {
            EXPECT_EQ(c.currentWaypoint, "bldg_travel");
            EXPECT_EQ(c.route, Route{"w"});
            EXPECT_EQ(c.currentBuildingID, "") << "between buildings";
        }
    }
}

TEST_F(CharacterMovementTest, StepLengthAndEnergyCost) {
    struct Case {
        const char *what;
        float speed;
        bool vehicle;
        bool endOfDay;
        bool charge;
        float afterX;
        float energy;
    } cases[] = {
        {"on foot", 5, false, false, true, 5, 400 - 0.45f},
        {"vehicle at speed 5", 5, true, false, true, 5, 399.5f},
        {"on foot at another speed", 7, false, false, true, 7, 399.5f},
        {"vehicle", 12, true, false, true, 12, 399.5f},
        {"no charge", 5, false, false, false, 5, 400},
        {"end of day", 5, false, true, true, 40, 400 - 0.45f},
        {"end of day in a vehicle", 12, true, true, true, 40, 399.5f},
        {"vehicle without speed walks", 0, true, false, true, 5, 399.5f},
        {"negative speed walks", -3, false, false, true, 5, 399.5f},
    };
    MakeRouter();
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        TestCharacter c;
        HeadFor(c, 100, 0);
        c.speed = t.speed;
        if (t.vehicle) c.vehicle = Item("VEHICLE_CAR", RGB4());
        c.isEndDay = t.endOfDay;
        c.UpdateMovement(t.charge);
        EXPECT_FLOAT_EQ(c.currentX, t.afterX);
        EXPECT_FLOAT_EQ(c.currentY, 0);
        EXPECT_FLOAT_EQ(c.traits["energy"], t.energy);
    }
}

TEST_F(CharacterMovementTest, ThePlayerSentToSetEdictsWalksFast) {
    MakeRouter();
    Player player;
    player.route = {"w"};
    g_router->waypoints["w"] = RouterPoint{0, 100};
    player.currentX = player.currentY = 0;
    player.destinationX = 0;
    player.destinationY = 100;
    player.settingEdicts = true;
    player.UpdateMovement(false);
    EXPECT_FLOAT_EQ(player.currentY, 40);
}

TEST_F(CharacterMovementTest, StandingStillAndRoutesThatRunOut) {
    MakeRouter();
    TestCharacter c;
    c.route = {"w"};
    g_router->waypoints["w"] = RouterPoint{50, 0};
    c.UpdateMovement(true);
    EXPECT_EQ(c.currentX, 0) << "standing on the destination position: no step";
    EXPECT_FLOAT_EQ(c.traits["energy"], 400);

    // The route ran out before the destination position (the table changed):
    // the walk ends where the character stands.
    c.route.clear();
    c.currentWaypoint = "half";
    c.currentX = 25;
    c.destinationX = 50;
    c.destinationWaypoint = "w";
    c.destinationBuildingID = "bldg_w";
    c.UpdateMovement(true);
    EXPECT_TRUE(c.IsAtDestination());
    EXPECT_EQ(c.destinationX, 25);
    EXPECT_EQ(c.destinationWaypoint, "half");
    EXPECT_EQ(c.destinationBuildingID, "");
    EXPECT_FLOAT_EQ(c.traits["energy"], 400);
}

// A line a - b - c along x, with d above b; each building names its waypoint.
const char *kLine = R"(<router>
   <waypoint name="a" offsetX="0" offsetY="0"/>
   <waypoint name="b" offsetX="100" offsetY="0"/>
   <waypoint name="c" offsetX="200" offsetY="0"/>
   <waypoint name="d" offsetX="100" offsetY="100"/>
   <waypoint name="twin" offsetX="200" offsetY="0"/>
   <path start="a" end="b" weight="1"/>
   <path start="b" end="c" weight="1"/>
   <path start="b" end="d" weight="1"/>
</router>)";

const std::string kBuildings =
    kJobNone + Record("building", "BLDG_A", {}, "0\t0\t\ta") + Record("building", "BLDG_C", {}, "0\t0\t\tC") +
    Record("building", "BLDG_D", {}, "0\t0\t\td") + Record("building", "BLDG_TWIN", {}, "0\t0\t\ttwin") +
    Record("item", "ITEM_X", {});

TEST_F(CharacterMovementTest, ARerouteInMidWalkKeepsHeadingForTheNextWaypoint) {
    LoadDatabase(kBuildings);
    MakeRouter(kLine);
    TestCharacter c;
    c.PlaceAt("BLDG_A");
    c.Goto("BLDG_C");
    EXPECT_EQ(c.destinationBuildingID, "c") << "the building's waypoint, lower-cased";
    EXPECT_EQ(c.route, (Route{"c", "b", "a"}));

    for (int i = 0; i < 4; ++i)
        c.UpdateMovement(true);
    EXPECT_EQ(c.currentWaypoint, "a");
    EXPECT_EQ(c.route, (Route{"c", "b"}));
    EXPECT_FLOAT_EQ(c.currentX, 15);

    c.Goto("BLDG_D");
    EXPECT_EQ(c.route, (Route{"d", "b"})) << "not back to a first";
    EXPECT_EQ(c.destinationX, 100);
    EXPECT_EQ(c.destinationY, 100);

    // The same destination again leaves the walk alone.
    c.UpdateMovement(true);
    const Route before = c.route;
    const float x = c.currentX;
    c.Goto("BLDG_D");
    EXPECT_EQ(c.route, before);
    EXPECT_EQ(c.currentX, x);
}

TEST_F(CharacterMovementTest, PlaceAtMovesAtOnceWithoutEnergy) {
    LoadDatabase(kBuildings);
    MakeRouter(kLine);
    TestCharacter c;
    c.PlaceAt("BLDG_A");
    c.PlaceAt("BLDG_D");
    EXPECT_EQ(c.currentWaypoint, "d");
    EXPECT_EQ(c.currentBuildingID, "bldg_d");
    EXPECT_EQ(c.currentX, 100);
    EXPECT_EQ(c.currentY, 100);
    EXPECT_TRUE(c.IsAtDestination());
    EXPECT_TRUE(c.route.empty());
    EXPECT_FLOAT_EQ(c.traits["energy"], 400);

    // Ids that name no building record start nothing.
    c.Goto("BLDG_NOWHERE");
    c.Goto("ITEM_X");
    c.PlaceAt("BLDG_NOWHERE");
    EXPECT_EQ(c.destinationWaypoint, "d");
    EXPECT_EQ(c.currentBuildingID, "bldg_d");
    EXPECT_TRUE(c.route.empty());
}

TEST_F(CharacterMovementTest, WarpToEndsOnTwoWaypointsAtOneSpot) {
    LoadDatabase(kBuildings);
    MakeRouter(kLine);
    TestCharacter c;
    c.PlaceAt("BLDG_C");
    // "twin" stands where "c" stands and no path leads there.
    c.PlaceAt("BLDG_TWIN");
    EXPECT_EQ(c.currentWaypoint, "twin");
    EXPECT_EQ(c.currentBuildingID, "bldg_twin");
    EXPECT_TRUE(c.IsAtDestination());
    EXPECT_TRUE(c.route.empty());
}

TEST_F(CharacterMovementTest, WarpToEndsWhenAStepCannotMoveTheCharacter) {
    MakeRouter();
    g_router->waypoints["far"] = RouterPoint{2e9f, 0};
    TestCharacter c;
    // At 1e9 a float cannot hold a move of 5: every step would leave the
    // character where it is.
    c.currentX = c.destinationX = 1e9f;
    c.WarpTo("far");
    EXPECT_EQ(c.currentX, 1e9f);
    EXPECT_TRUE(c.IsAtDestination()) << "the walk ended where it stood";
    EXPECT_EQ(c.destinationWaypoint, c.currentWaypoint);
    EXPECT_TRUE(c.route.empty());
}

TEST_F(CharacterMovementTest, WithoutARouteGraphTheWalkGoesStraight) {
    LoadDatabase(kBuildings);
    TestCharacter c;
    ASSERT_EQ(c.router, nullptr);
    c.destinationX = 3;
    c.SetDestinationWaypoint("w");
    EXPECT_EQ(c.route, Route{"w"});
    EXPECT_EQ(c.destinationX, 0) << "an unknown position is (0, 0)";
    c.WarpTo("x");
    EXPECT_EQ(c.currentWaypoint, "x");
}

// A loop of four waypoints with a long detour: the walk takes the short way
// through "mid" and ends on the bank's waypoint.
const char *kTown = R"(<router>
   <waypoint name="bldg_travel" offsetX="10" offsetY="10"/>
   <waypoint name="mid" offsetX="40" offsetY="50"/>
   <waypoint name="detour" offsetX="400" offsetY="10"/>
   <waypoint name="wp_bank" offsetX="100" offsetY="50"/>
   <path start="bldg_travel" end="mid" weight="1"/>
   <path start="mid" end="wp_bank" weight="1"/>
   <path start="bldg_travel" end="detour" weight="1"/>
   <path start="detour" end="wp_bank" weight="1"/>
</router>)";

TEST_F(CharacterMovementTest, AWalkAlongARouteOfTheRouterElement) {
    LoadDatabase(kJobNone + Record("building", "BLDG_BANK", {}, "0\t0\t\tWP_BANK"));
    MakeRouter(kTown);
    TestCharacter c;
    EXPECT_EQ(c.currentX, 10);
    EXPECT_EQ(c.currentY, 10);

    const int32_t counted = c.CountWalkSteps("bldg_bank");
    c.Goto("bldg_bank");
    EXPECT_EQ(c.route, (Route{"wp_bank", "mid", "bldg_travel"}));
    Route reached;
    int steps = 0;
    while (!c.IsAtDestination() && steps < 1000) {
        const std::string before = c.currentWaypoint;
        c.UpdateMovement(true);
        ++steps;
        if (c.currentWaypoint != before) reached.push_back(c.currentWaypoint);
    }
    EXPECT_EQ(reached, (Route{"mid", "wp_bank"}));
    EXPECT_EQ(c.currentX, 100);
    EXPECT_EQ(c.currentY, 50);
    EXPECT_EQ(c.currentBuildingID, "wp_bank");
    EXPECT_TRUE(c.route.empty());
    // The first step lands on the start waypoint itself. Toward mid a step
    // moves 5 x 30/70 and 5 x 40/70, 3.57 along the line, so 13 steps leave
    // 3.57 and the 14th lands; the bank is 60 along x: 12 steps of 5.
    EXPECT_EQ(steps, 1 + 14 + 12);
    EXPECT_EQ(counted, steps) << "the steps counted before the walk";
    EXPECT_NEAR(c.traits["energy"], 400 - 0.45f * steps, 1e-3);

    c.UpdateMovement(true);
    EXPECT_EQ(c.currentBuildingID, "wp_bank") << "standing: nothing changes";
}

// The energy the player is told a walk costs is the energy the walk
// charges, in whole units rounded up: the diagonal toward "mid" takes more
// steps than its length over the step, and a vehicle's steps are longer and
// dearer. From its spot, and in mid-walk toward another building.
TEST_F(CharacterMovementTest, TheEnergyAWalkIsSaidToCostIsTheEnergyItCharges) {
    LoadDatabase(kJobNone + Record("building", "BLDG_BANK", {}, "0\t0\t\tWP_BANK") +
                 Record("building", "BLDG_DETOUR", {}, "0\t0\t\tdetour"));
    MakeRouter(kTown);
    struct Case {
        const char *what;
        float speed;
        bool vehicle;
        int32_t stepsFirst;
    } cases[] = {{"on foot", 5, false, 0}, {"by board", 12, true, 0}, {"sent elsewhere in mid-walk", 5, false, 6}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        Player player;
        player.SetTrait("energy", 400.0f);
        player.speed = t.speed;
        if (t.vehicle) player.vehicle = Item("VEHICLE_STREETBOARD", RGB4());
        if (t.stepsFirst > 0) {
            player.Goto("bldg_detour");
            for (int32_t i = 0; i < t.stepsFirst; ++i)
                player.UpdateMovement(true);
        }
        const float before = player.GetTrait("energy");
        const int32_t stated = player.GetTravelEnergy("bldg_bank");
        player.Goto("bldg_bank");
        for (int32_t steps = 0; !player.IsAtDestination() && steps < 1000; ++steps)
            player.UpdateMovement(true);
        ASSERT_TRUE(player.IsAtDestination());
        const float charged = before - player.GetTrait("energy");
        EXPECT_GT(charged, float(stated) - 1.0f);
        EXPECT_LE(charged, float(stated) + 1e-3f);
        EXPECT_EQ(player.GetTravelEnergy("bldg_bank"), 0) << "standing there";
    }
}

} // namespace
} // namespace chartest
