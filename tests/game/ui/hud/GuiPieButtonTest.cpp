// GuiPieButton: the look from the animation flags, the unlock and finish
// animations on their own button only (with and without effects), the
// victory star, selection and release, the tooltip and quest events of
// rollover and rollout, the rollover sprites, the hit test and a challenge
// id that names nothing.
#include "game/ui/hud/GuiPieButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/widgets/FontSystem.h"
#include "game/ui/hud/GuiFireworks.h"
#include "tests/game/ui/hud/PieFixture.h"

namespace {

using namespace pietest;

const std::string kUnlockSound = "sounds/sfx/sfxunlockwedge.ogg";
const std::string kFinishSound = "sounds/sfx/sfxbonusflygeneric.ogg";

bool Contains(const std::vector<std::string> &names, const std::string &name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

int CountFireworks(KUIElement *parent) {
    int count = 0;
    for (KUIElement *child = parent->children.head; child; child = static_cast<KUIElement *>(child->next))
        if (dynamic_cast<GuiFireworks *>(child)) ++count;
    return count;
}

class GuiPieButtonTest : public PieTest {};

TEST_F(GuiPieButtonTest, InitialLookFollowsTheAnimationFlagsOnly) {
    struct Case {
        bool locked;
        int32_t result;
        bool unlockDone;
        bool finishedDone;
        const char *look;
    };
    const Case cases[] = {
        {true, Challenge::kRunning, false, false, "locked"},
        // Unlocked in the game, not yet shown unlocked.
        {false, Challenge::kRunning, false, false, "locked"},
        {false, Challenge::kRunning, true, false, "background"},
        {false, Challenge::kFinishedFirst, true, true, "complete"},
        {false, Challenge::kFinishedSecond, false, true, "complete"},
    };
    for (const Case &c : cases) {
        Challenge &challenge = Get(4, 1);
        challenge.locked = c.locked;
        challenge.result = c.result;
        challenge.unlockAnimationDone = c.unlockDone;
        challenge.finishedAnimationDone = c.finishedDone;
        MakePie();
        EXPECT_EQ(Look(Button(4, 2)), c.look) << c.locked << c.unlockDone << c.finishedDone;
        EXPECT_EQ(Look(Button(4, 1)), "locked");
        EXPECT_EQ(Button(4, 2)->GetChallenge(), &challenge);
        delete pie;
    }
}

TEST_F(GuiPieButtonTest, AnimationsPlayOnlyForTheirOwnButtonInTheRightState) {
    struct Case {
        const char *event;
        bool locked;
        int32_t result;
        const char *look;
        const char *sound;
    };
    const Case cases[] = {
        {"EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON", true, Challenge::kRunning, "locked", nullptr},
        // All three finished: the goal's buttons stand covered, in the finished look.
        {"EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON", false, Challenge::kFinishedFirst, "complete", nullptr},
        {"EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON", false, Challenge::kRunning, "background", "unlock"},
        {"EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", false, Challenge::kRunning, "locked", nullptr},
        {"EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", false, Challenge::kOpponentWon, "locked", nullptr},
        {"EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", false, Challenge::kFinishedSecond, "complete", "finish"},
    };
    for (const Case &c : cases) {
        for (bool effects : {true, false}) {
            SCOPED_TRACE(std::string(c.event) + " result " + std::to_string(c.result) + " effects " +
                         std::to_string(effects));
            Settings::current->effects = effects;
            for (int32_t step = 0; step < 3; ++step) {
                Get(2, step).locked = c.locked;
                Get(2, step).result = c.result;
                Get(2, step).unlockAnimationDone = false;
                Get(2, step).finishedAnimationDone = false;
            }
            MakePie();
            sound.played.take();
            Raise(c.event, Get(2, 1));
            EXPECT_EQ(Look(Button(2, 2)), c.look);
            const char *others = Get(2, 0).isComplete() ? "complete" : "locked";
            EXPECT_EQ(Look(Button(2, 1)), others);
            EXPECT_EQ(Look(Button(2, 3)), others);
            const std::vector<std::string> played = sound.played.take();
            const bool unlocked = c.sound && std::string(c.sound) == "unlock";
            const bool finished = c.sound && std::string(c.sound) == "finish";
            EXPECT_EQ(Contains(played, kUnlockSound), unlocked);
            EXPECT_EQ(Contains(played, kFinishSound), finished);
            EXPECT_EQ(Get(2, 1).unlockAnimationDone, unlocked);
            EXPECT_EQ(Get(2, 1).finishedAnimationDone, finished);
            EXPECT_FALSE(Get(2, 0).unlockAnimationDone || Get(2, 2).finishedAnimationDone);
            EXPECT_EQ(CountFireworks(pie), unlocked && effects ? 1 : 0);
            EXPECT_EQ(Button(2, 2)->GetVictoryStar() != nullptr, finished && effects);
            delete pie;
            BasicAnimation::ReleaseAnimations();
        }
    }
}

TEST_F(GuiPieButtonTest, TheVictoryStarTurnsOnTheButtonThenFades) {
    MakeComplete(Get(5, 0));
    MakePie();
    GuiPieButton *button = Button(5, 1);
    Raise("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", Get(5, 0));
    GuiSprite *star = button->GetVictoryStar();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getParent(), pie);
    // An 8 x 8 button at (100, 10), a 20 x 10 star.
    EXPECT_FLOAT_EQ(star->getX(), 100.0f + (8.0f - 20.0f) * 0.5f);
    EXPECT_FLOAT_EQ(star->getY(), 10.0f + (8.0f - 10.0f) * 0.5f);
    // It turns about the button's middle.
    EXPECT_FLOAT_EQ(star->getX() + star->centreX, 100.0f + 4.0f);
    EXPECT_FLOAT_EQ(star->getY() + star->centreY, 10.0f + 4.0f);
    EXPECT_FLOAT_EQ(star->scaleX, 0.7f);
    EXPECT_FLOAT_EQ(star->scaleY, 0.7f);
    for (int frame = 0; frame < 37; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(star->rotation, 460.0f);
    EXPECT_FLOAT_EQ(star->alpha, 1.0f);
    for (int frame = 0; frame < 16; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(star->alpha, 0.0f);
    EXPECT_EQ(star->getParent(), pie);
}

TEST_F(GuiPieButtonTest, SelectingMovesTheSelectedLookAndALockedChallengeIsNeverSelected) {
    MakeAvailable(Get(1, 0));
    MakeAvailable(Get(1, 1));
    MakePie();
    GuiPieButton *first = Button(1, 1);
    GuiPieButton *second = Button(1, 2);

    Raise("EVENT_SELECT_PIE_BUTTON", Get(1, 0));
    EXPECT_EQ(GuiPieButton::selectedPieButton, first);
    EXPECT_EQ(Look(first), "selected");
    EXPECT_TRUE(Image(first, "selected")->IsPlaying());
    std::vector<Seen> seen = log->Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "EVENT_QUEST_WEDGE_ROLLOVER");
    EXPECT_EQ(seen[0].quest, QuestOf(1));

    Raise("EVENT_SELECT_PIE_BUTTON", Get(1, 1));
    EXPECT_EQ(GuiPieButton::selectedPieButton, second);
    EXPECT_EQ(Look(first), "background");
    EXPECT_EQ(Look(second), "selected");

    // A locked challenge: the old look goes, the selection stays.
    Raise("EVENT_SELECT_PIE_BUTTON", Get(1, 2));
    EXPECT_EQ(GuiPieButton::selectedPieButton, second);
    EXPECT_EQ(Look(second), "background");
    EXPECT_EQ(Look(Button(1, 3)), "locked");

    // Destroying the selected button clears the selection.
    delete second;
    EXPECT_EQ(GuiPieButton::selectedPieButton, nullptr);
    Raise("EVENT_SELECT_PIE_BUTTON", Get(1, 0));
    EXPECT_EQ(GuiPieButton::selectedPieButton, first);
}

TEST_F(GuiPieButtonTest, ReleaseRestartsTheSelectedAnimationAndIsIgnoredWhileCovered) {
    MakeAvailable(Get(3, 0));
    MakeAvailable(Get(3, 1));
    MakePie();
    GuiPieButton *selected = Button(3, 1);
    Raise("EVENT_SELECT_PIE_BUTTON", Get(3, 0));
    GuiSprite *selectedImage = Image(selected, "selected");
    selectedImage->Stop();
    selected->onUp();
    EXPECT_EQ(Look(selected), "selected");
    EXPECT_TRUE(selectedImage->IsPlaying());
    EXPECT_EQ(selectedImage->GetFrame(), 0);

    // Not selected: back to the look of the flags.
    GuiPieButton *other = Button(3, 2);
    Image(other, "locked")->setVisible(true, false);
    other->onUp();
    EXPECT_EQ(Look(other), "background");

    other->ShowCovered();
    EXPECT_TRUE(other->IsCovered());
    other->onUp();
    EXPECT_EQ(Look(other), "complete");

    // An animation drops the selection.
    MakeComplete(Get(3, 0));
    Raise("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", Get(3, 0));
    EXPECT_EQ(GuiPieButton::selectedPieButton, nullptr);
}

TEST_F(GuiPieButtonTest, RolloverShowsTheTipNamingTheStateShownAndRaisesTheQuestEvents) {
    MakeAvailable(Get(6, 0));
    MakeAvailable(Get(7, 0));
    MakePie();
    GuiPieButton *available = Button(6, 1);
    ASSERT_NE(available->GetTip(), nullptr);

    available->setState(2);
    std::vector<Seen> seen = log->Take();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "EVENT_TOOLTIP_SHOW");
    EXPECT_EQ(seen[0].tip, available->GetTip());
    EXPECT_EQ(seen[0].text.titleId, "TIP_CHALLENGE");
    EXPECT_EQ(seen[0].text.bodyId, "CHALLENGE_PRACTICALITY_0");
    EXPECT_EQ(seen[0].text.values,
              (std::vector<std::string>{FontSystem::GetString("CHALLENGE_PRACTICALITY_0_NAME"),
                                        FontSystem::GetString("TIP_CHALLENGE_OPEN"),
                                        FontSystem::GetString("CHALLENGE_PRACTICALITY_0_DESC")}));
    EXPECT_EQ(seen[1].name, "EVENT_QUEST_WEDGE_ROLLOVER");
    EXPECT_EQ(seen[1].quest, QuestOf(6));

    available->setState(1);
    seen = log->Take();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "EVENT_TOOLTIP_HIDE");
    EXPECT_EQ(seen[0].tip, available->GetTip());
    EXPECT_TRUE(seen[0].text.values.empty());
    EXPECT_EQ(seen[0].text.titleId, "");
    EXPECT_EQ(seen[1].name, "EVENT_QUEST_WEDGE_ROLLOUT");
    EXPECT_EQ(seen[1].quest, QuestOf(6));

