// The tween animations' frame counts, completion and replaced completion
// event, looping, and stopping: queued, running, released, or a pointer the
// list no longer holds; the easings, the kinds on a real element, chains,
// loop follow-ups and stopping an element from a listener.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "engine/ui/KUIElement.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "tests/support/UITestSupport.h"

namespace {

std::vector<std::string> raisedBasicAnimation;

void KeepBasicAnimation(EEvent *event) {
    raisedBasicAnimation.push_back(event->GetName());
}

// Notes its eased values and its deletion.
class ProbeAnimation : public BasicAnimation {
public:
    ProbeAnimation(int32_t durationMs, bool *deleted, bool loops = false)
        : BasicAnimation(loops, nullptr, durationMs), deletedFlag(deleted) {}
    ~ProbeAnimation() override {
        if (deletedFlag) *deletedFlag = true;
    }
    void Apply(float e) override { applied.push_back(e); }

    bool *deletedFlag;
    std::vector<float> applied;
};

class BasicAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventHandler::reset();
        raisedBasicAnimation.clear();
        for (const char *name : {"EVENT_ANIMATION_COMPLETE", "EVENT_ANIMATION_LOOPING", "EVENT_DONE"})
            EventHandler::appendStaticCallback(name, KeepBasicAnimation);
    }
    void TearDown() override {
        BasicAnimation::ReleaseAnimations();
        EventHandler::reset();
    }
};

TEST_F(BasicAnimationTest, DurationBecomesFramesAtThirtyASecond) {
    const struct {
        int32_t ms;
        int32_t frames;
    } cases[] = {{300, 9}, {500, 15}, {1000, 30}, {33, 1}, {0, 1}, {-40, 1}, {34, 1}, {67, 2}};
    for (const auto &c : cases) {
        BasicAnimation animation(false, nullptr, c.ms);
        EXPECT_EQ(animation.frames, c.frames) << c.ms << " ms";
    }
}

