// The tween animations' frame counts, completion and replaced completion
// event, looping, and stopping: queued, running, released, or a pointer the
// list no longer holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/gui/BasicAnimation.h"

namespace {

std::vector<std::string> raised;

void Keep(EEvent *event) {
    raised.push_back(event->GetName());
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
        raised.clear();
        for (const char *name : {"EVENT_ANIMATION_COMPLETE", "EVENT_ANIMATION_LOOPING", "EVENT_DONE"})
            EventHandler::appendStaticCallback(name, Keep);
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
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(animation->applied.size(), 2u);
    BasicAnimation::UpdateAnimations();
    EXPECT_TRUE(deleted) << "purged in the update that finished it";
    EXPECT_EQ(raised, std::vector<std::string>{"EVENT_ANIMATION_COMPLETE"});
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
    EXPECT_EQ(raised, (std::vector<std::string>{"EVENT_DONE", "EVENT_ANIMATION_LOOPING",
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
    EXPECT_TRUE(raised.empty()) << "a stopped animation sends nothing";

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
    EXPECT_TRUE(raised.empty());
}

} // namespace
