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
    MayorManager &mayor = Build(Data(kNpcs, EdictTable(3, 1)));
    EventLog log({"EVENT_TROPHY_ADD", "EVENT_PHONE_ADDED", "EVENT_SHOW_NEWSPAPER", "EVENT_POPUP"});
    mayor.adjustPopularity("PLAYER", "BLDG_BANK", 10);
    mayor.adjustPopularity("PLAYER", "BLDG_HALL", 10);

    for (int32_t day : {8, 18}) {
        SCOPED_TRACE(day);
        log.Clear();
        g_player->history.clear();
        g_player->score = 0;
        mayor.currentEdictID = "E_OLD";
        mayor.availEdicts.clear();
        Step(day);
        ASSERT_TRUE(mayor.isPlayerMayor());
        ASSERT_EQ(g_player->history.size(), 1u);
        EXPECT_EQ(g_player->history[0].type, 33);
        EXPECT_EQ(g_player->history[0].stringID, "HISTORY_MAYOR");
        std::vector<std::string> names;
        for (const auto &event : log.events)
            names.push_back(event->GetName());
        EXPECT_EQ(names, (std::vector<std::string>{"EVENT_TROPHY_ADD", "EVENT_PHONE_ADDED",
                                                   "EVENT_SHOW_NEWSPAPER"}));
        auto *trophy = log.Last<EEventTrophy>("EVENT_TROPHY_ADD");
        ASSERT_NE(trophy, nullptr);
        EXPECT_EQ(trophy->GetString(), "TROPHY_BABYKISSER");
        EXPECT_EQ(trophy->GetInt(), 1);
        EXPECT_EQ(log.Last<EEventAlert>("EVENT_PHONE_ADDED")->GetAlert().type, 204);
        EXPECT_EQ(log.Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER")->GetValues(),
                  std::vector<std::string>{g_player->GetName()});
        EXPECT_EQ(g_player->score, 2 * 1000 + 15000);
        EXPECT_EQ(mayor.availEdicts.size(), 3u);
        EXPECT_EQ(mayor.availEdicts.front(), "E00");
        EXPECT_EQ(mayor.currentEdictID, "E00");

        ASSERT_NE(mayor.newMayorTimer, nullptr);
        const int frames = FramesUntilPopup(log);
        EXPECT_GE(frames, 1);
        EXPECT_LE(frames, 10);
        auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
        EXPECT_EQ(popup->GetTitle(), "");
        EXPECT_EQ(popup->GetBody(), "NEW_MAYOR");
        EXPECT_EQ(popup->GetSound(), "");
        EXPECT_EQ(mayor.newMayorTimer, nullptr);
        BasicAnimation::UpdateAnimations();
        EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
        EXPECT_EQ(log.Count("EVENT_POPUP"), 1u);
    }
}

TEST_F(MayorScreensTest, QuittingBeforeThePopupIsClean) {
    for (int updates : {0, 1}) {
        MayorManager &mayor = Build();
        EventLog log({"EVENT_POPUP"});
        mayor.adjustPopularity("PLAYER", "BLDG_BANK", 10);
        mayor.adjustPopularity("PLAYER", "BLDG_HALL", 10);
        Step(8);
        ASSERT_NE(mayor.newMayorTimer, nullptr);
        for (int i = 0; i < updates; ++i)
            BasicAnimation::UpdateAnimations();
        // Shut-down: the animations go first, then the city.
        BasicAnimation::ReleaseAnimations();
        DestroyCityWorld();
        BasicAnimation::UpdateAnimations();
        EXPECT_EQ(log.Count("EVENT_POPUP"), 0u);
    }

    // A city torn down while the timer runs stops it.
    MayorManager &mayor = Build();
    EventLog log({"EVENT_POPUP"});
    mayor.adjustPopularity("PLAYER", "BLDG_BANK", 10);
    mayor.adjustPopularity("PLAYER", "BLDG_HALL", 10);
    Step(8);
    ASSERT_NE(mayor.newMayorTimer, nullptr);
    BasicAnimation::UpdateAnimations();
    DestroyCityWorld();
    for (int i = 0; i < 12; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(log.Count("EVENT_POPUP"), 0u);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

} // namespace
