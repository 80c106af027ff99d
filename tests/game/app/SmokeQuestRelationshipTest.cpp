// The relationship quest played on the staged data, headless, in the wide
// layout: friends made by chatting in the buildings, an outing that shows a
// friend ready to be dated, the date, the wedding, three married nights, a
// child asked for from the friends screen and, after the quest, the child
// played with at the daycare (the walks' shared part is in SmokeQuests.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/milestones/ViewFriends.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/SmokeQuests.h"

namespace {

using smoke::QuestWalkLog;

class SmokeQuestRelationshipTest : public smoke::SmokeQuests {
protected:
    static constexpr int32_t kRestFrames = 450;

    static NPC *Person(const char *id) {
        NPC *person = NPC::FindByID(id);
        EXPECT_NE(person, nullptr) << id;
        return person;
    }

    // The figure of the person in the building screen on top, if shown.
    static GuiNPC *FigureOf(KUIElement *root, const NPC *person) {
        if (!root || !root->visible) return nullptr;
        if (auto *figure = dynamic_cast<GuiNPC *>(root); figure && figure->GetPerson() == person) return figure;
        for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (GuiNPC *found = FigureOf(child, person)) return found;
        return nullptr;
    }

    // Into the building, a click on the person standing there, the chat
    // button and the close button; then out to the map.
    ::testing::AssertionResult ChatWith(const std::string &building, NPC *person) {
        if (auto inside = GoInto(building, visits); !inside) return inside;
        AcceptPopups();
        auto *screen = dynamic_cast<ViewBuilding *>(TopView());
        if (!screen) return ::testing::AssertionFailure() << "no building screen: " << Describe();
        GuiNPC *figure = nullptr;
        StepUntil([&] { return (figure = FigureOf(screen->scenesContainer, person)) != nullptr; }, kScreenFrames);
        if (!figure)
            return ::testing::AssertionFailure() << person->GetID() << " is not in " << building << " at energy "
                                                 << g_player->GetTrait("energy");
        StepUntil([figure] { return !figure->isAnimating(); }, kRestFrames);
        if (auto clicked = Click(figure); !clicked) return clicked;
        if (!StepUntilTop("ViewChat", kScreenFrames))
            return ::testing::AssertionFailure() << "the click on " << person->GetID() << " opened " << Describe();
        Step(10);
        if (auto clicked = ClickShown("BTN_CHAT"); !clicked) return clicked;
        Step(10);
        if (auto closed = ClickNamed("BTN_CLOSE"); !closed) return closed;
        if (!StepUntil([] { return Top() != "ViewChat"; }, kScreenFrames))
            return ::testing::AssertionFailure() << "the chat stayed open";
        // A victory the new friend brought is answered first.
        for (int32_t answers = 0; answers < 10 && TopView() != screen && AnswerOne(visits); ++answers) Step(10);
        if (TopView() == screen)
            if (auto left = LeaveToMap(visits); !left) return left;
        return ToTheMap();
    }

    // Home, the sleep button, and through the night and the morning back to
    // the map.
    ::testing::AssertionResult SleepANight() {
        const int32_t day = g_currentDay;
        if (auto home = GoInto(g_player->GetHome(), visits); !home) return home;
        AcceptPopups();
        if (auto clicked = ClickShown("BTN_SLEEP"); !clicked) return clicked;
        if (auto back = ToTheMap(); !back) return back;
        if (g_currentDay != day + 1)
            return ::testing::AssertionFailure() << "the night went from day " << day << " to " << g_currentDay;
        return ::testing::AssertionSuccess();
    }

