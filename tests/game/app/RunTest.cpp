#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "engine/platform/os/KWindowSystemHeadless.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/frontend/ViewLoading.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/ui/hud/GuiStars.h"
#include "game/framework/GameData.h"
#include "game/ui/widgets/GuiSprite.h"
#include "tests/game/app/RunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// A view that closes itself in its first update.
class ClosingView : public View {
public:
    ClosingView() : View("ClosingView") {}
    void Update() override { Close(nullptr); }
};

// A view that makes an element without a parent in each update.
class LitteringView : public View {
public:
    LitteringView() : View("LitteringView") {}
    void Update() override { new KUIElement(nullptr); }
};

// A view that counts its updates.
class CountingView : public View {
public:
    CountingView() : View("CountingView") {}
    void Update() override { ++updates; }
    int32_t updates = 0;
};

class RunTest : public apptest::RunFixture {};

TEST_F(RunTest, PreparationBuildsTheLayersTheLoadingSpritesAndTheRootView) {
    Prepare();
    ASSERT_NE(View::gameLayer, nullptr);
    EXPECT_STREQ(View::gameLayer->getName(), "layerOV2");
    EXPECT_EQ(View::gameLayer->getParent(), KUIElement::s_root);
    EXPECT_EQ(View::gameLayer->getWidth(), 1200.0f);
    ASSERT_NE(View::viewParent, nullptr);
    EXPECT_STREQ(View::viewParent->getName(), "layerView");
    EXPECT_EQ(View::viewParent->getParent(), View::gameLayer);
    EXPECT_EQ(View::viewParent->getHeight(), 900.0f);

    ASSERT_FALSE(View::GetViewStack().empty());
    EXPECT_EQ(View::GetViewStack().front()->GetClassName(), "ViewRoot");
    EXPECT_EQ(View::GetViewStack().front()->getParent(), View::viewParent);
    EXPECT_NE(g_gameData, nullptr) << "the views file's document, empty when the file is missing";

    ASSERT_NE(Orvanta2::loadingSprite, nullptr);
    EXPECT_STREQ(Orvanta2::loadingSprite->getName(), "LoadingAnim");
    EXPECT_EQ(Orvanta2::loadingSprite->layer, 18);
    EXPECT_FALSE(Orvanta2::loadingSprite->visible);
    EXPECT_EQ(LoadingIndicator::GetLayer(), 18);
    EXPECT_FALSE(LoadingIndicator::IsEnabled());
    EXPECT_EQ(game->tickAccumulator, 0.0);
}

// The game layer's children of the class tag, or named so.
int32_t CountNamed(const char *name) {
    int32_t count = 0;
    for (KUIElement *child = View::gameLayer ? View::gameLayer->children.head : nullptr; child;
         child = static_cast<KUIElement *>(child->next))
        if (std::strcmp(child->getName(), name) == 0) ++count;
    return count;
}

