// A stop request from outside the game (SIGTERM, as a session ending sends
// it) while the player is on the map: the real signal reaches the game's
// handler, the next frame closes the game window, the run ends, and the
// game played since the last save point is saved before the shut-down.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "engine/platform/os/KProcessStop.h"
#include "game/app/Orvanta2.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/ui/widgets/GuiTextbox.h"
#include "tests/game/app/StagedRun.h"
#include "tests/game/app/StagedRunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using stagedrun::TopName;

class StopRequestTest : public apptest::StagedRunTest {
protected:
    void SetUp() override {
        StagedRunTest::SetUp();
        for (int i = 0; i < 3; ++i)
            sigaction(kSignals[i], nullptr, &previous[i]);
        KProcessStop::reset();
        // The handlers without the watcher, which would end the test's
        // process should a frame here be slow.
        KProcessStop::watch(false);
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i)
            sigaction(kSignals[i], &previous[i], nullptr);
        KProcessStop::reset();
        StagedRunTest::TearDown();
    }

    // The start-up to the naming screen, "Ann" named, and the map opened
    // from the menu with the avatar made.
    ViewMap *OpenMap() {
        Prepare();
        for (int32_t i = 0; i < 1500 && TopName() != "ViewNewProfile"; ++i) {
            stagedrun::PlayMoviesAndSound();
            RunFrames(1);
        }
        auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
        if (!naming || !naming->nameField) return nullptr;
        RunFrames(10);
        naming->nameField->setText("Ann");
        if (!stagedrun::Click(naming, "BTN_CONFIRM")) return nullptr;
        RunFrames(2);
        if (TopName() != "ViewMain" || !g_player) return nullptr;
        g_player->initializedAvatar = true;
        if (g_tutorial) g_tutorial->enabled = false;
        EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
        RunFrames(2);
        return g_viewMap;
    }

    static constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction previous[3] {};
};

TEST_P(StopRequestTest, SigtermOnTheMapClosesTheGameAndSavesWhatWasPlayed) {
    ASSERT_NE(OpenMap(), nullptr);
    ASSERT_EQ(TopName(), "ViewMap");
    const std::string saved = dir.file("state/v43_Ann__GAME.xml");
    ASSERT_EQ(testsupport::readFile(saved).find("12345"), std::string::npos);
    // Played since the last save point.
    g_player->SetMoney("onhand", 12345.0f);

    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(KProcessStop::requested());
    EXPECT_EQ(KProcessStop::exitStatus(), 128 + SIGTERM);
    // The frame that takes the close ends the loop.
    EXPECT_EQ(RunFrames(5), 1);
    game->FinishRun();
    shutDown = true;

    EXPECT_NE(testsupport::readFile(saved).find("12345"), std::string::npos);
    const std::vector<std::string> lines = LogLinesWith({"stop request"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("System: stop request (SIGTERM); closing the game"), std::string::npos);
    EXPECT_NE(lines[1].find("Game: ending after a stop request (SIGTERM), the game saved"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StopRequestTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool> &) { return std::string("Wide"); });

} // namespace
