// The player's map and activity tests: a small city with a home, a gym, a
// diner and the city hall on a line of waypoints named after the buildings,
// two activities, two jobs, the rent and the stadium games, and one NPC
// that likes the gym and relaxing.
#pragma once

#include <string>

#include "game/framework/EEvents.h"
#include "game/framework/XMLData.h"
#include "tests/game/sim/characters/RelationshipTestSupport.h"

namespace playertest {

using citytest::Record;

// The diner (-200, 0), the home (0, 0), the gym (300, 0), the city hall
// (0, 400).
const char *const kRouter = R"(<router>
   <waypoint name="bldg_diner" offsetX="-200" offsetY="0"/>
   <waypoint name="bldg_apartment" offsetX="0" offsetY="0"/>
   <waypoint name="bldg_gym" offsetX="300" offsetY="0"/>
   <waypoint name="bldg_cityhall" offsetX="0" offsetY="400"/>
   <path start="bldg_diner" end="bldg_apartment" weight="1"/>
   <path start="bldg_apartment" end="bldg_gym" weight="1"/>
   <path start="bldg_apartment" end="bldg_cityhall" weight="1"/>
   <cache><route start="bldg_apartment"><entry end="bldg_gym" distance="100" waypoints="2"/></route></cache>
</router>)";

// Activities: happiness 10, factor 1.5; the gym's at the gym.
const std::string kTable =
    citytest::kJobNone + Record("building", "BLDG_APARTMENT", {}) + Record("building", "BLDG_GYM", {}) +
    Record("building", "BLDG_DINER", {}) + Record("building", "BLDG_CITYHALL", {}) +
    Record("activity", "ACTIVITY_GYM", {0, 10}, "0\t1.5\t\tBLDG_GYM") +
    Record("activity", "ACTIVITY_RELAX", {0, 10}, "0\t1.5") + Record("job", "JOB_PAGE", {15}, "bldg_gym") +
    Record("job", "JOB_CLERK", {16}, "bldg_diner") + Record("item", "LIVE_RENT_APARTMENT", {-20}) +
    Record("game", "GAME_WON", {-20, 40}) + Record("game", "GAME_LOST", {-20, -10}) +
    Record("vehicle", "CAR_SLOW", {}, "0.5\t3");

// Both activities liked at 2.0: a visit score of 0 gives a gain of 15 x 2
// plus the charisma bonus 3.
const char *const kLikes = R"(<activities><activity id="ACTIVITY_GYM" bonus="2.0"/>
   <activity id="ACTIVITY_RELAX" bonus="2.0"/></activities>)";

class PlayerWorldFixture : public citytest::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        BuildCity(nullptr, kTable,
                  std::string("<data>") + kRouter + "<npcs>" + reltest::Template("npc_a", "Ann", kLikes) +
                      "</npcs></data>");
        ASSERT_NE(g_player, nullptr);
        player = g_player;
        ann = NPC::FindByID("npc_a");
        ASSERT_NE(ann, nullptr);
        ann->home = "bldg_diner";
        player->SetTrait("charisma", 100.0f);
        player->SetTrait("energymax", 1000.0f);
        player->SetTrait("energy", 1000.0f);
        player->home = "bldg_apartment";
        player->PlaceAt("BLDG_APARTMENT");
    }
    // Runs the player's update until the test holds, at most `limit` frames;
    // the number of frames run.
    template <class Test> int RunUntil(Test test, int limit = 500) {
        int frames = 0;
        while (!test() && frames < limit) {
            player->Update();
            ++frames;
        }
        return frames;
    }

    Player *player = nullptr;
    NPC *ann = nullptr;
};

} // namespace playertest
