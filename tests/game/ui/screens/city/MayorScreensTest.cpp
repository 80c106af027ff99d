// The mayor manager with the screens' waits on their animation list: the
// new mayor's popup comes nine frames after the election (300 ms at 30
// frames a second), quitting first is clean, and a wait's name stops only
// that wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "tests/game/sim/city/MayorTestSupport.h"
#include "tests/game/ui/screens/CityScreensFixture.h"

namespace {

using namespace mayortest;

class MayorScreensTest : public MayorFixture<screentest::CityScreensFixture> {
protected:
    void TearDown() override {
        BasicAnimation::ReleaseAnimations();
        MayorFixture::TearDown();
    }
    // Updates the animations until "JUST_ELECTED" shows; the number of
    // updates it took, or -1 after 30.
    static int FramesUntilPopup(EventLog &log) {
        for (int frame = 1; frame <= 30; ++frame) {
            BasicAnimation::UpdateAnimations();
            if (auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
                popup && popup->GetPopupId() == "JUST_ELECTED")
                return frame;
        }
        return -1;
    }
};

TEST_F(MayorScreensTest, PlayerElectedAndReelected) {
    std::vector<int> frames;
    ExpectPlayerElectedTwice(
        [&frames](EventLog &log) {
            frames.push_back(FramesUntilPopup(log));
            return frames.back();
        },
        [] {
            BasicAnimation::UpdateAnimations();
            return BasicAnimation::CountAnimations();
        });
    EXPECT_EQ(frames, (std::vector<int>{9, 9}));
}

// A name the simulation kept after its wait ended is no other wait's: the
// screens' animation list reuses the memory of the waits it deletes.
TEST_F(MayorScreensTest, AnEndedWaitsNameStopsNoOtherWait) {
    EventLog log({"EVENT_NEW_MAYOR"});
    const uint32_t first = ScreenListener::RaiseAfter(100, new EEvent("EVENT_NEW_MAYOR"));
    ASSERT_NE(first, 0u);
    for (int i = 0; i < 5; ++i)
        BasicAnimation::UpdateAnimations();
    ASSERT_EQ(log.Count("EVENT_NEW_MAYOR"), 1u);
    ASSERT_EQ(BasicAnimation::CountAnimations(), 0u);

    const uint32_t second = ScreenListener::RaiseAfter(100, new EEvent("EVENT_NEW_MAYOR"));
    EXPECT_NE(second, first);
    ScreenListener::CancelRaise(first);
    for (int i = 0; i < 5; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(log.Count("EVENT_NEW_MAYOR"), 2u);

    // Cancelled in time, queued or running, a wait raises nothing.
    for (int updates : {0, 1}) {
        const uint32_t wait = ScreenListener::RaiseAfter(100, new EEvent("EVENT_NEW_MAYOR"));
        for (int i = 0; i < updates; ++i)
            BasicAnimation::UpdateAnimations();
        ScreenListener::CancelRaise(wait);
        for (int i = 0; i < 5; ++i)
            BasicAnimation::UpdateAnimations();
        EXPECT_EQ(log.Count("EVENT_NEW_MAYOR"), 2u) << updates;
        EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
    }
}

TEST_F(MayorScreensTest, QuittingBeforeThePopupIsClean) {
    for (int updates : {0, 1}) {
        BuildWithPlayerJustElected();
        EventLog log({"EVENT_POPUP"});
        for (int i = 0; i < updates; ++i)
            BasicAnimation::UpdateAnimations();
        // Shut-down: the animations go first, then the city.
        BasicAnimation::ReleaseAnimations();
        DestroyCityWorld();
        BasicAnimation::UpdateAnimations();
        EXPECT_EQ(log.Count("EVENT_POPUP"), 0u);
    }

    // A city torn down while the wait runs stops it.
    BuildWithPlayerJustElected();
    EventLog log({"EVENT_POPUP"});
    BasicAnimation::UpdateAnimations();
    DestroyCityWorld();
    for (int i = 0; i < 12; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(log.Count("EVENT_POPUP"), 0u);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

} // namespace