TEST_F(BasicAnimationTest, StepsOncePerUpdateThenCompletes) {
    bool deleted = false;
    auto *animation = new ProbeAnimation(100, &deleted); // 3 frames
    BasicAnimation::AddAnimation(animation);
    for (int update = 0; update < 2; ++update)
        BasicAnimation::UpdateAnimations();
    EXPECT_TRUE(raisedBasicAnimation.empty());
    EXPECT_EQ(animation->applied.size(), 2u);
    BasicAnimation::UpdateAnimations();
    EXPECT_TRUE(deleted) << "purged in the update that finished it";
    EXPECT_EQ(raisedBasicAnimation, std::vector<std::string>{"EVENT_ANIMATION_COMPLETE"});
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

TEST_F(BasicAnimationTest, ReplacedEventAndLooping) {
    auto *once = new ProbeAnimation(0, nullptr);
    once->SetCompleteEvent(new EEvent("EVENT_DONE"));
    BasicAnimation::AddAnimation(once);
    auto *looping = new ProbeAnimation(66, nullptr, true); // 1 frame a run
    BasicAnimation::AddAnimation(looping);
    for (int update = 0; update < 3; ++update)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(raisedBasicAnimation, (std::vector<std::string>{"EVENT_DONE", "EVENT_ANIMATION_LOOPING",
                                                "EVENT_ANIMATION_LOOPING", "EVENT_ANIMATION_LOOPING"}));
    EXPECT_EQ(BasicAnimation::CountAnimations(), 1u) << "a loop runs until stopped";
}

TEST_F(BasicAnimationTest, RemovingQueuedRunningAndUnknownAnimations) {
    bool queuedGone = false, runningGone = false, releasedGone = false;
    auto *queued = new ProbeAnimation(1000, &queuedGone);
    BasicAnimation::AddAnimation(queued);
    BasicAnimation::RemoveAnimation(queued);
    EXPECT_TRUE(queuedGone) << "never started: deleted at once";

    auto *running = new ProbeAnimation(100, &runningGone);
    BasicAnimation::AddAnimation(running);
    BasicAnimation::UpdateAnimations();
    BasicAnimation::RemoveAnimation(running);
    EXPECT_FALSE(runningGone);
    BasicAnimation::UpdateAnimations();
    EXPECT_TRUE(runningGone);
    EXPECT_TRUE(raisedBasicAnimation.empty()) << "a stopped animation sends nothing";

    // Pointers the list does not hold: one never added, one already deleted.
    ProbeAnimation stranger(100, nullptr);
    BasicAnimation::RemoveAnimation(&stranger);
    BasicAnimation::RemoveAnimation(running);
    BasicAnimation::RemoveAnimation(nullptr);

    auto *released = new ProbeAnimation(1000, &releasedGone);
    BasicAnimation::AddAnimation(released);
    BasicAnimation::AddAnimation(new ProbeAnimation(1000, nullptr));
    BasicAnimation::UpdateAnimations();
    BasicAnimation::AddAnimation(new ProbeAnimation(1000, nullptr));
    BasicAnimation::ReleaseAnimations();
    EXPECT_TRUE(releasedGone);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
    BasicAnimation::RemoveAnimation(released);
    BasicAnimation::UpdateAnimations();
    EXPECT_TRUE(raisedBasicAnimation.empty());
}

// [SECTION] Easings and tweens on elements

TEST(BiasTest, SharedCurvesAreHandedOutBetweenCreationAndRelease) {
    EXPECT_FLOAT_EQ(BiasIn().Evaluate(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(BiasOut().Evaluate(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(BasicBias().Evaluate(0.3f), 0.3f);
    BasicAnimation::CreateBiases();
    ASSERT_NE(BasicAnimation::s_biasIn, nullptr);
    EXPECT_FLOAT_EQ(BasicAnimation::s_biasOut->Evaluate(0.5f), 0.75f);
    BasicAnimation::ReleaseAnimations();
    EXPECT_EQ(BasicAnimation::s_biasIn, nullptr);
    // A null easing after the release is still the linear one.
    BasicAnimation late(false, nullptr, 100, BasicAnimation::s_biasIn);
    EXPECT_FLOAT_EQ(late.bias->Evaluate(0.3f), 0.3f);
}

BiasIn kIn;
BiasOut kOut;

class TweenTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        EventHandler::reset();
        raisedBasicAnimation.clear();
        carried.clear();
        EventHandler::appendStaticCallback("EVENT_ANIMATION_COMPLETE", Carry);
        EventHandler::appendStaticCallback("EVENT_ANIMATION_LOOPING", Carry);
        element = new KUIElement(KUIElement::s_root);
    }
    void TearDown() override {
        BasicAnimation::ReleaseAnimations();
        EventHandler::reset();
        testsupport::UITest::TearDown();
    }
    static void Carry(EEvent *event) {
        raisedBasicAnimation.push_back(event->GetName());
        carried.push_back(static_cast<EEventElement *>(event)->GetElement());
    }
    static void Run(int updates) {
        for (int i = 0; i < updates; ++i)
            BasicAnimation::UpdateAnimations();
    }

    static inline std::vector<KUIElement *> carried;
    KUIElement *element = nullptr;
};

TEST_F(TweenTest, NoDurationIsOneFrameReachingTheEnd) {
    for (int32_t ms : {0, -250}) {
        raisedBasicAnimation.clear();
        element->setAlpha(0.0f);
        BasicAnimation::AddAnimation(new AnimationAlpha(element, ms, 0.5f));
        BasicAnimation::UpdateAnimations();
        EXPECT_EQ(element->alpha, 0.5f) << ms;
        EXPECT_EQ(raisedBasicAnimation, std::vector<std::string>{"EVENT_ANIMATION_COMPLETE"}) << ms;
        EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
    }
}

TEST_F(TweenTest, AlphaFadeReachesEachFifteenthThenCompletesWithTheElement) {
    element->setAlpha(0.0f);
    BasicAnimation::AddAnimation(new AnimationAlpha(element, 500, 1.0f));
    for (int k = 1; k <= 15; ++k) {
        EXPECT_TRUE(raisedBasicAnimation.empty()) << "frame " << k;
        BasicAnimation::UpdateAnimations();
        EXPECT_FLOAT_EQ(element->alpha, static_cast<float>(k) / 15.0f) << "frame " << k;
    }
    EXPECT_EQ(raisedBasicAnimation, std::vector<std::string>{"EVENT_ANIMATION_COMPLETE"});
    EXPECT_EQ(carried, std::vector<KUIElement *>{element});
    BasicAnimation::UpdateAnimations();
    EXPECT_EQ(raisedBasicAnimation.size(), 1u);
}

TEST_F(TweenTest, PositionStartsFromTruncatedCoordinates) {
    element->setPosition(10.7f, -5.9f);
    BasicAnimation::AddAnimation(new AnimationPosition(element, 67, 20, 5)); // 2 frames
    EXPECT_EQ(element->x, 10.7f) << "Begin reads, it does not move";
    BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(element->x, 15.0f);
    EXPECT_FLOAT_EQ(element->y, 0.0f);
    BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(element->x, 20.0f);
    EXPECT_FLOAT_EQ(element->y, 5.0f);
}

TEST_F(TweenTest, RotationAndScaleMoveFromTheStartWithTheEasing) {
    element->setRotation(10.0f);
    element->setScaleXY(1.0f, 2.0f);
    BasicAnimation::AddAnimation(new AnimationRotation(element, 67, 50.0f, &kIn));
    BasicAnimation::AddAnimation(new AnimationScale(element, 67, 3.0f, 0.0f, &kOut));
    BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(element->rotation, 10.0f + 40.0f * 0.25f);
    EXPECT_FLOAT_EQ(element->scaleX, 1.0f + 2.0f * 0.75f);
    EXPECT_FLOAT_EQ(element->scaleY, 2.0f - 2.0f * 0.75f);
    BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(element->rotation, 50.0f);
    EXPECT_FLOAT_EQ(element->scaleY, 0.0f);
}

TEST_F(TweenTest, WobblesStepByARandomSignAndHoldToTheirRange) {
    // The signs the game's generator will give, drawn ahead from the same seed.
    TessalyExtensions::SeedRandom(6982);
    std::vector<float> signs;
    for (int i = 0; i < 24; ++i)
        signs.push_back(TessalyExtensions::RandomInt(0, 1) == 0 ? -1.0f : 1.0f);
    TessalyExtensions::SeedRandom(6982);

    auto *skewed = new KUIElement(KUIElement::s_root);
    auto *crossed = new KUIElement(KUIElement::s_root);
    element->setRotation(9.5f);
    element->setScale(1.0f);
    skewed->setSkew(0.0f, 4.0f);
    // Each frame draws in list order: rotation, scale, skew, crossed.
    BasicAnimation::AddAnimation(new AnimationRotateFluctuating(element, 1000, -100.0f, 10.0f, 1.0f));
    BasicAnimation::AddAnimation(new AnimationScaleFluctuating(element, 1000, 0.9f, 1.05f, 0.1f));
    BasicAnimation::AddAnimation(new AnimationSkewFluctuating(skewed, 1000, -0.15f, 0.15f, 0.1f));
    BasicAnimation::AddAnimation(new AnimationRotateFluctuating(crossed, 1000, 5.0f, 2.0f, 1.0f));
    float rotation = 9.5f, scale = 1.0f, skew = 0.0f;
    bool clampedAtMaximum = false;
    auto hold = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };
    for (int frame = 0; frame < 6; ++frame) {
        BasicAnimation::UpdateAnimations();
        if (rotation + signs[frame * 4] > 10.0f) clampedAtMaximum = true;
        rotation = hold(rotation + signs[frame * 4], -100.0f, 10.0f);
        scale = hold(scale + 0.1f * signs[frame * 4 + 1], 0.9f, 1.05f);
        skew = hold(skew + 0.1f * signs[frame * 4 + 2], -0.15f, 0.15f);
        EXPECT_FLOAT_EQ(element->rotation, rotation) << frame;
        EXPECT_FLOAT_EQ(element->scaleX, scale) << frame;
        EXPECT_FLOAT_EQ(element->scaleY, scale) << frame;
        EXPECT_FLOAT_EQ(skewed->skewX, skew) << frame;
        EXPECT_EQ(skewed->skewY, 0.0f);
        EXPECT_EQ(crossed->rotation, 2.0f) << "a minimum above the maximum gives the maximum";
    }
    EXPECT_TRUE(clampedAtMaximum) << "the seed gives no step past the maximum";
    EXPECT_EQ(BasicAnimation::CountAnimations(), 4u) << "wobbles run until stopped";
}

TEST_F(TweenTest, AnInactiveScaleWobbleLeavesTheScale) {
    element->setScale(2.0f);
    BasicAnimation::AddAnimation(
        new AnimationScaleFluctuating(element, 1000, 0.0f, 9.0f, 1.0f, nullptr, true, false));
    Run(3);
    EXPECT_EQ(element->scaleX, 2.0f);
}

// [SECTION] Chains, loops and stopping

std::vector<std::string> *journal = nullptr;

// Notes its begin and its eased values in the shared journal.
class JournalAnimation : public BasicAnimation {
public:
    JournalAnimation(std::string theTag, KUIElement *target, int32_t durationMs, bool loops = false,
                     bool *deleted = nullptr)
        : BasicAnimation(loops, target, durationMs), tag(std::move(theTag)), deletedFlag(deleted) {}
    ~JournalAnimation() override {
        if (deletedFlag) *deletedFlag = true;
    }
    void Begin() override { journal->push_back(tag + " begin"); }
    void Apply(float e) override { journal->push_back(tag + " apply " + std::to_string(e).substr(0, 4)); }

    std::string tag;
    bool *deletedFlag;
};

class ChainTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        journal = &log;
        EventHandler::appendStaticCallback("EVENT_ANIMATION_COMPLETE",
                                           [](EEvent *) { journal->push_back("complete"); });
        EventHandler::appendStaticCallback("EVENT_ANIMATION_LOOPING",
                                           [](EEvent *) { journal->push_back("looping"); });
    }
    void TearDown() override {
        TweenTest::TearDown();
        journal = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(ChainTest, AFollowUpBeginsInTheLastFrameBeforeTheEventAndStepsOneFrameLater) {
    auto *a = new JournalAnimation("A", element, 67);
    a->nextAnimations.push_back(new JournalAnimation("B", element, 33));
    BasicAnimation::AddAnimation(a);
    BasicAnimation::UpdateAnimations();
    BasicAnimation::UpdateAnimations();
    EXPECT_EQ(log,
              (std::vector<std::string>{"A begin", "A apply 0.50", "A apply 1.00", "B begin", "complete"}));
    log.clear();
    BasicAnimation::UpdateAnimations();
    EXPECT_EQ(log, (std::vector<std::string>{"B apply 1.00", "complete"}));
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

TEST_F(ChainTest, ALoopSignalsEachRunNeverCompletesAndStartsIdleLoopFollowUps) {
    auto *owner = new JournalAnimation("L", nullptr, 67, true);
    // Three frames: still running when the owner loops two frames later.
    owner->loopAnimations.push_back(new JournalAnimation("F", nullptr, 100));
    BasicAnimation::AddAnimation(owner);
    Run(2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"L begin", "L apply 0.50", "L apply 1.00", "F begin", "looping"}));
    log.clear();
    Run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"L apply 0.50", "F apply 0.33", "L apply 1.00", "looping",
                                             "F apply 0.66"}))
        << "the running follow-up is not started twice";
    log.clear();
    Run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"L apply 0.50", "F apply 1.00", "complete", "L apply 1.00",
                                             "F begin", "looping", "L apply 0.50", "F apply 0.33"}))
        << "a finished follow-up starts over at the next loop";
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1) << "only the follow-up completes";
    // Stopping the owner while its follow-up runs: the list finishes the
    // follow-up, then deletes it.
    BasicAnimation::RemoveAnimation(owner);
    log.clear();
    Run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"F apply 0.66", "F apply 1.00", "complete"}));
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

