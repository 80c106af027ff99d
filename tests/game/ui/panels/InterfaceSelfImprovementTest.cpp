// The self-help centre's challenge panel over the pie fixture's challenge
// manager: the timed unlock announcements, the line-by-line reveal with its
// sounds and a refresh in the middle of it, the selection prompt and the
// computer pick, the reward shown, accepting with and without an opponent,
// and the victory guard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/framework/EEvents.h"
#include "game/framework/GameData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiCheckLabel.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "tests/game/ui/hud/PieFixture.h"

namespace {

const char *const kSelfImprovementLayout =
    R"(<data><interfaces><interface name="self_help"><container name="main">)"
    R"(<pie name="challenge_progress_pie"/>)"
    R"(<gridarea name="DETAILS_SELF"><inner_container align="left" numVisibleCols="1" numVisibleRows="6" )"
    R"(columnWidth="300" rowHeight="30"><gridElements/></inner_container></gridarea>)"
    R"(<text name="challenge_name" stringID="VALUE"/><text name="challenge_help" stringID="VALUE"/>)"
    R"(<sprite name="challenge_done"/><sprite name="ICON"/><sprite name="RING"/>)"
    R"(<sprite name="locked"/><text name="locked_info" stringID="VALUE"/>)"
    R"(<text name="locked_quest_info" stringID="VALUE"/><text name="reward_info" stringID="VALUE"/>)"
    R"(<text name="reward_amount" stringID="VALUE"/><text name="challenge_current" stringID="VALUE"/>)"
    R"(<button name="BTN_ACCEPT_CHALLENGE" event="EVENT_ACCEPT_CHALLENGE"/>)"
    R"(<text name="challenge_potential" stringID="VALUE"/><text name="select" stringID="VALUE"/>)"
    R"(<button name="BTN_CPU_PICK_CHALLENGE" event="EVENT_CPU_PICK_CHALLENGE"/>)"
    R"(<text name="select_desc" stringID="VALUE"/><button name="back_cancel"/>)"
    R"(<template name="checkLabelTemplate"><text name="label" stringID="VALUE"/></template>)"
    R"(</container></interface></interfaces></data>)";

// A goal of its own with one challenge of three requirements.
const char *const kTestQuest =
    R"(<orvanta id="QUEST_TEST"><challenge id="CHALLENGE_TEST_0" name="TEST_NAME" help="TEST_HELP" )"
    R"(reward="50" rewardWithOpponent="80">)"
    R"(<challenge_detail id="D0" type="CHALLENGE_TYPE_GOTO" description="DETAIL_0"/>)"
    R"(<challenge_detail id="D1" type="CHALLENGE_TYPE_GOTO" description="DETAIL_1"/>)"
    R"(<challenge_detail id="D2" type="CHALLENGE_TYPE_GOTO" description="DETAIL_2"/>)"
    R"(</challenge></orvanta>)";

const std::string kPopIn = "sounds/sfx/sfxpopin.ogg";
const std::string kCounter = "sounds/sfx/sfxcounter.ogg";

// The events of the names, with the text id of a notification and the
// values of a character popup.
struct SelfImprovementHeard {
    std::string name;
    std::string text;
    std::vector<std::string> values;
};

class SelfImprovementRecorder {
public:
    explicit SelfImprovementRecorder(const std::vector<std::string> &names) {
        for (const std::string &name : names)
            EventHandler::appendMemberCallback(name, this, &SelfImprovementRecorder::Keep);
    }
    ~SelfImprovementRecorder() { EventHandler::RemoveEventsRelatedTo(this); }
    SelfImprovementRecorder(const SelfImprovementRecorder &) = delete;
    SelfImprovementRecorder &operator=(const SelfImprovementRecorder &) = delete;

    void Keep(EEvent *event) {
        SelfImprovementHeard heard{event->GetName(), "", {}};
        if (auto *notice = dynamic_cast<EEventNotification *>(event)) heard.text = notice->entry.bodyId;
        if (auto *popup = dynamic_cast<EEventPopupCharacter *>(event)) heard.values = popup->values;
        seen.push_back(heard);
    }
    std::vector<SelfImprovementHeard> Take() {
        std::vector<SelfImprovementHeard> taken;
        taken.swap(seen);
        return taken;
    }
    std::vector<std::string> TakeNames() {
        std::vector<std::string> names;
        for (const SelfImprovementHeard &heard : Take())
            names.push_back(heard.name);
        return names;
    }

