#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/Router.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "tests/game/framework/DatabaseFixture.h"

namespace {

using Route = std::vector<std::string>;

std::unique_ptr<XMLData> Parse(const std::string &text) {
    auto node = std::make_unique<XMLData>();
    node->LoadFromMemory(text.data(), text.size(), false, "router");
    return node;
}

std::unique_ptr<Router> MakeRouter(const std::string &text) {
    std::unique_ptr<XMLData> element = Parse(text);
    return std::make_unique<Router>(element.get());
}

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TessalyExtensions::ResetState();
        ResetRouter();
    }
    void TearDown() override { ResetRouter(); }
};

// a -> c directly costs 10 x 10 = 100; through m it costs 5 + 5.
const char *kTriangle = R"(<router>
   <waypoint name="a" offsetX="0" offsetY="0"/>
   <waypoint name="m" offsetX="3" offsetY="4"/>
   <waypoint name="c" offsetX="6" offsetY="8"/>
   <path start="a" end="c" weight="10"/>
   <path start="a" end="m" weight="1"/>
   <path start="m" end="c" weight="1"/>
   <waypoint name="lonely" offsetX="50" offsetY="50"/>
</router>)";

TEST_F(RouterTest, ReadsBoundsWaypointsAndPathsInDocumentOrder) {
    std::unique_ptr<XMLData> element = Parse(R"(<router minY="  -12px" maxScale="1.5">
   <waypoint name="a" offsetX="10" offsetY="20"/>
   <path start="a" end="b" weight="1"/>
   <waypoint name="b" offsetX="13" offsetY="24"/>
   <waypoint name="a" offsetX="7"/>
   <door name="ignored" offsetX="1" offsetY="1"/>
   <path start="b" end="a" weight="2"/>
   <path start="nowhere" end="a" weight="2"/>
   <path start="a" end="Nowhere" weight="2"/>
</router>)");
    Router router(element.get());

    EXPECT_EQ(router.minY, -12) << "read by atoi rules";
    EXPECT_EQ(router.maxY, 900);
    EXPECT_FLOAT_EQ(router.minScale, 0.5f);
    EXPECT_FLOAT_EQ(router.maxScale, 1.5f);

    EXPECT_EQ(router.waypointNames, (Route{"a", "b", "a"}));
    ASSERT_EQ(router.waypoints.size(), 2u);
    EXPECT_FLOAT_EQ(router.waypoints["a"].x, 7.0f) << "the last occurrence wins";
    EXPECT_FLOAT_EQ(router.waypoints["a"].y, 0.0f) << "a missing offset reads as 0";

    // The path before "b" existed is dropped, as are those naming unknown
    // points; only b-a from (13,24) to (7,0) stays.
    ASSERT_EQ(router.paths.size(), 1u);
    EXPECT_EQ(router.paths[0].start, "b");
    EXPECT_EQ(router.paths[0].end, "a");
    EXPECT_EQ(router.paths[0].cost, 49) << "trunc(sqrt(36 + 576) * 2) = trunc(49.48)";

    XMLData *second = element->ChildAt(3);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->HasProperty("offsetY")) << "reading leaves the data document as it was";
}

TEST_F(RouterTest, NullElementGivesDefaultsAndAnEmptyGraph) {
    Router router(nullptr);
    EXPECT_EQ(router.minY, 0);
    EXPECT_EQ(router.maxY, 900);
    EXPECT_FLOAT_EQ(router.minScale, 0.5f);
    EXPECT_FLOAT_EQ(router.maxScale, 1.0f);
    EXPECT_EQ(router.FindRoute("a", "b", false), (Route{"b"}));
    EXPECT_EQ(router.getRandomFreeWaypoint(), "");
}

TEST_F(RouterTest, PathCostIsLengthTimesWeightCutTowardZero) {
    Router router;
    router.waypoints["p"] = {0.0f, 0.0f};
    router.waypoints["q"] = {3.0f, 4.0f};
    struct Case {
        float weight;
        int32_t cost;
    };
    const Case cases[] = {
        {1.0f, 5}, {0.5f, 2}, {0.0f, 0}, {2.3f, 11},
        {-3.0f, 0},                   // a negative cost would break the search
        {1e30f, Router::kInfinity}, // past the 32-bit range: as good as absent
    };
    for (const Case &c : cases) {
        router.paths.clear();
        router.addPath("p", "q", c.weight);
        ASSERT_EQ(router.paths.size(), 1u);
        EXPECT_EQ(router.paths[0].cost, c.cost) << "weight " << c.weight;
    }
}