TEST_F(ChainTest, UnstartedFollowUpsGoWithTheirAnimation) {
    bool nextGone = false, loopGone = false;
    auto *a = new JournalAnimation("A", nullptr, 1000, true);
    a->nextAnimations.push_back(new JournalAnimation("N", nullptr, 100, false, &nextGone));
    a->loopAnimations.push_back(new JournalAnimation("O", nullptr, 100, false, &loopGone));
    BasicAnimation::AddAnimation(a);
    BasicAnimation::UpdateAnimations();
    BasicAnimation::RemoveAnimation(a);
    BasicAnimation::UpdateAnimations();
    EXPECT_TRUE(nextGone);
    EXPECT_TRUE(loopGone);
}

TEST_F(ChainTest, StoppingAnElementFromAListenerDuringTheStep) {
    static KUIElement *target;
    static bool pendingGone;
    target = element;
    pendingGone = false;
    bool activeGone = false, otherGone = false;
    // The trigger runs first; its listener queues one more tween of the
    // element and then stops all of them.
    auto *trigger = new BasicAnimation(false, nullptr, 0);
    trigger->SetCompleteEvent(new EEvent("EVENT_STOP_IT"));
    EventHandler::appendStaticCallback("EVENT_STOP_IT", [](EEvent *) {
        BasicAnimation::AddAnimation(new JournalAnimation("P", target, 100, false, &pendingGone));
        BasicAnimation::StopAnimationsOfElement(target);
        EXPECT_TRUE(pendingGone) << "a queued one is deleted at once";
    });
    BasicAnimation::AddAnimation(trigger);
    BasicAnimation::AddAnimation(new JournalAnimation("E", element, 1000, false, &activeGone));
    BasicAnimation::AddAnimation(new JournalAnimation("X", nullptr, 1000, false, &otherGone));
    BasicAnimation::UpdateAnimations();
    EXPECT_TRUE(pendingGone);
    EXPECT_TRUE(activeGone) << "a running one is deleted by the purge";
    EXPECT_FALSE(otherGone);
    EXPECT_EQ(log, (std::vector<std::string>{"E begin", "X begin", "P begin", "X apply 0.03"}))
        << "no step touches the element after the stop";
    EXPECT_EQ(std::count(raisedBasicAnimation.begin(), raisedBasicAnimation.end(), "EVENT_ANIMATION_COMPLETE"), 0);
}

TEST_F(ChainTest, StoppingAnElementTakesItsLoopFollowersOutOfTheirLoops) {
    bool idleGone = false, runningGone = false;
    auto *owner = new JournalAnimation("L", nullptr, 33, true);
    auto *other = new JournalAnimation("K", nullptr, 67, true);
    owner->loopAnimations.push_back(new JournalAnimation("R", element, 1000, false, &runningGone));
    owner->loopAnimations.push_back(other);
    other->loopAnimations.push_back(new JournalAnimation("I", element, 33, false, &idleGone));
    BasicAnimation::AddAnimation(owner);
    Run(2); // R and K run since the first loop; K has not looped yet
    BasicAnimation::StopAnimationsOfElement(element);
    EXPECT_TRUE(idleGone) << "an idle follower is deleted at once";
    EXPECT_FALSE(runningGone) << "a running one at the next purge";
    EXPECT_EQ(owner->loopAnimations, std::vector<BasicAnimation *>{other});
    EXPECT_TRUE(other->loopAnimations.empty());
    log.clear();
    Run(3);
    EXPECT_TRUE(runningGone);
    for (const std::string &line : log)
        EXPECT_TRUE(line[0] == 'L' || line[0] == 'K' || line == "looping") << line;
}

} // namespace