    // A locked button: its tip says so, and its quest lights up; with a
    // button of another quest selected, that quest goes out.
    Raise("EVENT_SELECT_PIE_BUTTON", Get(7, 0));
    log->Take();
    Button(6, 3)->setState(2);
    seen = log->Take();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].name, "EVENT_TOOLTIP_SHOW");
    ASSERT_EQ(seen[0].text.values.size(), 3u);
    EXPECT_EQ(seen[0].text.values[1], FontSystem::GetString("TIP_CHALLENGE_LOCKED"));
    EXPECT_EQ(seen[1].name, "EVENT_QUEST_WEDGE_ROLLOVER");
    EXPECT_EQ(seen[1].quest, QuestOf(6));
    EXPECT_EQ(seen[2].name, "EVENT_QUEST_WEDGE_ROLLOUT");
    EXPECT_EQ(seen[2].quest, QuestOf(7));

    // A button of the selected button's own quest raises no rollout.
    Button(7, 2)->setState(2);
    EXPECT_EQ(log->TakeNames(), (std::vector<std::string>{"EVENT_TOOLTIP_SHOW", "EVENT_QUEST_WEDGE_ROLLOVER"}));
}

TEST_F(GuiPieButtonTest, TheSelectedButtonAndCompleteChallengesKeepTheirRolloverSpritesStill) {
    MakeAvailable(Get(9, 0));
    MakeAvailable(Get(9, 1));
    // A complete quest: its wedge lights none of its buttons.
    for (int32_t step = 0; step < 3; ++step)
        MakeComplete(Get(10, step));
    MakePie();
    GuiPieButton *selected = Button(9, 1);
    GuiPieButton *available = Button(9, 2);
    GuiPieButton *complete = Button(10, 1);
    Raise("EVENT_SELECT_PIE_BUTTON", Get(9, 0));
    for (GuiPieButton *button : {selected, available, complete})
        Image(button, "background")->Stop();

    // Each checked at once: hovering the complete button, of another
    // quest, sends the selected button's quest out again.
    selected->setState(2);
    EXPECT_TRUE(Image(selected, "background")->IsStopped());
    available->setState(2);
    EXPECT_TRUE(Image(available, "background")->IsPlaying());
    complete->setState(2);
    EXPECT_TRUE(Image(complete, "background")->IsStopped());
    for (GuiPieButton *button : {selected, available, complete})
        button->setState(1);
    EXPECT_TRUE(Image(selected, "background")->IsStopped());
    EXPECT_TRUE(Image(available, "background")->IsPlayingBackwards());
    EXPECT_TRUE(Image(complete, "background")->IsPlayingBackwards());

    // The quest wedge's events: the selected button stays still, the
    // buttons of other quests too.
    GuiPieButton *locked = Button(9, 3);
    Image(locked, "background")->Stop();
    EventHandler::TriggerEvents(new EEventQuest("EVENT_QUEST_WEDGE_ROLLOVER_FOR_PIEBUTTONS", QuestOf(9)));
    EXPECT_TRUE(Image(selected, "background")->IsStopped());
    EXPECT_TRUE(Image(available, "background")->IsPlaying());
    EXPECT_TRUE(Image(locked, "background")->IsPlaying());
    EXPECT_TRUE(Image(Button(8, 1), "background")->IsStopped());
    EventHandler::TriggerEvents(new EEventQuest("EVENT_QUEST_WEDGE_ROLLOUT_FOR_PIEBUTTONS", QuestOf(9)));
    EXPECT_TRUE(Image(available, "background")->IsPlayingBackwards());
    EXPECT_TRUE(Image(selected, "background")->IsStopped());

    // A complete quest does not light up; its rollout still plays back.
    Image(complete, "background")->Stop();
    EventHandler::TriggerEvents(new EEventQuest("EVENT_QUEST_WEDGE_ROLLOVER_FOR_PIEBUTTONS", QuestOf(10)));
    EXPECT_TRUE(Image(complete, "background")->IsStopped());
    EventHandler::TriggerEvents(new EEventQuest("EVENT_QUEST_WEDGE_ROLLOUT_FOR_PIEBUTTONS", QuestOf(10)));
    EXPECT_TRUE(Image(complete, "background")->IsPlayingBackwards());
}

