// The relationship tests' city: the player and NPCs built from templates
// whose every response is the name of its type, so a test reads the
// response type off the answer, and a few activity records.
#pragma once

#include <string>

#include "game/sim/characters/UnlockedHeads.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace reltest {

using citytest::Record;

// Activity columns: happiness is the second integer, the factor the second
// extra column.
const std::string kTable = citytest::kJobNone + Record("activity", "ACTIVITY_GOOD", {0, 10}, "0\t1.5") +
                           Record("activity", "ACTIVITY_SPORTS", {0, 10}, "0\t1.5") +
                           Record("activity", "ACTIVITY_FLAT", {0, 0}, "0\t1.5") +
                           Record("activity", "ACTIVITY_POLITICS", {0, 10}, "0\t1.5") +
                           Record("item", "ITEM_SMALL_RING", {}) + Record("item", "ITEM_MEDIUM_RING", {}) +
                           Record("item", "ITEM_LARGE_RING", {}) + Record("mshirt", "MSHIRT_WEDDING", {}) +
                           Record("mpants", "MPANTS_WEDDING", {}) + Record("mshoes", "MSHOES_WEDDING", {}) +
                           Record("building", "BLDG_APARTMENT", {}, "0\t0\t\ta") +
                           Record("building", "BLDG_GYM", {}, "0\t0\t\tb");

// The home "a" and the gym "b", 300 apart.
const char *const kRouter = R"(<router>
   <waypoint name="a" offsetX="0" offsetY="0"/>
   <waypoint name="b" offsetX="300" offsetY="0"/>
   <path start="a" end="b" weight="1"/>
</router>)";

inline std::string Responses() {
    std::string text = "<responses>";
    for (const char *type : {"chatBase", "chatGood", "chatBad", "chatGeneric", "goodDate", "okDate",
                             "badDate", "bestDate", "worstDate"})
        text += std::string("<response type=\"") + type + "\">" + type + "</response>";
    return text + "</responses>";
}

// One template with the usual responses; `inner` adds parameters or
// activities.
inline std::string Template(const std::string &npcID, const std::string &npcName,
                            const std::string &inner = "") {
    return "<npc id=\"" + npcID + "\" name=\"" + npcName +
           "\"><appearances><appearance type=\"head\" id=\"HEAD_" + npcID + "\"/></appearances>" +
           Responses() + inner + "</npc>";
}

class RelationshipFixture : public citytest::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        UnlockedHeads::Reset();
    }
    void TearDown() override {
        UnlockedHeads::Reset();
        CityFixture::TearDown();
    }
    // A city of the templates; the player has charisma 100 (chat bonus 5,
    // date bonus 3) and energy 1000.
    void Build(const std::string &templates) {
        BuildCity(nullptr, kTable, std::string("<data>") + kRouter + "<npcs>" + templates + "</npcs></data>");
        ASSERT_NE(g_player, nullptr);
        g_player->SetTrait("charisma", 100.0f);
        g_player->SetTrait("energymax", 1000.0f);
        g_player->SetTrait("energy", 1000.0f);
    }
    static NPC *Get(const std::string &npcID) {
        NPC *npc = NPC::FindByID(npcID);
        EXPECT_NE(npc, nullptr) << npcID;
        return npc;
    }
    static float Energy() { return g_player->GetTrait("energy"); }
};

} // namespace reltest
