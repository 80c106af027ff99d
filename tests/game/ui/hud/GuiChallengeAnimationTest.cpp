// GuiChallengeAnimation: the pieces by the effects setting, the opening's
// end 45 frames after Start, the loops of rays and stars kept to their own
// animation, the swoop's timing and a teardown in the middle of the loops.
#include "game/ui/hud/GuiChallengeAnimation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiSprite.h"
#include "tests/game/ui/hud/ShowFixture.h"

namespace {

class GuiChallengeAnimationTest : public hudtest::ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        std::string templates = "<templates>";
        for (const char *name : {"VICTORY_RING", "STAR_GLEAM", "VICTORY_LINE", "VICTORY_STAR"}) {
            const std::string file = std::string("images/victory/") + name + ".png";
            writeImage(file, 40, 20);
            templates += std::string("<template name=\"") + name + "\"><sprite name=\"" + name + "\"><file>" +
                         file + "</file><file>" + file + "</file></sprite></template>";
        }
        templates += "</templates>";
        parse(templateData, templates);
        for (int i = 0; i < templateData.GetChildCount(); i++)
            GuiFactory::TemplateTable[templateData.ChildAt(i)->GetProperty("name")] = templateData.ChildAt(i);
        writeImage("images/victory/badge.png", 50, 50);
        writeSound("sounds/sfx/old/swoopA.ogg");
        badge = new GuiSprite(KUIElement::s_root, 2, false);
        badge->AddFrame("images/victory/badge.png", 2, false, 0);
    }

    XMLData templateData;
    GuiSprite *badge = nullptr;
};

TEST_F(GuiChallengeAnimationTest, TheOpeningEndsExactly45FramesAfterStartWithEffectsOrWithout) {
    for (bool effects : {true, false}) {
        settings->effects = effects;
        auto *animation = new GuiChallengeAnimation(KUIElement::s_root, badge);
        EXPECT_EQ(animation->ring != nullptr, effects);
        EXPECT_EQ(animation->gleam != nullptr, effects);
        EXPECT_EQ(animation->lines.size(), effects ? 10u : 0u);
        EXPECT_EQ(animation->stars.size(), effects ? 60u : 0u);
        EXPECT_FLOAT_EQ(animation->getWidth(), 100.0f);
        hudtest::EventLog log({"EVENT_ANIMATION_DONE"});
        animation->Start();
        EXPECT_TRUE(badge->GetLoop());
        EXPECT_TRUE(badge->IsPlaying());
        for (int frame = 0; frame < 44; frame++) BasicAnimation::UpdateAnimations();
        EXPECT_EQ(log.Count("EVENT_ANIMATION_DONE"), 0) << effects;
        BasicAnimation::UpdateAnimations();
        ASSERT_EQ(log.Count("EVENT_ANIMATION_DONE"), 1) << effects;
        EXPECT_EQ(log.elements[0], animation);
        delete animation;
        BasicAnimation::UpdateAnimations();
    }
}

TEST_F(GuiChallengeAnimationTest, RaysTurnInStepsOf36AndStarsAreSmall) {
    auto *animation = new GuiChallengeAnimation(KUIElement::s_root, badge);
    for (size_t k = 0; k < animation->lines.size(); k++)
        EXPECT_FLOAT_EQ(animation->lines[k]->rotation, 36.0f * static_cast<float>(k + 1));
    std::set<float> scales;
    for (GuiSprite *star : animation->stars) {
        EXPECT_GE(star->scaleX, 0.05f);
        EXPECT_LE(star->scaleX, 0.5f);
        EXPECT_FLOAT_EQ(star->scaleX, star->scaleY);
        scales.insert(star->scaleX);
    }
    EXPECT_GT(scales.size(), 10u) << "drawn at random";
    animation->Start();
    EXPECT_FLOAT_EQ(animation->ring->scaleX, -0.75f);
    EXPECT_FLOAT_EQ(animation->ring->getX(), -20.0f);
    for (int frame = 0; frame < 75; frame++) BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(animation->ring->scaleX, 1.5f);
    for (int frame = 0; frame < 75; frame++) BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(animation->ring->alpha, 0.0f);
    delete animation;
}

