// NPC chat: the building's gain with the charisma bonus, the friend's
// reduced gain, a new friend's rewards, the mood before a chat, one chat a
// day, and the response by mood.
#include <string>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/RelationshipTestSupport.h"

namespace {

using chartest::EventLog;
using reltest::Template;

class NPCChatTest : public reltest::RelationshipFixture {
protected:
    void SetUp() override {
        RelationshipFixture::SetUp();
        // The gym is liked (chatGood 145), the bank disliked (chatBad 0),
        // the college neutral (chatBase 50).
        Build(Template("npc_a", "Ann", R"(<parameters>
            <parameter type="chatGood" value="145"/>
            <parameter type="chatGym" value="1"/>
            <parameter type="chatBank" value="-1"/>
        </parameters>)"));
        npc = Get("npc_a");
        npc->currentBuildingID = "bldg_college";
    }
    NPC *npc = nullptr;
};

TEST_F(NPCChatTest, ANeutralChatBelowTheFriendThreshold) {
    EXPECT_EQ(npc->GetCharismaChatBonus(), 5);
    EXPECT_EQ(npc->GetChatBonusAtBuilding(), 50);
    npc->UpdateMood();
    EXPECT_EQ(npc->mood, 0) << "55 < 100";
    EXPECT_EQ(npc->Chat(), "chatBase");
    EXPECT_EQ(npc->relationship, 55);
    EXPECT_EQ(Energy(), 985.0f);
    EXPECT_TRUE(npc->chattedToday);
    EXPECT_TRUE(g_player->friends.empty());
    EXPECT_EQ(g_player->score, 0);
}

TEST_F(NPCChatTest, AChatThatMakesAFriend) {
    EventLog log({"EVENT_MADE_NEW_FRIEND"});
    npc->relationship = 60;
    npc->UpdateMood();
    EXPECT_EQ(npc->mood, 3);
    EXPECT_EQ(npc->Chat(), "chatGeneric") << "a friend's answer, not a stranger's";
    EXPECT_EQ(npc->relationship, 115);
    ASSERT_EQ(g_player->friends.size(), 1u);
    EXPECT_EQ(g_player->friends[0], npc);
    EXPECT_EQ(g_player->score, 1000);
    EXPECT_TRUE(screens->TipTriggered("FIRST_FRIEND"));
    ASSERT_EQ(log.Count("EVENT_MADE_NEW_FRIEND"), 1u);
    auto *made = log.Last<EEventCharacterDetails>("EVENT_MADE_NEW_FRIEND");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->character, g_player);
    EXPECT_EQ(made->detail, "");
    EXPECT_EQ(made->amount, 0);
}

TEST_F(NPCChatTest, AtALikedBuildingTheComingFriendshipIsMoodTwo) {
    npc->currentBuildingID = "bldg_gym";
    npc->UpdateMood();
    EXPECT_EQ(npc->mood, 2);
    EXPECT_EQ(npc->Chat(), "chatGood");
    EXPECT_EQ(npc->relationship, 150);
}

TEST_F(NPCChatTest, AFriendGainsSevenTenthsTruncatedInDoublePrecision) {
    npc->relationship = 100;
    g_player->UpdateFriends();
    ASSERT_TRUE(g_player->IsFriend(npc));
    npc->currentBuildingID = "bldg_gym"; // 5 + 145 = 150
    npc->mood = 0;
    EXPECT_EQ(npc->Chat(), "chatGeneric");
    EXPECT_EQ(npc->relationship, 204) << "150 x 0.7f gives 104, not 105";
    EXPECT_EQ(g_player->score, 0) << "no new friend";
}

TEST_F(NPCChatTest, ASecondChatTheSameDayChangesNothing) {
    npc->UpdateMood();
    npc->Chat();
    npc->UpdateMood();
    EXPECT_EQ(npc->mood, 0);
    EXPECT_EQ(npc->Chat(), "chatBase");
    EXPECT_EQ(npc->relationship, 55);
    EXPECT_EQ(Energy(), 985.0f);
    EXPECT_TRUE(npc->chattedToday);
}

TEST_F(NPCChatTest, WithoutAChatParameterTheMoodIsFourAndTheAnswerEmpty) {
    npc->currentBuildingID = "bldg_apartment";
    EXPECT_EQ(npc->GetChatBonusAtBuilding(), 0);
    npc->UpdateMood();
    EXPECT_EQ(npc->mood, 4);
    EXPECT_EQ(npc->Chat(), "");
    EXPECT_TRUE(npc->chattedToday);
    EXPECT_EQ(npc->relationship, 0);
    EXPECT_EQ(Energy(), 1000.0f);
}

TEST_F(NPCChatTest, MoodsAtADislikedBuilding) {
    npc->currentBuildingID = "bldg_bank";
    npc->UpdateMood();
    EXPECT_EQ(npc->mood, 4);
    npc->relationship = 95; // 95 + 5 + 0 reaches "canPhone"
    npc->UpdateMood();
    EXPECT_EQ(npc->mood, 3) << "the friendship replaces the dislike";
    npc->chattedToday = true;
    npc->UpdateMood();
    EXPECT_EQ(npc->mood, 0) << "after a chat only a dislike shows";

    npc->relationship = 100;
    g_player->UpdateFriends();
    npc->UpdateMood();
    EXPECT_EQ(npc->mood, 4);
    npc->chattedToday = false;
    EXPECT_EQ(npc->Chat(), "chatBad");
    EXPECT_EQ(npc->relationship, 103) << "a friend gains 5 x 0.7 there";
}

TEST_F(NPCChatTest, AFriendAtALikedBuildingIsSometimesGlad) {
    npc->relationship = 100;
    g_player->UpdateFriends();
    npc->currentBuildingID = "bldg_gym";
    int glad = 0;
    for (int i = 0; i < 400; ++i) {
        npc->UpdateMood();
        ASSERT_TRUE(npc->mood == 0 || npc->mood == 1);
        glad += npc->mood;
    }
    EXPECT_GT(glad, 60);
    EXPECT_LT(glad, 140);
    while (npc->mood != 1)
        npc->UpdateMood();
    EXPECT_EQ(npc->Chat(), "chatGood");
}

TEST_F(NPCChatTest, AResponseTypeWithoutResponsesGivesTheEmptyText) {
    npc->responses.erase("chatBase");
    npc->UpdateMood();
    EXPECT_EQ(npc->Chat(), "");
    EXPECT_EQ(npc->relationship, 55) << "the chat itself still happens";
}

} // namespace