TEST_F(GuiPieButtonTest, TheHitTestIsTheFirstVisibleImages) {
    MakeAvailable(Get(10, 0));
    Get(10, 0).unlockAnimationDone = false;
    MakePie();
    GuiPieButton *button = Button(10, 1);
    KUIElement::updateAll();
    // Only the transparent "locked" image shows.
    EXPECT_FALSE(button->onHit(2.0f, 2.0f));
    Raise("EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON", Get(10, 0));
    KUIElement::updateAll();
    EXPECT_TRUE(button->onHit(2.0f, 2.0f));
    EXPECT_FALSE(button->onHit(9.0f, 2.0f));
    for (const char *image : {"background", "selected", "complete", "locked"})
        Image(button, image)->setVisible(false, false);
    EXPECT_FALSE(button->onHit(2.0f, 2.0f));
}

TEST_F(GuiPieButtonTest, AnUnknownChallengeOrMissingImagesNeverFail) {
    SetPieTemplate(ButtonXML("BTN_NOWHERE", "CHALLENGE_NOWHERE") +
                   "<piebutton name=\"BTN_BARE\" challengeID=\"CHALLENGE_LEISURE_0\"/>");
    MakeAvailable(Get(11, 0));
    MakePie();
    auto *nowhere = static_cast<GuiPieButton *>(pie->GetElement("BTN_NOWHERE"));
    ASSERT_NE(nowhere, nullptr);
    EXPECT_EQ(nowhere->GetChallenge(), nullptr);
    EXPECT_EQ(Look(nowhere), "locked");
    Click(nowhere);
    nowhere->setState(2);
    nowhere->onUp();
    nowhere->SetGuideMode();
    EXPECT_TRUE(log->Take().empty());
    EXPECT_EQ(Look(nowhere), "locked");

    auto *bare = static_cast<GuiPieButton *>(pie->GetElement("BTN_BARE"));
    ASSERT_NE(bare, nullptr);
    Raise("EVENT_SELECT_PIE_BUTTON", Get(11, 0));
    Raise("EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON", Get(11, 0));
    bare->ShowCovered();
    bare->ShowComplete();
    EXPECT_FALSE(bare->onHit(1.0f, 1.0f));
    EXPECT_EQ(Look(Button(11, 1)), "background");
}

} // namespace
