// The stadium played on the staged data in both layouts: the result board
// waits above the window, comes down for a watched game where it covers no
// title, no bar and no text or button of the panel (the skip button stands
// on the panel meanwhile), and goes up again once
// the game is over, before the result's notice, the watch button and the
// tab row come back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "game/sim/characters/Player.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiScreenShow.h"
#include "game/ui/panels/InterfaceStadium.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuildingStadium.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/CityScreensPlay.h"
#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/GoldenPicture.h"
#include "tests/support/TestSupport.h"

namespace {

// Frames a game takes from the watch button to its result, at most.
constexpr int32_t kMatchFrames = 900;

class StadiumPlayTest : public cityplay::CityScreensPlay {
protected:
    using Box = drawcheck::Box;
    // The last frame under test-output/stadium/, for a person to look at.
    void WritePicture(const std::string &name) const {
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return;
        const std::string folder = std::string(testsupport::programFolder()) + "/test-output";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/stadium").c_str(), 0755);
        const auto &frame = frames.back();
        goldenpicture::WriteRgbPng(folder + "/stadium/" + std::string(GetParam() ? "wide" : "narrow") + "_" +
                                       name + ".png",
                                   frame.width, frame.height, frame.pixels);
    }
    // The board's picture on the window.
    static Box Board(GuiScreenShow *board) {
        KUIElement *picture = FindShown("SPR_JUMBOTRON", board);
        return picture ? drawcheck::ElementBox(picture) : Box{};
    }
    // What the board must leave clear while it is down: the screen's title,
    // the menu bar, and the panel's texts and buttons that stand on the
    // window.
    static std::vector<std::pair<std::string, Box>> KeptClear(ViewBuildingStadium *screen) {
        std::vector<std::pair<std::string, Box>> kept;
        for (const char *name : {"SPR_TITLE_BAR", "TXT_TITLE"})
            if (KUIElement *title = FindShown(name, screen)) kept.push_back({name, drawcheck::ElementBox(title)});
        if (g_menuBar) kept.push_back({"the menu bar", drawcheck::ElementBox(g_menuBar)});
        std::vector<KUIElement *> parts;
        std::vector<GuiText *> texts;
        AllShown<GuiText>(screen->stadiumPanel, texts);
        parts.assign(texts.begin(), texts.end());
        if (KUIElement *skip = FindShown("BTN_SKIP", screen->stadiumPanel)) parts.push_back(skip);
        for (KUIElement *part : parts) {
            const Box box = drawcheck::ElementBox(part);
            const char *text =
                part->hasClassTag("KUIText") ? static_cast<KUIText *>(part)->getText() : nullptr;
            if (box.x1 > 0 && box.y1 > 0 && box.x0 < 1600 && box.y0 < 900 && box.x1 > box.x0)
                kept.push_back({text && *text ? text : part->getName() ? part->getName() : "?", box});
        }
        return kept;
    }
};

TEST_P(StadiumPlayTest, TheResultBoardComesDownClearOfTheTitlesAndGoesUpAfterTheGame) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann", [] { g_player->SetMoney("onhand", 500.0f); }));
    ASSERT_TRUE(Visit("bldg_stadium"));
    auto *screen = dynamic_cast<ViewBuildingStadium *>(TopView());
    ASSERT_NE(screen, nullptr) << Describe();
    StepUntil([screen] { return screen->currentPanel && !screen->currentPanel->isAnimating(); },
              kScreenFrames);
    AcceptPopups();
    Step(30);
    auto *board = dynamic_cast<GuiScreenShow *>(screen->namedElements["screen"]);
    ASSERT_NE(board, nullptr);
    EXPECT_LE(Board(board).y1, 0) << "the board waits at " << Board(board).Text() << ", not above the window";

    ASSERT_TRUE(ClickShown("BTN_WATCH"));
    ASSERT_TRUE(StepUntil([board] { return board->slidIn && !board->isAnimating(); }, kScreenFrames));
    // The result pops up on the board.
    Step(30);
    WritePicture("result");
    const Box down = Board(board);
    EXPECT_GT(down.y0, 0) << "the board comes down onto the window";
    for (const auto &[what, box] : KeptClear(screen))
        EXPECT_FALSE(down.Meets(box))
            << "the board at " << down.Text() << " covers " << what << " at " << box.Text();
    // The skip button stands on the panel, not over its frame's corner.
    KUIElement *frame = FindShown("SPR_PANEL", screen->stadiumPanel);
    KUIElement *skip = FindShown("BTN_SKIP", screen->stadiumPanel);
    ASSERT_TRUE(frame && skip);
    const Box panel = drawcheck::ElementBox(frame);
    const Box button = drawcheck::ElementBox(skip);
    EXPECT_TRUE(drawcheck::Inside(button, panel))
        << "the skip button at " << button.Text() << " leaves the panel at " << panel.Text();

    // Once the game is over the board goes up, and only then do the tab row
    // and the result's notice come back.
    ASSERT_TRUE(StepUntil([screen] { return screen->tabRow->tabBar->visible; }, kMatchFrames)) << Describe();
    EXPECT_FALSE(board->slidIn);
    EXPECT_FALSE(board->isAnimating());
    EXPECT_LE(Board(board).y1, 0) << "after the game the board stays at " << Board(board).Text();
    Step(30);
    WritePicture("after");
    EXPECT_LE(Board(board).y1, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StadiumPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