TEST_F(RouterTest, FindsTheShortestRouteDestinationFirst) {
    std::unique_ptr<Router> router = MakeRouter(kTriangle);
    EXPECT_EQ(router->FindRoute("a", "c", false), (Route{"c", "m", "a"}));
    EXPECT_EQ(router->FindRoute("c", "a", false), (Route{"a", "m", "c"})) << "paths run both ways";
    EXPECT_EQ(router->FindRoute("m", "m", false), (Route{"m"}));
    EXPECT_EQ(router->FindRoute("a", "c", false), (Route{"c", "m", "a"})) << "no state kept between searches";
}

TEST_F(RouterTest, UnreachableOrUnknownPointsGiveTheDestinationAlone) {
    std::unique_ptr<Router> router = MakeRouter(kTriangle);
    EXPECT_EQ(router->FindRoute("a", "lonely", false), (Route{"lonely"}));
    EXPECT_EQ(router->FindRoute("nowhere", "c", false), (Route{"c"}));
    EXPECT_EQ(router->FindRoute("a", "nowhere", false), (Route{"nowhere"}));
    EXPECT_EQ(router->FindRoute("A", "c", false), (Route{"c"})) << "waypoint names are case-sensitive";
    EXPECT_EQ(router->waypoints.size(), 4u) << "the search adds no waypoints";
}

TEST_F(RouterTest, TiesGoToTheGreatestNameAndNeverReplaceAPredecessor) {
    // x and y are both 5 from s, and both 5 from t. y sorts last, so it is
    // taken first and gives t its predecessor; x's equal offer is refused.
    const std::string graph = R"(<router>
   <waypoint name="s" offsetX="0" offsetY="0"/>
   <waypoint name="x" offsetX="3" offsetY="4"/>
   <waypoint name="y" offsetX="-3" offsetY="4"/>
   <waypoint name="t" offsetX="0" offsetY="8"/>
   <path start="s" end="x" weight="1"/>
   <path start="s" end="y" weight="1"/>
   <path start="x" end="t" weight="1"/>
   <path start="y" end="t" weight="1"/>
</router>)";
    EXPECT_EQ(MakeRouter(graph)->FindRoute("s", "t", false), (Route{"t", "y", "s"}));

    std::string renamed = graph;
    for (char &ch : renamed)
        if (ch == 'x') ch = 'z';
    EXPECT_EQ(MakeRouter(renamed)->FindRoute("s", "t", false), (Route{"t", "z", "s"}));
}

TEST_F(RouterTest, NextVertexTakesTheLeastUnvisitedAndMarksIt) {
    std::unique_ptr<Router> router = MakeRouter(kTriangle);
    std::map<std::string, int32_t> distances{
        {"a", 7}, {"c", Router::kInfinity}, {"lonely", Router::kInfinity}, {"m", 7}};
    std::set<std::string> visited;
    EXPECT_EQ(router->_getNextVertex(visited, distances), "m");
    EXPECT_EQ(router->_getNextVertex(visited, distances), "a");
    EXPECT_EQ(router->_getNextVertex(visited, distances), "lonely") << "waypoints at infinity are still taken";
    EXPECT_EQ(visited, (std::set<std::string>{"m", "a", "lonely"}));
}

TEST_F(RouterTest, TwoWaypointsAtOneSpotAreJoinedAtNoCost) {
    std::unique_ptr<Router> router = MakeRouter(R"(<router>
   <waypoint name="door" offsetX="10" offsetY="10"/>
   <waypoint name="mat" offsetX="10" offsetY="10"/>
   <waypoint name="far" offsetX="40" offsetY="50"/>
   <path start="door" end="mat" weight="7"/>
   <path start="mat" end="far" weight="1"/>
   <path start="door" end="far" weight="2"/>
</router>)");
    ASSERT_EQ(router->paths.size(), 3u);
    EXPECT_EQ(router->paths[0].cost, 0);
    EXPECT_EQ(router->FindRoute("door", "far", false), (Route{"far", "mat", "door"}));
    EXPECT_EQ(router->FindRoute("far", "door", false), (Route{"door", "mat", "far"}));
    EXPECT_EQ(router->FindRoute("mat", "door", false), (Route{"door", "mat"}));
}