    std::vector<SelfImprovementHeard> seen;
};

class Rival : public Character {
public:
    explicit Rival(const std::string &theName) { name = theName; }
    void save(XMLData *) override {}
};

// Milliseconds as the frames of a timed animation at 30 frames a second.
int FramesOf(int ms) {
    return ms * 30 / 1000;
}

class SelfHelpTest : public pietest::PieTest {
protected:
    void SetUp() override {
        PieTest::SetUp();
        ASSERT_TRUE(sound.writeSample("sounds/sfx/sfxPopIn.wav"));
        ASSERT_TRUE(sound.writeSample("sounds/sfx/sfxCounter.wav"));
        const std::string text = R"(<strings><string name="VALUE">{0}</string></strings>)";
        ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&strings);
        ASSERT_TRUE(data.LoadFromMemory(kSelfImprovementLayout, std::string(kSelfImprovementLayout).size(), false, "layout.xml"));
        g_gameData = &data;
        g_orvantaManager->quests.push_back(std::make_unique<Quest>(&Parse(kTestQuest), nullptr));
        test = g_orvantaManager->getChallenge("CHALLENGE_TEST_0");
        ASSERT_NE(test, nullptr);
        test->locked = false;
        test->unlockAnimationDone = true;
        test->opponent = nullptr;
        events = std::make_unique<SelfImprovementRecorder>(std::vector<std::string>{
            "EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON", "EVENT_SHOW_OPTIONAL_CHALLENGE",
            "EVENT_CHALLENGE_ANIMATION_CONTINUE", "EVENT_CLOSE", "EVENT_CHALLENGE_SHUTDOWN_ALL",
            "EVENT_POPUP_CHARACTER", "EVENT_SET_ONLY_NOTIFICATION", "EVENT_ENABLE_PIE_CLICKS"});
    }
    void TearDown() override {
        events.reset();
        delete panel;
        panel = nullptr;
        PendingGarbage::Flush();
        g_gameData = nullptr;
        FontSystem::Init(nullptr);
        FontSystem::Release();
        PieTest::TearDown();
    }
    InterfaceSelfImprovement *Make(bool unlocksOnSlideIn) {
        delete panel;
        panel = new InterfaceSelfImprovement(screen, unlocksOnSlideIn);
        return panel;
    }
    bool Shown(const char *name) const {
        KUIElement *widget = panel->element(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget && widget->visible;
    }
    std::string TextOf(const char *name) const {
        auto *text = dynamic_cast<GuiText *>(panel->element(name));
        return text && text->getText() ? text->getText() : "";
    }
    int VisibleLines() const {
        int shown = 0;
        for (GuiCheckLabel *line : panel->revealLines)
            if (line->visible) shown++;
        return shown;
    }
    // Frame numbers (from 1) at which each logged event arrived over the
    // frames, the animations stepped once a frame.
    std::vector<std::pair<std::string, int>> RunAnimations(int frames) {
        std::vector<std::pair<std::string, int>> seen;
        for (int frame = 1; frame <= frames; ++frame) {
            BasicAnimation::UpdateAnimations();
            for (const SelfImprovementHeard &event : events->Take())
                seen.emplace_back(event.name, frame);
        }
        return seen;
    }
    std::vector<std::string> Notifications() {
        std::vector<std::string> ids;
        for (const SelfImprovementHeard &event : events->Take())
            if (event.name == "EVENT_SET_ONLY_NOTIFICATION") ids.push_back(event.text);
        return ids;
    }

    XMLData strings;
    XMLData data;
    Challenge *test = nullptr;
    InterfaceSelfImprovement *panel = nullptr;
    std::unique_ptr<SelfImprovementRecorder> events;
};

TEST_F(SelfHelpTest, AnnouncementsComeEvery650MsAndThePromptWithTheLast) {
    struct Case {
        int newlyAvailable;
        bool flag;
        std::vector<int> announcementsMs;
        std::vector<int> promptMs;
    };
    const std::vector<Case> cases = {
        {4, false, {1500, 2150, 2800}, {2800}},
        {0, true, {}, {850}},
        {0, false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.newlyAvailable);
        for (int step = 0; step < c.newlyAvailable; ++step)
            Get(1 + step, 0).locked = false;
        if (c.newlyAvailable) MakeComplete(Get(2, 0));
        Make(false);
        events->Take();
        EventHandler::TriggerEvents(new EEventBool("EVENT_DO_PIE_UNLOCKS", c.flag));
        std::vector<int> announced;
        std::vector<int> prompted;
        for (const auto &[name, frame] : RunAnimations(120)) {
            if (name == "EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON") announced.push_back(frame);
            if (name == "EVENT_SHOW_OPTIONAL_CHALLENGE") prompted.push_back(frame);
        }
        std::vector<int> wantAnnounced;
        for (int ms : c.announcementsMs)
            wantAnnounced.push_back(FramesOf(ms));
        std::vector<int> wantPrompted;
        for (int ms : c.promptMs)
            wantPrompted.push_back(FramesOf(ms));
        EXPECT_EQ(announced, wantAnnounced);
        EXPECT_EQ(prompted, wantPrompted);
        EXPECT_TRUE(g_orvantaManager->recentlyUnlocked.empty());
        for (int step = 0; step < c.newlyAvailable; ++step)
            Get(1 + step, 0).unlockAnimationDone = true;
    }
}

TEST_F(SelfHelpTest, OnlyTheBuildingInstanceAnnouncesOnItsSlideIn) {
    Get(1, 0).locked = false;
    Make(false)->slideInFromRight();
    EXPECT_TRUE(RunAnimations(120).empty());
    Make(true)->slideInFromRight();
    const auto seen = RunAnimations(120);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON"), FramesOf(1500)));
    // The slide leaves the selection alone: the prompt clears the field
    // without refreshing and lets the pie take clicks.
    EXPECT_EQ(seen[1].first, "EVENT_SHOW_OPTIONAL_CHALLENGE");
    EXPECT_EQ(seen[2].first, "EVENT_ENABLE_PIE_CLICKS");
    EXPECT_FALSE(panel->showSelectionAfterUnlocks);
    EXPECT_EQ(panel->challenge, nullptr);
}

TEST_F(SelfHelpTest, LinesAreRevealedEvery13FramesWithTheirSounds) {
    test->details[0]->complete = true;
    test->details[2]->complete = true;
    Make(false);
    panel->inVictoryScreen = true;
    panel->SetChallenge(test);
    ASSERT_EQ(panel->revealLines.size(), 3u);
    EXPECT_EQ(VisibleLines(), 0);
    sound.played.take();

    std::vector<std::pair<int, std::vector<std::string>>> reveals;
    int continued = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        const int before = VisibleLines();
        Frame();
        if (VisibleLines() != before) reveals.emplace_back(frame, sound.played.take());
        for (const SelfImprovementHeard &event : events->Take())
            if (event.name == "EVENT_CHALLENGE_ANIMATION_CONTINUE") {
                EXPECT_EQ(continued, 0);
                continued = frame;
            }
    }
    const std::vector<std::pair<int, std::vector<std::string>>> want = {
        {13, {kPopIn}}, {26, {kCounter}}, {39, {kPopIn}}};
    EXPECT_EQ(reveals, want);
    EXPECT_EQ(continued, 52);
    EXPECT_EQ(panel->revealCountdown, -1);
    // Past the end a further step changes nothing.
    panel->RevealNextStep();
    EXPECT_TRUE(events->Take().empty());
}

