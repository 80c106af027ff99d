// The player's friends, callers, dating and marriage.
#include <set>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/RelationshipTestSupport.h"

namespace {

using chartest::EventLog;
using reltest::Template;

const char *kSports =
    R"(<activities><activity id="ACTIVITY_SPORTS" bonus="2.0" bestDay="true"/></activities>)";

class PlayerFriendsTest : public reltest::RelationshipFixture {
protected:
    // Four NPCs; b and d count sports as a best date, c needs 150 to be
    // phoned and 300 to be dated, d accepts only the large ring.
    void SetUp() override {
        RelationshipFixture::SetUp();
        Build(
            Template("npc_a", "Ann") + Template("npc_b", "Bea", kSports) +
            Template("npc_c", "Cid", R"(<parameters><parameter type="canPhone" value="150"/>
                  <parameter type="canDate" value="300"/></parameters>)") +
            Template("npc_d", "Dot",
                     std::string(kSports) +
                         R"(<parameters><parameter type="marriageRingThreshhold" value="2"/></parameters>)"));
        a = Get("npc_a");
        b = Get("npc_b");
        c = Get("npc_c");
        d = Get("npc_d");
    }
    // Sets the relationships, then lets the player take up friends.
    void Befriend(std::initializer_list<std::pair<NPC *, int32_t>> values) {
        for (const auto &[npc, value] : values)
            npc->relationship = value;
        g_player->UpdateFriends();
    }
    std::vector<int32_t> HistoryTypes() const {
        std::vector<int32_t> types;
        for (const HistoryEntry &entry : g_player->history)
            types.push_back(entry.type);
        return types;
    }
    void Own(const char *ring) { g_player->AddItemCopy(ring, true, RGB4()); }