    // The menu bar's friends button, then the person's card selected.
    ::testing::AssertionResult FriendsWith(NPC *person) {
        if (auto clicked = ClickShown("BTN_FRIENDS"); !clicked) return clicked;
        if (!StepUntilTop("ViewFriends", kScreenFrames))
            return ::testing::AssertionFailure() << "the friends button opened " << Describe();
        Step(10);
        auto *friends = static_cast<ViewFriends *>(TopView());
        if (!friends->friendGrid) return ::testing::AssertionFailure() << "no friend list";
        for (KUIElement *card : friends->friendGrid->GetItems()) {
            auto *name = dynamic_cast<GuiText *>(smokedays::FindShown(card, "TXT_NAME"));
            if (!name || !name->getText() || std::string(name->getText()).find(person->GetName()) == std::string::npos)
                continue;
            if (auto clicked = Click(card); !clicked) return clicked;
            Step(5);
            if (friends->selected != person) return ::testing::AssertionFailure() << "the card did not select";
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no card of " << person->GetName();
    }

    // On the friends screen: an invitation to talk politics, answered.
    ::testing::AssertionResult TalkPolitics() {
        if (auto clicked = ClickShown("BTN_INVITE"); !clicked) return clicked;
        Step(5);
        auto *friends = static_cast<ViewFriends *>(TopView());
        for (KUIElement *card : friends->activityGrid ? friends->activityGrid->GetItems() : std::vector<KUIElement *>{}) {
            auto *name = dynamic_cast<GuiText *>(smokedays::FindShown(card, "TXT_NAME"));
            if (!name || !name->getText() || std::string(name->getText()).find("Politics") == std::string::npos)
                continue;
            if (auto clicked = Click(card); !clicked) return clicked;
            Step(5);
            if (AcceptPopups() < 1) return ::testing::AssertionFailure() << "no answer to the outing";
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no politics among the outings";
    }

    ::testing::AssertionResult CloseFriends() {
        AcceptPopups();
        if (auto clicked = ClickNamed("BTN_CONTINUE"); !clicked) return clicked;
        return ToTheMap();
    }

    // Test hook: the relationship that earlier days' chats and outings would
    // have built: at the level, or a point short of it for the chat that
    // crosses it.
    static void GrowRelationship(NPC *person, const char *level, int32_t shortBy = 0) {
        person->AdjustRelationship(person->GetParameter(level) - shortBy - person->relationship);
    }
};

TEST_P(SmokeQuestRelationshipTest, RelationshipQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    QuestWalkLog log;
    const int64_t firstFrame = framesRun;
    NPC *gina = Person("npc_gina");
    ASSERT_NE(gina, nullptr);

    // The city's people keep to their homes until the player has three
    // challenges behind them: the gym's, which ends as it is taken (the gym
    // is open), and two visits, to the hospital and the police station.
    const struct {
        const char *wedge;
        const char *id;
        const char *building;
    } firstThree[] = {{"BTN_2_1", "CHALLENGE_WELLNESS_0", nullptr},
                      {"BTN_1_1", "CHALLENGE_MEDICINE_0", "bldg_hospital"},
                      {"BTN_9_1", "CHALLENGE_CRIME_0", "bldg_police"}};
    for (const auto &challenge : firstThree) {
        ASSERT_TRUE(TakeChallenge(challenge.wedge, challenge.id));
        if (challenge.building) {
            ASSERT_TRUE(VisitAndLeave(challenge.building));
        }
        ASSERT_TRUE(g_orvantaManager->getChallenge(challenge.id)->isComplete()) << challenge.id;
    }

    // A friend: the people show to a player who has been about town (four
    // places seen); the next morning a chat at the gym, where Gina trains.
    ASSERT_TRUE(TakeChallenge("BTN_5_1", "CHALLENGE_RELATIONSHIP_0"));
    ASSERT_TRUE(VisitAndLeave("bldg_bank"));
    ASSERT_TRUE(VisitAndLeave("bldg_police"));
    ASSERT_TRUE(SleepANight());
    GrowRelationship(gina, "canPhone", 1);
    float before = Cash();
    ASSERT_TRUE(ChatWith("bldg_gym", gina));
    ASSERT_TRUE(g_player->IsFriend(gina));
    EXPECT_EQ(log.challenges["CHALLENGE_RELATIONSHIP_0"], 1);
    EXPECT_FLOAT_EQ(Cash() - before, RewardOf("CHALLENGE_RELATIONSHIP_0"));

    // Three friends, and one of them ready for a date: Gina, brought to the
    // date level by the days of chats a player spends on a new friend
    // (skipped here), is that friend as the challenge is taken; then two
    // more chats at work: Ada at the bank, Ben at the police station.
    GrowRelationship(gina, "canDate");
    ASSERT_TRUE(TakeChallenge("BTN_5_2", "CHALLENGE_RELATIONSHIP_1"));
    Challenge *second = g_orvantaManager->getChallenge("CHALLENGE_RELATIONSHIP_1");
    EXPECT_TRUE(gina->CanDate());
    EXPECT_TRUE(second->details[1]->complete) << "a friend at the date level";
    // After the gym and the self-help centre Ada and Ben have left their
    // posts (a player who goes without meals starts the day with less
    // energy): the chats wait for the next morning.
    ASSERT_TRUE(SleepANight());
    for (const auto &[id, building] : {std::pair{"npc_ada", "bldg_bank"}, std::pair{"npc_ben", "bldg_police"}}) {
        NPC *person = Person(id);
        ASSERT_NE(person, nullptr);
        GrowRelationship(person, "canPhone", 1);
        before = Cash();
        ASSERT_TRUE(ChatWith(building, person));
        ASSERT_TRUE(g_player->IsFriend(person)) << id;
    }
    EXPECT_TRUE(second->isComplete());
    EXPECT_FLOAT_EQ(Cash() - before, RewardOf("CHALLENGE_RELATIONSHIP_1"));

    // The date, three nights, an outing that shows she would marry, the
    // wedding, three married nights and a child.
    ASSERT_TRUE(TakeChallenge("BTN_5_3", "CHALLENGE_RELATIONSHIP_2"));
    Challenge *third = g_orvantaManager->getChallenge("CHALLENGE_RELATIONSHIP_2");
    ASSERT_TRUE(FriendsWith(gina));
    ASSERT_TRUE(ClickShown("BTN_DATE"));
    Step(5);
    EXPECT_EQ(g_player->partner, gina);
    EXPECT_TRUE(third->details[0]->complete) << "the date";
    ASSERT_TRUE(CloseFriends());
    for (int night = 0; night < 3; ++night) ASSERT_TRUE(SleepANight()) << night;
    // Test hook: the ring, which a player buys in a shop (the milestones'
    // walk gives it the same way).
    g_player->AddItemCopy("ITEM_SMALL_RING", true, RGB4());
    GrowRelationship(gina, "canMarry");
    ASSERT_TRUE(FriendsWith(gina));
    ASSERT_TRUE(TalkPolitics());
    EXPECT_TRUE(third->details[1]->complete) << "ready to marry";
    ASSERT_TRUE(ClickShown("BTN_MARRY"));
    ASSERT_TRUE(StepUntilTop("ViewWedding", kScreenFrames)) << Describe();
    EXPECT_TRUE(g_player->married);
    EXPECT_TRUE(third->details[2]->complete) << "married";
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntilTop("ViewFriends", kScreenFrames)) << Describe();
    ASSERT_TRUE(CloseFriends());
    for (int night = 0; night < 3; ++night) ASSERT_TRUE(SleepANight()) << night;
    EXPECT_TRUE(third->details[3]->complete) << "three married days";
    ASSERT_FALSE(third->isComplete());

    // Test hook: a condo, which a player buys with weeks of pay (a child
    // needs a bedroom), and the closeness that weeks of marriage bring.
    g_player->home = "bldg_condo";
    GrowRelationship(gina, "canParent1");
    before = Cash();
    ASSERT_TRUE(FriendsWith(gina));
    ASSERT_TRUE(ClickShown("BTN_CHILD"));
    ASSERT_TRUE(StepUntilTop("ViewNewBaby", kScreenFrames)) << Describe();
    EXPECT_EQ(g_player->GetKidCount(), 1);
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntilTop("ViewFriends", kScreenFrames)) << Describe();
    ASSERT_TRUE(CloseFriends());
    EXPECT_TRUE(third->isComplete());
    EXPECT_FLOAT_EQ(Cash() - before, RewardOf("CHALLENGE_RELATIONSHIP_2"));
    CheckQuestDone("QUEST_RELATIONSHIP", log);

    // The child at the daycare, which the birth opened: played with while
    // the day is young, picked up when the player is tired.
    ASSERT_TRUE(GoInto("bldg_daycare", visits));
    AcceptPopups();
    Step(20);
    const float energy = g_player->GetTrait("energy");
    ASSERT_TRUE(ClickShown("BTN_DAYCARE"));
    Step(10);
    AcceptPopups();
    EXPECT_TRUE(g_player->GetTrait("energy") < energy || g_player->hasPickedUpKids) << "nothing done at the daycare";
    ASSERT_TRUE(LeaveToMap(visits));
    ASSERT_TRUE(ToTheMap());
    EXPECT_EQ(Failed(), std::vector<std::string>{});
    std::printf("[ walk ] relationship quest: %lld frames\n", static_cast<long long>(framesRun - firstFrame));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestRelationshipTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