TEST_F(RunTest, TheRootOpensTheLoadingScreenWhichLoadsOnceAndTheProgramEndsWithTheMainMenu) {
    Prepare();
    ASSERT_EQ(View::GetViewStack().size(), 2u);
    auto *loading = dynamic_cast<ViewLoading *>(View::GetTopView());
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(View::GetViewStack().front()->visible) << "the root stays visible underneath";
    EXPECT_EQ(loading->alpha, 0.0f);

    // Half-way through the fade-in nothing is loaded yet.
    RunFrames(10, 25.0);
    EXPECT_EQ(g_database, nullptr);
    EXPECT_EQ(loading->state, 0);
    EXPECT_GT(loading->alpha, 0.0f);

    RunFrames(11, 25.0);
    EXPECT_EQ(loading->state, 1) << "fully shown: loaded, now fading out";
    EXPECT_NE(g_database, nullptr);
    EXPECT_NE(g_router, nullptr);
    EXPECT_NE(g_tutorial, nullptr);
    EXPECT_NE(g_player, nullptr);
    EXPECT_NE(View::GetPauseOverlay(), nullptr);
    EXPECT_EQ(CountNamed("GuiNotification"), 1);
    EXPECT_EQ(CountNamed("GuiStars"), GuiStars::kTypeCount * GuiStars::kInstancesPerType);

    // The start-up chain runs to the main menu, whose close ends the loop.
    for (int32_t i = 0; i < 1000 && View::GetTopView()->GetClassName() != "ViewMain"; ++i)
        RunFrames(1, 25.0);
    ASSERT_EQ(View::GetTopView()->GetClassName(), "ViewMain");
    View::GetTopView()->Close(nullptr);
    const size_t presented = FramesPresented();
    const int32_t ran = RunFrames(100, 25.0);
    EXPECT_EQ(ran, 2) << "the menu goes in the first frame, the root in the second";
    EXPECT_TRUE(View::GetViewStack().empty());
    EXPECT_TRUE(window->isQuitRequested());
    EXPECT_EQ(FramesPresented(), presented + size_t(ran)) << "the last frame is still presented";
    EXPECT_EQ(CountNamed("GuiNotification"), 1) << "the load ran once";

    std::vector<int32_t> steps;
    Orvanta2::shutdownTrace = &steps;
    ShutDown();
    Orvanta2::shutdownTrace = nullptr;
    std::vector<int32_t> expected(19);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(Orvanta2::mainLoopEnded);
    EXPECT_EQ(View::gameLayer, nullptr);
    EXPECT_EQ(View::viewParent, nullptr);
    EXPECT_EQ(View::GetPauseOverlay(), nullptr);
    EXPECT_EQ(KUIElement::s_root, nullptr);
    EXPECT_EQ(KUIElement::s_window, nullptr);
    EXPECT_EQ(g_gameData, nullptr);
    EXPECT_EQ(g_database, nullptr);
    EXPECT_EQ(g_router, nullptr);
    EXPECT_EQ(g_tutorial, nullptr);
    EXPECT_EQ(g_player, nullptr);
    EXPECT_EQ(Orvanta2::loadingSprite, nullptr);
    EXPECT_EQ(Orvanta2::performanceDisplay, nullptr);
    EXPECT_EQ(Orvanta2::notification, nullptr);
    EXPECT_TRUE(GuiStars::GetPool(0).empty());
}

TEST_F(RunTest, AViewOtherThanTheLoadingScreenClosingLeavesTheRootOpen) {
    Prepare();
    View::PushView(new ClosingView(), false);
    RunFrames(2);
    ASSERT_EQ(View::GetViewStack().size(), 2u);
    EXPECT_EQ(View::GetTopView()->GetClassName(), "ViewLoading");
    EXPECT_EQ(View::GetViewStack().front()->closeCount, 0);
    EXPECT_FALSE(window->isQuitRequested());
}

TEST_F(RunTest, ClosingTheWindowEndsTheLoopWithViewsStillOpen) {
    Prepare();
    View::PushView(new LitteringView(), false);
    EXPECT_EQ(RunFrames(2), 2);
    window->setQuitRequested(true);
    EXPECT_EQ(RunFrames(3), 1);
    EXPECT_EQ(View::GetViewStack().size(), 3u);
    ShutDown();
    EXPECT_TRUE(View::GetViewStack().empty()) << "the views went with the game layer";
}

TEST_F(RunTest, ElementsMadeWithoutAParentAreGoneAfterTheirFrame) {
    Prepare();
    View::PushView(new LitteringView(), false);
    RunFrames(1);
    EXPECT_EQ(KUIElement::s_defaultContainer->children.head, nullptr);
}

TEST_F(RunTest, PresentingOneFrameInNRunsEveryFrameAndPresentsEachChangeOfTheTopView) {
    Prepare();
    auto *counting = new CountingView();
    View::PushView(counting, false);
    RunFrames(1);
    ASSERT_EQ(View::GetTopView(), counting);
    Orvanta2::SetPresentEvery(4);
    size_t presented = FramesPresented();
    RunFrames(8);
    EXPECT_EQ(counting->updates, 9) << "every frame still runs";
    EXPECT_EQ(FramesPresented() - presented, 2u) << "the fourth and the eighth";

    presented = FramesPresented();
    KGameWithRenderNow::RenderNow(0, -1);
    EXPECT_EQ(FramesPresented(), presented) << "no drawing outside the frames";

    auto *over = new CountingView();
    View::PushView(over, false);
    RunFrames(1);
    ASSERT_EQ(View::GetTopView(), over);
    EXPECT_EQ(FramesPresented() - presented, 1u) << "the new top view's first frame";
    over->Close(nullptr);
    RunFrames(2);
    ASSERT_EQ(View::GetTopView(), counting);
    EXPECT_EQ(FramesPresented() - presented, 2u) << "the frame after it closed, not the one after";

    Orvanta2::SetPresentEvery(1);
    presented = FramesPresented();
    RunFrames(3);
    EXPECT_EQ(FramesPresented() - presented, 3u);
}