TEST_F(RouterTest, NegativeWeightDoesNotTurnTheRouteIntoALoop) {
    // Taken at face value, a-b would cost -5: the search would lower a again
    // through b and chain a and b into each other's predecessors.
    std::unique_ptr<Router> router = MakeRouter(R"(<router>
   <waypoint name="a" offsetX="0" offsetY="0"/>
   <waypoint name="b" offsetX="3" offsetY="4"/>
   <waypoint name="c" offsetX="6" offsetY="8"/>
   <path start="a" end="b" weight="-1"/>
   <path start="b" end="c" weight="1"/>
</router>)");
    EXPECT_EQ(router->FindRoute("a", "c", false), (Route{"c", "b", "a"}));
    EXPECT_EQ(router->FindRoute("c", "a", false), (Route{"a", "b", "c"}));
}

TEST_F(RouterTest, HugeCostsDoNotOverflowTheSearch) {
    std::unique_ptr<Router> router = MakeRouter(R"(<router>
   <waypoint name="a" offsetX="0" offsetY="0"/>
   <waypoint name="b" offsetX="30000" offsetY="40000"/>
   <waypoint name="c" offsetX="0" offsetY="0"/>
   <path start="a" end="b" weight="40000"/>
   <path start="b" end="c" weight="40000"/>
</router>)");
    // Each leg costs 50000 x 40000 = 2e9; two legs pass the 32-bit range and
    // so never beat "unreached".
    EXPECT_EQ(router->FindRoute("a", "b", false), (Route{"b", "a"}));
    EXPECT_EQ(router->FindRoute("a", "c", false), (Route{"c"}));
}

using RouterBuildingTest = DatabaseFixture;

TEST_F(RouterBuildingTest, BuildingIdsBecomeTheirWaypointsOnlyWhenAsked) {
    // Two building records: one names waypoint "A", the other names none and
    // so walks from the waypoint of its own id.
    load("building\tBLDG_HOME\t1\tHome\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\tA\n"
         "building\tc\t1\tShop\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\n");
    std::unique_ptr<Router> router = MakeRouter(kTriangle);
    EXPECT_EQ(router->FindRoute("bldg_home", "C", true), (Route{"c", "m", "a"}))
        << "waypoint names are lower-cased";
    EXPECT_EQ(router->FindRoute("m", "c", true), (Route{"c", "m"})) << "a non-building id stays as it is";
    EXPECT_EQ(router->FindRoute("BLDG_HOME", "c", false), (Route{"c"}));
}

TEST_F(RouterTest, CacheServesBothDirectionsAnyCase) {
    std::unique_ptr<Router> router = MakeRouter(R"(<router>
   <cache>
      <before start="x">
         <entry end="y" distance="99" waypoints="9"/>
      </before>
      <route start="BLDG_A">
         <entry end="Bldg_B" distance="120" waypoints="3">
            <w>bldg_a</w>
            <w>mid</w>
            <w>bldg_b</w>
         </entry>
         <other end="bldg_c" distance="40" waypoints="1"/>
      </route>
      <group start="bldg_c">
         <entry end="bldg_d" distance="7" waypoints="2"/>
      </group>
      <route start="bldg_a">
         <entry end="bldg_c" distance="45" waypoints="2"/>
      </route>
   </cache>
</router>)");
    EXPECT_EQ(router->getRouteDistance("bldg_a", "bldg_b"), 120);
    EXPECT_EQ(router->getRouteDistance("BLDG_B", "Bldg_A"), 120);
    EXPECT_EQ(router->getRouteStops("bldg_b", "bldg_a"), 3);
    EXPECT_EQ(router->getRouteDistance("bldg_c", "bldg_a"), 45) << "a later entry overwrites";
    EXPECT_EQ(router->getRouteStops("bldg_a", "bldg_c"), 2);
    EXPECT_EQ(router->getRouteDistance("bldg_d", "bldg_c"), 7) << "every child after the first route is a group";
    EXPECT_EQ(router->getRouteDistance("x", "y"), 0) << "children before the first route are skipped";

    EXPECT_EQ(router->cachedWaypoints["bldg_a"]["bldg_b"], (Route{"bldg_a", "mid", "bldg_b"}));
    EXPECT_EQ(router->cachedWaypoints.count("bldg_b"), 0u) << "waypoint lists are kept one way only";

    EXPECT_EQ(router->getRouteStops("bldg_q", "bldg_r"), 0);
    EXPECT_EQ(router->cachedStops["bldg_q"].count("bldg_r"), 1u) << "an unknown pair is recorded with 0";
}

