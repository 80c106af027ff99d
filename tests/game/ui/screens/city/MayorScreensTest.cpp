// The mayor manager with the screens' animation list: the new mayor's
// popup comes within ten frames of the election, and quitting first is
// clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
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
    ExpectPlayerElectedTwice(FramesUntilPopup, [] {
        BasicAnimation::UpdateAnimations();
        return BasicAnimation::CountAnimations();
    });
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

    // A city torn down while the timer runs stops it.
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