// A challenge not taken yet ticks the goals the player meets already: a
// cross over "Have $100" with $117 on hand read as a fault.
TEST_F(SelfHelpTest, AGoalMetBeforeTheChallengeIsTakenShowsTicked) {
    Player player;
    g_player = &player;
    test->details[0]->type = 1;
    test->details[0]->amountNeeded = 100;
    for (const auto &[cash, ticked] : {std::pair{99.0f, false}, std::pair{117.0f, true}}) {
        g_player->SetMoney("onhand", cash);
        g_player->SetMoney("inbank", 0.0f);
        Make(false)->SetChallenge(test);
        ASSERT_EQ(panel->revealLines.size(), 3u);
        EXPECT_EQ(panel->revealLines[0]->IsChecked(), ticked) << cash;
        EXPECT_FALSE(panel->revealLines[1]->IsChecked()) << "a goal without a test of the state";
        EXPECT_FALSE(test->details[0]->complete) << "showing marks nothing";
    }
    delete panel;
    panel = nullptr;
    g_player = nullptr;
}

TEST_F(SelfHelpTest, AChallengeWithoutLinesContinuesAtFrame13) {
    Make(false)->SetChallenge(&Get(1, 0));
    for (int frame = 1; frame <= 13; ++frame) {
        EXPECT_TRUE(events->Take().empty()) << frame;
        Frame();
    }
    const auto seen = events->Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "EVENT_CHALLENGE_ANIMATION_CONTINUE");
}