// The cache written from the router's own searches reads back as those
// searches: cost, waypoint count and route, for a place itself and every
// later one; an unreachable pair costs infinity.
TEST_F(RouterTest, MadeCacheReadsBackAsTheSearches) {
    std::unique_ptr<Router> router = MakeRouter(kTriangle);
    XMLData cache;
    router->MakeCache({"a", "c", "lonely"}, &cache);
    EXPECT_EQ(cache.GetName(), "cache");
    ASSERT_EQ(cache.GetChildCount(), 3);

    Router reader;
    reader.loadCache(&cache);
    EXPECT_EQ(reader.getRouteDistance("a", "c"), 10);
    EXPECT_EQ(reader.getRouteDistance("c", "a"), 10);
    EXPECT_EQ(reader.getRouteStops("a", "c"), 3);
    EXPECT_EQ(reader.cachedWaypoints["a"]["c"], router->FindRoute("a", "c", false));
    EXPECT_EQ(reader.getRouteDistance("c", "c"), 0);
    EXPECT_EQ(reader.getRouteStops("c", "c"), 0) << "a place to itself is no walk";
    EXPECT_EQ(reader.getRouteStops("a", "lonely"), 1) << "an unreachable place is not where the walker stands";
    EXPECT_EQ(reader.getRouteDistance("a", "lonely"), Router::kInfinity);
    EXPECT_EQ(reader.cachedWaypoints["a"]["lonely"], Route{"lonely"});
    EXPECT_EQ(reader.cachedDistances.size(), 3u);
}

TEST_F(RouterTest, CountsWalkersAtWaypoints) {
    std::unique_ptr<Router> router = MakeRouter(kTriangle);
    router->setWaypointOccupied("a", true);
    router->setWaypointOccupied("a", true);
    router->setWaypointOccupied("a", false);
    router->setWaypointOccupied("m", false);
    EXPECT_EQ(router->getWaypointOccupancy("a"), 1);
    EXPECT_EQ(router->getWaypointOccupancy("m"), -1) << "no lower bound";
    EXPECT_EQ(router->getWaypointOccupancy("A"), 0) << "names are case-sensitive";
    EXPECT_EQ(router->getWaypointOccupancy("unknown"), 0);
}

TEST_F(RouterTest, RandomFreeWaypointSkipsOccupiedOnesAndWeighsRepeats) {
    std::unique_ptr<Router> router = MakeRouter(R"(<router>
   <waypoint name="a" offsetX="0" offsetY="0"/>
   <waypoint name="b" offsetX="1" offsetY="0"/>
   <waypoint name="a" offsetX="2" offsetY="0"/>
   <waypoint name="c" offsetX="3" offsetY="0"/>
</router>)");
    router->setWaypointOccupied("c", true);
    router->setWaypointOccupied("b", false); // -1 still counts as free
    int drawnA = 0;
    const int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        std::string name = router->getRandomFreeWaypoint();
        ASSERT_TRUE(name == "a" || name == "b") << name;
        if (name == "a") ++drawnA;
    }
    // "a" is listed twice, so it is drawn about twice as often as "b".
    EXPECT_GT(drawnA, kDraws * 6 / 10);
    EXPECT_LT(drawnA, kDraws * 73 / 100);

    router->setWaypointOccupied("a", true);
    router->setWaypointOccupied("b", true);
    router->setWaypointOccupied("b", true);
    EXPECT_EQ(router->getRandomFreeWaypoint(), "") << "all occupied";
}

TEST_F(RouterTest, OverlongRoutesStopAtAThousandAndOneNames) {
    // A single line of 1100 waypoints: the true route is longer than the
    // walk of predecessors may go.
    std::string text = "<router>\n";
    char line[128];
    for (int i = 0; i < 1100; ++i) {
        std::snprintf(line, sizeof line, "<waypoint name=\"w%04d\" offsetX=\"%d\" offsetY=\"0\"/>\n", i, i);
        text += line;
        if (i > 0) {
            std::snprintf(line, sizeof line, "<path start=\"w%04d\" end=\"w%04d\" weight=\"1\"/>\n", i - 1, i);
            text += line;
        }
    }
    text += "</router>";
    std::unique_ptr<Router> router = MakeRouter(text);
    Route route = router->FindRoute("w0000", "w1099", false);
    ASSERT_EQ(route.size(), 1001u);
    EXPECT_EQ(route.front(), "w1099");
    EXPECT_EQ(route.back(), "w0099");
}

TEST_F(RouterTest, CityRouterIsProcessWideAndResets) {
    EXPECT_EQ(g_router, nullptr);
    g_router = MakeRouter(kTriangle).release();
    EXPECT_EQ(g_router->FindRoute("a", "c", false).size(), 3u);
    ResetRouter();
    EXPECT_EQ(g_router, nullptr);
    ResetRouter();
}

} // namespace
