// NPC relationships and dates: the clamped change with its friend update
// and head unlock, the thresholds, the status, the suggested activity and
// the outcome of an activity done together.
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/RelationshipTestSupport.h"

namespace {

using chartest::EventLog;
using reltest::Template;

class NPCRelationshipTest : public reltest::RelationshipFixture {};

TEST_F(NPCRelationshipTest, ChangesStayWithinTheLimitsAndMakeFriends) {
    Build(Template("npc_a", "Ann"));
    NPC *npc = Get("npc_a");
    npc->AdjustRelationship(99);
    EXPECT_TRUE(g_player->friends.empty());
    npc->AdjustRelationship(1);
    ASSERT_EQ(g_player->friends.size(), 1u) << "at exactly \"canPhone\"";
    EXPECT_EQ(g_player->friends[0], npc);

    struct Case {
        int32_t start, change, expected;
    };
    for (const Case &c : std::vector<Case>{{1990, 50, 2000}, {10, -30, 0}, {-40, 10, 0}, {500, -20, 480}}) {
        npc->relationship = c.start;
        npc->AdjustRelationship(c.change);
        EXPECT_EQ(npc->relationship, c.expected) << c.start << " + " << c.change;
    }
    EXPECT_EQ(g_player->friends.size(), 1u) << "at 0 it stays a friend";
}

TEST_F(NPCRelationshipTest, TheHeadUnlocksFromItsThresholdAndAtOnceWithoutOne) {
    Build(Template("npc_a", "Ann") +
          Template("npc_b", "Bea", R"(<parameters><parameter type="headUnlock" value="300"/></parameters>)"));
    Get("npc_a")->AdjustRelationship(-10);
    EXPECT_TRUE(UnlockedHeads::IsUnlocked("HEAD_npc_a")) << "even a lowering change unlocks it";

    NPC *b = Get("npc_b");
    b->AdjustRelationship(299);
    EXPECT_FALSE(UnlockedHeads::IsUnlocked("HEAD_npc_b"));
    b->AdjustRelationship(1);
    EXPECT_TRUE(UnlockedHeads::IsUnlocked("HEAD_npc_b"));
}

TEST_F(NPCRelationshipTest, ThresholdsCompareAtOrAbove) {
    Build(Template("npc_a", "Ann",
                   R"(<parameters><parameter type="marriageRingThreshhold" value="1"/></parameters>)") +
          Template("npc_b", "Bea", R"(<parameters><parameter type="canParent6" value="900"/></parameters>)"));
    NPC *a = Get("npc_a");
    a->relationship = 200;
    EXPECT_TRUE(a->CanDate());
    a->relationship = 199;
    EXPECT_FALSE(a->CanDate());
    EXPECT_TRUE(a->CanPhone());
    EXPECT_FALSE(a->CanMarry());

    a->relationship = 600;
    EXPECT_TRUE(a->CanParent(2)) << "two children: \"canParent3\", 600";
    EXPECT_FALSE(a->CanParent(3));
    a->relationship = 599;
    EXPECT_FALSE(a->CanParent(2));
    EXPECT_TRUE(a->CanParent(5)) << "no sixth threshold: reads 0";

    EXPECT_FALSE(a->AcceptsRing(0));
    EXPECT_TRUE(a->AcceptsRing(1));
    NPC *b = Get("npc_b");
    EXPECT_TRUE(b->AcceptsRing(0)) << "without a threshold every ring";
    b->relationship = 899;
    EXPECT_FALSE(b->CanParent(5));
}

TEST_F(NPCRelationshipTest, StatusFollowsPartnerMarriageFriendshipAndThresholds) {
    Build(Template("npc_a", "Ann"));
    NPC *npc = Get("npc_a");
    EXPECT_EQ(npc->GetRelationshipStatus(), "RELATIONSHIP_STATUS_NOT_FRIENDS");

    struct Case {
        bool partner, married;
        int32_t relationship;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {true, true, 499, "RELATIONSHIP_STATUS_MARRIED"},
        {true, true, 500, "RELATIONSHIP_STATUS_MARRIED_HAPPY"},
        {true, false, 399, "RELATIONSHIP_STATUS_DATING"},
        {true, false, 400, "RELATIONSHIP_STATUS_DATING_HAPPY"},
        {false, false, 400, "RELATIONSHIP_STATUS_FRIENDS_SUPER_HAPPY"},
        {false, false, 200, "RELATIONSHIP_STATUS_FRIENDS_HAPPY"},
        {false, false, 2, "RELATIONSHIP_STATUS_FRIENDS"},
        {false, false, 1, "RELATIONSHIP_STATUS_ACQUAINTANCES"},
    };
    g_player->AddFriend(npc);
    for (const Case &c : cases) {
        g_player->partner = c.partner ? npc : nullptr;
        g_player->married = c.married;
        npc->relationship = c.relationship;
        EXPECT_EQ(npc->GetRelationshipStatus(), c.expected) << c.relationship;
    }
}

TEST_F(NPCRelationshipTest, GoingToAnActivityPlacesEverybodyThenWalks) {
    Build(Template("npc_a", "Ann") + Template("npc_b", "Bea"));
    NPC *a = Get("npc_a");
    NPC *b = Get("npc_b");
    b->PlaceAt("BLDG_GYM");
    a->GoToActivity("BLDG_GYM");
    EXPECT_EQ(b->GetCurrentBuildingID(), "bldg_apartment");
    EXPECT_EQ(a->GetCurrentBuildingID(), "bldg_apartment") << "placed first, then on its way";
    EXPECT_EQ(a->GetDestinationBuildingID(), "b");
    EXPECT_FALSE(a->IsAtDestination());
}

// [SECTION] Activities

class NPCActivityTest : public reltest::RelationshipFixture {
protected:
    void SetUp() override {
        RelationshipFixture::SetUp();
        Build(Template("npc_a", "Ann", R"(<activities>
            <activity id="ACTIVITY_GOOD" bonus="2.0"/>
            <activity id="ACTIVITY_POLITICS" bonus="2.0"/>
            <activity id="ACTIVITY_SPORTS" bonus="2.0" bestDay="true"/>
            <activity id="ACTIVITY_FLAT" bonus="2.0" bestDay="true"/>
        </activities>)"));
        npc = Get("npc_a");
    }
    NPC *npc = nullptr;
};

TEST_F(NPCActivityTest, QualityBonusesAndEnergy) {
    struct Case {
        const char *activity;
        float bonus; // < 0: not listed
        int32_t gain;
        float energy;
        const char *response;
    };
    const std::vector<Case> cases = {
        {"ACTIVITY_GOOD", 2.0f, 30 + 3, -15.0f, "goodDate"},
        {"ACTIVITY_GOOD", 1.0f, 15, -15.0f, "okDate"},
        {"ACTIVITY_GOOD", -1.0f, 0, -15.0f, "badDate"},
        {"ACTIVITY_POLITICS", 2.0f, 33, 0.0f, "goodDate"},
    };
    EventLog log({"EVENT_FRIEND_CAN_BE_DATED", "EVENT_FRIEND_CAN_BE_MARRIED"});
    for (const Case &c : cases) {
        npc->relationship = 150;
        npc->activityToday = false;
        if (c.bonus < 0)
            npc->activityBonus.erase(c.activity);
        else
            npc->activityBonus[c.activity] = c.bonus;
        const float energy = Energy();
        EXPECT_EQ(npc->ApplyActivity(c.activity, 0), c.response) << c.activity << " " << c.bonus;
        EXPECT_EQ(npc->relationship, 150 + c.gain) << c.activity << " " << c.bonus;
        EXPECT_EQ(Energy() - energy, c.energy) << c.activity;
        EXPECT_TRUE(npc->activityToday);
    }
    EXPECT_EQ(log.Count("EVENT_FRIEND_CAN_BE_DATED"), 0u);
    npc->relationship = 380;
    npc->ApplyActivity("ACTIVITY_POLITICS", 0);
    EXPECT_EQ(log.Count("EVENT_FRIEND_CAN_BE_DATED"), 1u);
    EXPECT_EQ(log.Count("EVENT_FRIEND_CAN_BE_MARRIED"), 1u);
}

TEST_F(NPCActivityTest, TheExtraAmountJoinsTheHappinessBeforeTheFactor) {
    // (10 + 4) x 1.5 = 21, x 2 = 42, + 3.
    npc->ApplyActivity("ACTIVITY_GOOD", 4);
    EXPECT_EQ(npc->relationship, 45);
}

TEST_F(NPCActivityTest, ABestDateCountsOnceAndOnlyWithAPositiveBase) {
    EXPECT_EQ(npc->ApplyActivity("ACTIVITY_SPORTS", 0), "bestDate");
    EXPECT_EQ(npc->relationship, 133);
    EXPECT_TRUE(npc->bestDate["ACTIVITY_SPORTS"]);
    EXPECT_EQ(npc->ApplyActivity("ACTIVITY_SPORTS", 0), "goodDate");
    EXPECT_EQ(npc->relationship, 166);

    EXPECT_EQ(npc->ApplyActivity("ACTIVITY_FLAT", 0), "badDate") << "base 0 is no best date";
    EXPECT_FALSE(npc->bestDate["ACTIVITY_FLAT"]);
    EXPECT_EQ(npc->relationship, 166);
}

TEST_F(NPCActivityTest, AWorstDateCountsOnceWhateverItsBase) {
    npc->worstDate["ACTIVITY_GOOD"] = false;
    npc->relationship = 300;
    EXPECT_EQ(npc->ApplyActivity("ACTIVITY_GOOD", 0), "worstDate");
    EXPECT_EQ(npc->relationship, 300 + 33 - 100);
    EXPECT_EQ(npc->ApplyActivity("ACTIVITY_GOOD", 0), "goodDate");
    EXPECT_EQ(npc->relationship, 266);

    npc->worstDate["ACTIVITY_FLAT"] = false;
    npc->bestDate.erase("ACTIVITY_FLAT");
    EXPECT_EQ(npc->ApplyActivity("ACTIVITY_FLAT", 0), "worstDate");
    EXPECT_EQ(npc->relationship, 166);
}

TEST_F(NPCActivityTest, AMissingRecordOrResponseTypeGivesTheEmptyText) {
    EXPECT_EQ(npc->ApplyActivity("ACTIVITY_NOWHERE", 0), "");
    EXPECT_EQ(npc->relationship, 0);
    EXPECT_EQ(Energy(), 1000.0f);
    npc->responses.erase("goodDate");
    EXPECT_EQ(npc->ApplyActivity("ACTIVITY_GOOD", 0), "");
    EXPECT_EQ(npc->relationship, 33);
}

TEST_F(NPCActivityTest, TheSuggestedActivityIsALikedPlainOneKeptUntilCleared) {
    // Liked: GOOD and POLITICS; SPORTS and FLAT are best dates.
    npc->worstDate["ACTIVITY_POLITICS"] = false;
    for (int round = 0; round < 20; ++round) {
        npc->suggestedActivity = nullptr;
        Datum *picked = npc->PickDateActivity();
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->id, "ACTIVITY_GOOD");
        EXPECT_EQ(npc->PickDateActivity(), picked);
    }
    npc->activityBonus["ACTIVITY_GOOD"] = 1.0f;
    npc->suggestedActivity = nullptr;
    EXPECT_EQ(npc->PickDateActivity(), nullptr) << "no candidate: none, not an endless draw";
    EXPECT_EQ(npc->suggestedActivity, nullptr);
}

} // namespace