    NPC *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

// [SECTION] Friends

TEST_F(PlayerFriendsTest, PhoneableNPCsBecomeFriendsInKeyOrderAndStay) {
    Befriend({{d, 100}, {c, 149}, {a, 100}});
    EXPECT_EQ(g_player->friends, (std::vector<NPC *>{a, d}));
    ASSERT_EQ(g_player->history.size(), 2u);
    EXPECT_EQ(g_player->history[0].type, 12);
    EXPECT_EQ(g_player->history[0].stringID, "HISTORY_FRIEND_ADDED");
    EXPECT_EQ(g_player->history[0].values.at(0), "Ann");

    Befriend({{a, 0}, {c, 150}});
    EXPECT_EQ(g_player->friends, (std::vector<NPC *>{a, d, c}));
    g_player->AddFriend(c);
    EXPECT_EQ(g_player->friends.size(), 3u);
    EXPECT_EQ(g_player->CountPhoneableFriends(), 2);
}

TEST_F(PlayerFriendsTest, FindingByExactName) {
    Befriend({{a, 100}});
    g_player->partner = c;
    EXPECT_EQ(g_player->FindFriendByName("Ann"), a);
    EXPECT_EQ(g_player->FindFriendByName("Cid"), c) << "the partner, not a friend";
    EXPECT_EQ(g_player->FindFriendByName("ann"), nullptr);
    EXPECT_EQ(g_player->FindFriendByName("Bea"), nullptr) << "not met";
    EXPECT_EQ(g_player->FindNPCByName("Bea"), b);
    EXPECT_EQ(g_player->FindNPCByName("BEA"), nullptr);
}

// [SECTION] Callers

TEST_F(PlayerFriendsTest, BestFriendKeepsTheEarlierOnATieAndSkipsTheSpouse) {
    EXPECT_EQ(g_player->GetBestFriend(), nullptr);
    Befriend({{a, 300}, {b, 300}, {d, 200}});
    EXPECT_EQ(g_player->GetBestFriend(), a);
    d->relationship = 500;
    g_player->partner = d;
    EXPECT_EQ(g_player->GetBestFriend(), d) << "dating is no marriage";
    g_player->married = true;
    EXPECT_EQ(g_player->GetBestFriend(), a);
    EXPECT_EQ(g_player->CountPhoneableFriends(), 3) << "the spouse counts";
}

TEST_F(PlayerFriendsTest, AFriendAtZeroIsNeverTheBestFriend) {
    a->parameters["canPhone"] = 0;
    g_player->AddFriend(a);
    EXPECT_TRUE(a->CanPhone());
    EXPECT_EQ(g_player->GetBestFriend(), nullptr);
}

TEST_F(PlayerFriendsTest, SportsFriendIsTheFirstPhoneableNonSpouseWithSports) {
    Befriend({{a, 300}, {b, 100}, {d, 100}});
    EXPECT_EQ(g_player->PickSportsFriend(), b);
    g_player->partner = b;
    g_player->married = true;
    EXPECT_EQ(g_player->PickSportsFriend(), d);
    d->relationship = 99;
    EXPECT_EQ(g_player->PickSportsFriend(), nullptr);
}

TEST_F(PlayerFriendsTest, RandomPhoneFriendNeverTheSpouseNorPastTheCandidates) {
    EXPECT_EQ(g_player->PickRandomPhoneFriend(), nullptr);
    Befriend({{a, 100}, {b, 100}, {d, 100}});
    g_player->partner = d;
    g_player->married = true;
    std::set<NPC *> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(g_player->PickRandomPhoneFriend());
    EXPECT_EQ(seen, (std::set<NPC *>{a, b}));

    a->relationship = 0;
    b->relationship = 0;
    EXPECT_EQ(g_player->CountPhoneableFriends(), 1);
    EXPECT_EQ(g_player->PickRandomPhoneFriend(), nullptr) << "only the spouse may be phoned";
}

TEST_F(PlayerFriendsTest, CallersByAlertType) {
    Befriend({{a, 300}, {b, 100}});
    g_player->partner = c; // not phoneable
    EXPECT_EQ(g_player->PickCallerForAlert(215), c);
    EXPECT_EQ(g_player->PickCallerForAlert(202), b);
    EXPECT_EQ(g_player->PickCallerForAlert(203), b);
    for (int type : {208, 209, 213})
        EXPECT_EQ(g_player->PickCallerForAlert(type), a) << type;

    std::set<NPC *> seen;
    for (int i = 0; i < 200; ++i) {
        NPC *caller = g_player->PickCallerForAlert(214);
        EXPECT_NE(caller, c);
        seen.insert(caller);
    }
    EXPECT_EQ(seen, (std::set<NPC *>{a, b}));

    int best = 0;
    for (int i = 0; i < 400; ++i)
        best += g_player->PickCallerForAlert(212) == a ? 1 : 0;
    // Half the time the best friend, otherwise a draw among two.
    EXPECT_GT(best, 240);
    EXPECT_LT(best, 360);

    g_player->partner = nullptr;
    EXPECT_EQ(g_player->PickCallerForAlert(215), nullptr);
}

// [SECTION] Dating and marriage

TEST_F(PlayerFriendsTest, RingLevelIsTheBestRingOwned) {
    EXPECT_EQ(g_player->GetRingLevel(), -1);
    Own("ITEM_SMALL_RING");
    EXPECT_EQ(g_player->GetRingLevel(), 0);
    Own("ITEM_LARGE_RING");
    EXPECT_EQ(g_player->GetRingLevel(), 2);
    Own("ITEM_MEDIUM_RING");
    EXPECT_EQ(g_player->GetRingLevel(), 2);
}

TEST_F(PlayerFriendsTest, DatingBreakingUpAndDatingAnother) {
    EventLog log({"EVENT_DATE"});
    Befriend({{a, 250}, {b, 250}, {c, 250}});
    g_player->daysSinceDating = 7;
    g_player->Date(a);
    EXPECT_EQ(g_player->partner, a);
    EXPECT_EQ(g_player->daysSinceDating, 0);
    EXPECT_EQ(log.Count("EVENT_DATE"), 1u);
    g_player->Date(a);
    EXPECT_EQ(log.Count("EVENT_DATE"), 1u) << "the partner already";

    g_player->married = true;
    a->SetTrait("happiness", 600.0f);
    g_player->history.clear();
    g_player->Date(c); // 250 is below c's "canDate" of 300
    EXPECT_EQ(g_player->partner, nullptr);
    EXPECT_FALSE(g_player->married);
    EXPECT_EQ(a->relationship, 0);
    EXPECT_EQ(a->GetTrait("happiness"), 0.0f);
    EXPECT_TRUE(g_player->IsFriend(a)) << "a former partner stays a friend";
    EXPECT_EQ(HistoryTypes(), (std::vector<int32_t>{14}));
    EXPECT_EQ(g_player->history[0].values.at(0), "Ann");

    g_player->Date(b);
    EXPECT_EQ(g_player->partner, b);
    EXPECT_EQ(HistoryTypes(), (std::vector<int32_t>{14, 13}));
    g_player->BreakUp();
    g_player->BreakUp();
    EXPECT_EQ(HistoryTypes(), (std::vector<int32_t>{14, 13, 14}));
    EXPECT_EQ(g_player->partner, nullptr);
}

TEST_F(PlayerFriendsTest, MarriageRefusals) {
    EventLog log({"EVENT_POPUP", "EVENT_PHONE_ADDED", "EVENT_MARRIED"});
    EXPECT_EQ(g_player->Marry(), -1) << "no partner";
    EXPECT_EQ(log.events.size(), 0u);

    Befriend({{a, 250}});
    g_player->Date(a);
    g_player->daysSinceDating = 2;
    EXPECT_EQ(g_player->Marry(), 0);
    ASSERT_NE(log.Last<EEventPopup>("EVENT_POPUP"), nullptr);
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetTitle(), "TOO_SOON_FOR_MARRIAGE_TITLE");
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetBody(), "TOO_SOON_FOR_MARRIAGE_BODY");
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetPopupId(), "STANDARD");

    g_player->daysSinceDating = 3;
    EXPECT_EQ(g_player->Marry(), 0);
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetTitle(), "NO_RING_TITLE");

    Own("ITEM_SMALL_RING");
    log.Clear();
    EXPECT_EQ(g_player->Marry(), -1) << "below \"canMarry\"";
    ASSERT_EQ(log.events.size(), 1u) << "the refusal says why";
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetTitle(), "NOT_CLOSE_ENOUGH_TITLE");
    EXPECT_FALSE(g_player->married);

    Befriend({{d, 400}});
    g_player->Date(d);
    g_player->daysSinceDating = 3;
    EXPECT_EQ(g_player->Marry(), 0);
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetTitle(), "CRAPPY_RING_TITLE");
    EXPECT_FALSE(g_player->married);
    EXPECT_EQ(log.Count("EVENT_MARRIED"), 0u);
}