TEST_F(SelfHelpTest, ARefreshInTheMiddleOfARevealEndsIt) {
    Make(false)->SetChallenge(test);
    for (int frame = 0; frame < 20; ++frame)
        Frame();
    EXPECT_EQ(VisibleLines(), 1);
    panel->Refresh();
    EXPECT_EQ(panel->revealCountdown, -1);
    // The old lines are deleted with the next frame; nothing reaches them.
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    panel->RevealNextStep();
    EXPECT_EQ(VisibleLines(), 3);
    for (const std::string &name : events->TakeNames())
        EXPECT_NE(name, "EVENT_CHALLENGE_ANIMATION_CONTINUE");
}

TEST_F(SelfHelpTest, TheComputerPickNeedsThreeCompletedChallenges) {
    MakeComplete(Get(1, 0));
    MakeComplete(Get(2, 0));
    Make(false);
    EXPECT_TRUE(Shown("select"));
    EXPECT_FALSE(Shown("BTN_CPU_PICK_CHALLENGE"));
    EXPECT_FALSE(Shown("select_desc"));

    MakeComplete(Get(3, 0));
    panel->Refresh();
    EXPECT_TRUE(Shown("select"));
    EXPECT_TRUE(Shown("BTN_CPU_PICK_CHALLENGE"));
    EXPECT_TRUE(Shown("select_desc"));
}

TEST_F(SelfHelpTest, TheRewardShownFollowsTheOpponentOfTheActiveChallenge) {
    Make(false)->challenge = test;
    panel->Refresh();
    EXPECT_TRUE(Shown("BTN_ACCEPT_CHALLENGE"));
    EXPECT_FALSE(Shown("challenge_current"));
    EXPECT_EQ(TextOf("reward_amount"), "50");

    test->usingOpponent = true;
    g_orvantaManager->activeChallenge = test;
    panel->Refresh();
    EXPECT_TRUE(Shown("challenge_current"));
    EXPECT_FALSE(Shown("BTN_ACCEPT_CHALLENGE"));
    EXPECT_EQ(TextOf("reward_amount"), "80");

    test->usingOpponent = false;
    panel->Refresh();
    EXPECT_EQ(TextOf("reward_amount"), "50");
    g_orvantaManager->activeChallenge = nullptr;
}

TEST_F(SelfHelpTest, ALockedChallengeGivesWayToTheFirstOpenOneOfItsGoal) {
    MakeComplete(Get(1, 0));
    Get(1, 1).locked = false;
    Make(false);
    EventHandler::TriggerEvents(new EEventChallenge("EVENT_PIE_BUTTON_CLICKED", &Get(1, 2)));
    EXPECT_EQ(panel->challenge, &Get(1, 1));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"NOTIFY_QUEST_1"});

    // A goal without an open challenge keeps the locked one and its texts.
    EventHandler::TriggerEvents(new EEventChallenge("EVENT_PIE_BUTTON_CLICKED", &Get(5, 1)));
    EXPECT_EQ(panel->challenge, &Get(5, 1));
    EXPECT_TRUE(Shown("locked"));
    EXPECT_TRUE(Shown("locked_info"));
    EXPECT_FALSE(Shown("BTN_ACCEPT_CHALLENGE"));

    // Nothing changes during a reveal, or for a click without a challenge.
    panel->SetChallenge(test);
    EventHandler::TriggerEvents(new EEventChallenge("EVENT_PIE_BUTTON_CLICKED", &Get(1, 1)));
    EXPECT_EQ(panel->challenge, test);
    panel->Refresh();
    EventHandler::TriggerEvents(new EEventChallenge("EVENT_PIE_BUTTON_CLICKED", nullptr));
    EXPECT_EQ(panel->challenge, test);
}

