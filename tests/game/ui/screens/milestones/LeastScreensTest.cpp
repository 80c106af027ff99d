// The screens whose content comes later: each builds its template, keeps
// what it is given and lets the player leave with Escape or a click.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/screens/milestones/ViewNewspaper.h"
#include "game/ui/screens/milestones/ViewStats.h"

namespace {

class LeastScreensTest : public ::testing::Test {
protected:
    void TearDown() override {
        View::ClearViewStack();
        // The views' listeners are only marked when the views go.
        EventHandler::reset();
    }
};

TEST_F(LeastScreensTest, EachScreenClosesOnEscapeOrAClickButNotOnOtherKeysOrPresses) {
    std::vector<View *> screens{new ViewStats(nullptr, nullptr)};
    auto *paper = new ViewNewspaper();
    paper->init();
    screens.push_back(paper);
    const std::vector<std::string> tags{"ViewStats", "ViewNewspaper"};
    for (size_t i = 0; i < screens.size(); ++i) {
        View *screen = screens[i];
        EXPECT_TRUE(screen->hasClassTag(tags[i].c_str()));
        View::PushView(screen, false);
        ASSERT_TRUE(screen->active) << tags[i];
        screen->OnKey(LeastScreen::kKeyEscape, false);
        screen->OnKey(41, true);
        screen->OnMouseButton(1, false);
        EXPECT_EQ(screen->closeCount, 0) << tags[i];
        screen->OnKey(LeastScreen::kKeyEscape, true);
        EXPECT_EQ(screen->closeCount, 1) << tags[i];
        EXPECT_FALSE(screen->active);

        screen->closeCount = 0;
        screen->active = true;
        screen->OnMouseButton(1, true);
        EXPECT_EQ(screen->closeCount, 1) << tags[i];
    }
    // The newspaper, with nothing to do but go on, takes Return as Escape.
    paper->closeCount = 0;
    paper->active = true;
    paper->OnKey(7, true);
    EXPECT_EQ(paper->closeCount, 1);
}

TEST_F(LeastScreensTest, TheStatsScreenOwnsItsStoredPlayerAndTheNewspaperKeepsItsHeadline) {
    auto *stored = new XMLData();
    auto *stats = new ViewStats(nullptr, stored);
    EXPECT_EQ(stats->GetStored(), stored);
    delete stats; // the sanitizer build reports a leak if the copy is kept

    ViewNewspaper paper;
    paper.init();
    paper.SetHeadline("NEWS_MAYOR_ELECTED", true, {"Ann", "3"});
    EXPECT_EQ(paper.GetHeadline(), "NEWS_MAYOR_ELECTED");
    EXPECT_TRUE(paper.IsPrize());
    EXPECT_EQ(paper.GetValues(), (std::vector<std::string>{"Ann", "3"}));
}

} // namespace