struct BarCase {
    int32_t width, height;
    bool bars;
    float barW, barH, secondX, secondY;
};

TEST_F(RunTest, LetterboxBarsFillWhatTheLogicalScreenLeavesOfTheDisplay) {
    writeImage("images/black.jpg", 4, 4, 0xff000000u);
    const BarCase cases[] = {
        {1200, 900, false, 0, 0, 0, 0},
        {1920, 1080, true, 240, 1080, 1680, 0},
        {1200, 1000, true, 1200, 50, 0, 950},
    };
    for (const BarCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Orvanta2::fullscreenWidth = c.width;
        Orvanta2::fullscreenHeight = c.height;
        Orvanta2::placement = Orvanta2::ComputePlacement(c.width, c.height);
        Prepare();
        if (!c.bars) {
            EXPECT_EQ(Orvanta2::leftBar, nullptr);
            EXPECT_EQ(Orvanta2::rightBar, nullptr);
        } else {
            ASSERT_NE(Orvanta2::leftBar, nullptr);
            ASSERT_NE(Orvanta2::rightBar, nullptr);
            for (GuiSprite *bar : {Orvanta2::leftBar, Orvanta2::rightBar}) {
                EXPECT_FLOAT_EQ(bar->getWidth() * bar->scaleX, c.barW);
                EXPECT_FLOAT_EQ(bar->getHeight() * bar->scaleY, c.barH);
                EXPECT_EQ(bar->getParent(), KUIElement::s_root);
            }
            EXPECT_EQ(Orvanta2::leftBar->getX(), 0.0f);
            EXPECT_EQ(Orvanta2::leftBar->getY(), 0.0f);
            EXPECT_EQ(Orvanta2::rightBar->getX(), c.secondX);
            EXPECT_EQ(Orvanta2::rightBar->getY(), c.secondY);
        }
        ShutDown();
        // The next case prepares on a fresh toolkit.
        KUIElement::s_window = window.get();
        KUIElement::initialize();
        prepared = shutDown = false;
    }
}

TEST_F(RunTest, SwitchingFullScreenPlacesTheGameLayerInTheNextFrame) {
    writeImage("images/black.jpg", 4, 4, 0xff000000u);
    Orvanta2::fullscreenWidth = 1920;
    Orvanta2::fullscreenHeight = 1080;
    Orvanta2::placement = Orvanta2::ComputePlacement(1920, 1080);
    Prepare();
    RunFrames(1);
    EXPECT_FALSE(Orvanta2::leftBar->visible);
    EXPECT_EQ(View::gameLayer->getX(), 0.0f);

    Orvanta2::fullscreenFlag = true;
    RunFrames(1);
    EXPECT_TRUE(Orvanta2::leftBar->visible);
    EXPECT_TRUE(Orvanta2::rightBar->visible);
    EXPECT_FLOAT_EQ(View::gameLayer->getX(), 240.0f);
    EXPECT_FLOAT_EQ(View::gameLayer->getY(), 0.0f);
    EXPECT_FLOAT_EQ(View::gameLayer->scaleX, 1.2f);
    EXPECT_FLOAT_EQ(Orvanta2::loadingSprite->getY(), 620.0f * 1.2f);

    Orvanta2::fullscreenFlag = false;
    RunFrames(1);
    EXPECT_FALSE(Orvanta2::leftBar->visible);
    EXPECT_EQ(View::gameLayer->getX(), 0.0f);
    EXPECT_EQ(View::gameLayer->scaleX, 1.0f);
    EXPECT_EQ(Orvanta2::loadingSprite->getY(), 620.0f);
}

} // namespace