TEST_F(GuiChallengeAnimationTest, TwoAnimationsEachLoopOnlyTheirOwnPieces) {
    auto *first = new GuiChallengeAnimation(KUIElement::s_root, badge);
    auto *second = new GuiChallengeAnimation(KUIElement::s_root, badge);
    const size_t before = BasicAnimation::CountAnimations();
    first->Start();
    // The ring, a wait for each ray and each star, and the opening's wait.
    EXPECT_EQ(BasicAnimation::CountAnimations() - before, 1u + 10u + 60u + 1u);
    hudtest::EventLog log({"EVENT_LOOP_CHALLENGE_STAR", "EVENT_LOOP_THIS_LINE"});
    // Long enough for every star (at most 4 s) and ray (at most 1 s) to loop.
    for (int frame = 0; frame < 130; frame++) BasicAnimation::UpdateAnimations();
    std::set<KUIElement *> looped(log.elements.begin(), log.elements.end());
    for (GuiSprite *star : first->stars) EXPECT_TRUE(looped.count(star));
    for (GuiSprite *ray : first->lines) EXPECT_TRUE(looped.count(ray));
    for (GuiSprite *star : second->stars) EXPECT_FALSE(looped.count(star));
    for (GuiSprite *star : second->stars) EXPECT_FLOAT_EQ(star->alpha, 1.0f) << "never twinkled";
    delete second;
    delete first;
}

TEST_F(GuiChallengeAnimationTest, TheSwoopSendsTheBadgeAwayWithItsSoundWhileTheLightFades) {
    for (bool wide : {false, true}) {
        g_widescreen = wide;
        setFrameTime(100.0);
        auto *animation = new GuiChallengeAnimation(KUIElement::s_root, badge);
        animation->Start();
        sound.played.take();
        animation->StartSwoop();
        int soundFrame = -1;
        for (int frame = 1; frame <= 13; frame++) {
            Frame();
            if (soundFrame < 0 && !sound.played.take().empty()) soundFrame = frame;
            if (frame == 7) {
                EXPECT_FLOAT_EQ(animation->alpha, 0.0f) << "700 ms";
            }
            if (frame == 1) {
                EXPECT_FLOAT_EQ(badge->getX(), 0.0f) << "waits 200 ms";
            }
            if (frame == 5) {
                EXPECT_FLOAT_EQ(badge->scaleX, 1.0f) << "waits 600 ms";
            }
            if (frame == 10) {
                EXPECT_FLOAT_EQ(badge->scaleX, 0.0f) << "1.0 s";
            }
            if (frame == 12) {
                EXPECT_FLOAT_EQ(badge->getX(), wide ? 450.0f : 270.0f) << "1.2 s";
                EXPECT_FLOAT_EQ(badge->getY(), 700.0f);
            }
        }
        // Tweens count 30 frames a second: 12 frames of waiting (0.4 s), then
        // the sound on the step that follows.
        EXPECT_EQ(soundFrame, 13);
        delete animation;
        badge->setPosition(0.0f, 0.0f);
        badge->setScale(1.0f);
    }
}

TEST_F(GuiChallengeAnimationTest, DestroyedWhileLoopingItHandlesNoMoreLoops) {
    auto *animation = new GuiChallengeAnimation(KUIElement::s_root, badge);
    animation->Start();
    for (int frame = 0; frame < 50; frame++) Frame();
    delete animation;
    hudtest::EventLog log({"EVENT_LOOP_CHALLENGE_STAR", "EVENT_LOOP_THIS_LINE", "EVENT_ANIMATION_DONE"});
    for (int frame = 0; frame < 200; frame++) Frame();
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);

    // Built but never started: its stars spin all the same.
    auto *idle = new GuiChallengeAnimation(KUIElement::s_root, badge);
    Frames(5);
    delete idle;
    Frames(5);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

} // namespace