TEST_F(PlayerFriendsTest, MarryingOnTheThirdMorningWithTheLargeRing) {
    EventLog log({"EVENT_PHONE_ADDED", "EVENT_TROPHY_SET", "EVENT_MARRIED"});
    Befriend({{d, 400}});
    g_player->Date(d);
    g_player->daysSinceDating = 3;
    g_player->daysSinceMarriage = 9;
    Own("ITEM_SMALL_RING");
    Own("ITEM_LARGE_RING");
    g_player->history.clear();
    EXPECT_EQ(g_player->Marry(), 1);
    EXPECT_TRUE(g_player->married);
    EXPECT_EQ(g_player->score, 29700);
    EXPECT_EQ(g_player->daysSinceMarriage, 0);
    EXPECT_EQ(g_player->happinessBonus, 3);
    EXPECT_EQ(HistoryTypes(), (std::vector<int32_t>{15}));
    auto *alert = log.Last<EEventAlert>("EVENT_PHONE_ADDED");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alert, AlertRecord(213, "", "Dot", ""));
    EXPECT_EQ(log.Count("EVENT_TROPHY_SET"), 0u);
    EXPECT_EQ(d->GetRelationshipStatus(), "RELATIONSHIP_STATUS_MARRIED");
    // The goals that ask for a wedding hear of it.
    EXPECT_EQ(log.Count("EVENT_MARRIED"), 1u);
}

TEST_F(PlayerFriendsTest, AWeddingInFullWeddingClothes) {
    EventLog log({"EVENT_TROPHY_SET"});
    Befriend({{a, 400}});
    g_player->Date(a);
    g_player->daysSinceDating = 3;
    Own("ITEM_SMALL_RING");
    g_player->SetShirt(Item("MSHIRT_WEDDING", RGB4()));
    g_player->SetPants(Item("MPANTS_WEDDING", RGB4()));
    g_player->SetShoes(Item("MSHOES_WEDDING", RGB4()));
    EXPECT_EQ(g_player->Marry(), 1);
    EXPECT_EQ(g_player->score, 9900);
    EXPECT_EQ(g_player->happinessBonus, 5);
    auto *trophy = log.Last<EEventTrophy>("EVENT_TROPHY_SET");
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(trophy->GetString(), "TROPHY_TO_THE_CHAPEL");
    EXPECT_EQ(trophy->GetInt(), 1);
}

} // namespace