TEST_F(SelfHelpTest, AcceptingWithAndWithoutAnOpponent) {
    Rival rival("Cora");
    Make(false)->challenge = test;
    EventHandler::TriggerEvents(new EEvent("EVENT_ACCEPT_CHALLENGE"));
    EXPECT_EQ(g_orvantaManager->activeChallenge, test);
    EXPECT_TRUE(test->saidNoChallenger);
    EXPECT_FALSE(test->usingOpponent);
    // No tutorial pop-up is up: the player stays in the building.
    EXPECT_EQ(events->TakeNames(),
              (std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION", "EVENT_CHALLENGE_SHUTDOWN_ALL"}));

    Challenge &raced = Get(1, 0);
    raced.locked = false;
    raced.opponent = &rival;
    raced.rewardWithOpponent = 120;
    panel->challenge = &raced;
    EventHandler::TriggerEvents(new EEvent("EVENT_ACCEPT_CHALLENGE"));
    const std::vector<SelfImprovementHeard> asked = events->Take();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].name, "EVENT_POPUP_CHARACTER");
    EXPECT_EQ(asked[0].values, (std::vector<std::string>{"Cora", "120"}));
    EXPECT_EQ(g_orvantaManager->activeChallenge, test);

    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_AVATAR_ACCEPT"));
    EXPECT_EQ(g_orvantaManager->activeChallenge, &raced);
    EXPECT_TRUE(raced.usingOpponent);
    EXPECT_FALSE(test->active);
    EXPECT_EQ(events->TakeNames(), (std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION", "EVENT_CLOSE",
                                                             "EVENT_CHALLENGE_SHUTDOWN_ALL"}));
    raced.opponent = nullptr;
    g_orvantaManager->activeChallenge = nullptr;
}

// A challenge whose goals the player meets already is done as it is taken:
// no word says it is accepted beside the next challenge the panel offers.
TEST_F(SelfHelpTest, AChallengeMetAsItIsTakenIsNotAnnouncedAsAccepted) {
    Player player;
    g_player = &player;
    g_player->SetMoney("onhand", 150.0f);
    for (const auto &detail : test->details) {
        detail->type = 1;
        detail->amountNeeded = 100;
    }
    Make(false)->challenge = test;
    events->Take();
    EventHandler::TriggerEvents(new EEvent("EVENT_ACCEPT_CHALLENGE"));
    ASSERT_TRUE(test->isComplete());
    for (const SelfImprovementHeard &heard : events->Take())
        EXPECT_NE(heard.text, "NOTIFY_CHALLENGE_ACCEPTED") << heard.name;
    delete panel;
    panel = nullptr;
    g_player = nullptr;
    g_orvantaManager->activeChallenge = nullptr;
}

// A challenge taken that is done at once (or won while the centre is open)
// gives way to the next one to take, ready to accept; a done challenge the
// player picked on the pie stays shown.
TEST_F(SelfHelpTest, AChallengeDoneWhileShownGivesWayToTheNextToTake) {
    Challenge &next = Get(1, 0);
    next.locked = false;
    g_orvantaManager->suggestionOrder = {test->getID(), next.getID()};
    Make(false)->challenge = test;
    EventHandler::TriggerEvents(new EEvent("EVENT_ACCEPT_CHALLENGE"));
    ASSERT_EQ(g_orvantaManager->activeChallenge, test);
    MakeComplete(*test);
    panel->Update();
    EXPECT_EQ(panel->challenge, &next);
    EXPECT_TRUE(Shown("BTN_ACCEPT_CHALLENGE"));
    EXPECT_FALSE(Shown("challenge_done"));

    EventHandler::TriggerEvents(new EEventChallenge("EVENT_PIE_BUTTON_CLICKED", test));
    panel->Update();
    EXPECT_EQ(panel->challenge, test);
    EXPECT_TRUE(Shown("challenge_done"));
    EXPECT_FALSE(Shown("BTN_ACCEPT_CHALLENGE"));
    panel->ShowChallengeToTake();
    EXPECT_EQ(panel->challenge, &next);
    EXPECT_TRUE(Shown("BTN_ACCEPT_CHALLENGE"));
    g_orvantaManager->activeChallenge = nullptr;
}

TEST_F(SelfHelpTest, DuringAVictoryOnlyTheVictoryScreensPanelReacts) {
    Make(false)->challenge = test;
    InterfaceSelfImprovement embedded(screen, false);
    embedded.inVictoryScreen = true;
    embedded.challenge = nullptr;
    g_orvantaManager->victoryInProgress = true;
    EventHandler::TriggerEvents(new EEventChallenge("EVENT_PIE_BUTTON_CLICKED", &Get(1, 0)));
    EXPECT_EQ(panel->challenge, test);
    EXPECT_EQ(embedded.challenge, &Get(1, 0));
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_AVATAR_CANCEL"));
    EXPECT_EQ(g_orvantaManager->activeChallenge, &Get(1, 0));
    EXPECT_FALSE(test->saidNoChallenger);
    g_orvantaManager->victoryInProgress = false;
    g_orvantaManager->activeChallenge = nullptr;
}

} // namespace
