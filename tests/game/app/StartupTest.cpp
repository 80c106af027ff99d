// The start-up chain on the frame loop at 30 frames a second: the loading
// screen, the two splashes, the intro movie and the main menu.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/video/KVideo.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/frontend/ViewIntro.h"
#include "game/ui/screens/frontend/ViewLoading.h"
#include "game/ui/screens/frontend/ViewRoot.h"
#include "game/ui/screens/frontend/ViewSplash.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/GuiVideo.h"
#include "tests/game/app/RunFixture.h"
#include "tests/support/SoundTestEnvironment.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

using Masters = std::pair<int32_t, int32_t>;

std::string TopNameStartup() {
    View *top = View::GetTopView();
    return top ? top->GetClassName() : std::string();
}

// The game layer's children named so: the load makes one notification.
int32_t CountNamedStartup(const char *name) {
    int32_t count = 0;
    for (KUIElement *child = View::gameLayer ? View::gameLayer->children.head : nullptr; child;
         child = static_cast<KUIElement *>(child->next))
        if (std::strcmp(child->getName(), name) == 0) ++count;
    return count;
}

class StartupTest : public apptest::RunFixture {
protected:
    void SetUp() override {
        apptest::RunFixture::SetUp();
        KVideo::setThreadEnabled(false);
        std::filesystem::create_directories(dataFile("movies"));
        std::error_code error;
        std::filesystem::copy_file(std::string(ORVANTA_STAGED_DATA) + "/movies/intro.ogv",
                                   dataFile("movies/intro.ogv"), error);
        ASSERT_FALSE(error) << "the staged intro movie is missing";
    }
    void TearDown() override {
        apptest::RunFixture::TearDown();
        KVideo::setThreadEnabled(true);
    }

    // The views file with the chain's templates; the intro plays the movie.
    void WriteViews(const std::string &movie = "movies/intro.ogv") {
        std::ofstream out(dataFile("views_nonWide.dat"));
        out << "<data><views>"
               "<view name=\"VIEWROOT\"/><view name=\"LOADING\"/>"
               "<view name=\"PELLORINSPLASH\"/><view name=\"STUDIOSPLASH\"/>"
               "<view name=\"INTRO\">"
               "<video name=\"VIDEO_INTRO\" event=\"EVENT_INTRO_MOVIE_DONE\" width=\"1200\" height=\"900\">"
               "<file>"
            << movie
            << "</file></video>"
               "<text name=\"TEXT_SKIP_MOVIE\" width=\"300\" height=\"30\"/>"
               "</view>"
               "<view name=\"MAIN\"/>"
               "</views></data>";
    }
    // Runs frames until the top view is of the class; the frames run, or -1
    // when it did not come within the limit.
    int32_t RunUntilTop(const std::string &className, int32_t limit = 400) {
        for (int32_t i = 1; i <= limit; ++i) {
            RunFrames(1);
            if (TopNameStartup() == className) return i;
        }
        return -1;
    }
    // Prepares with the views written and runs the chain to the intro.
    ViewIntro *RunToIntro() {
        Prepare();
        if (RunUntilTop("ViewIntro", 1000) < 0) return nullptr;
        return dynamic_cast<ViewIntro *>(View::GetTopView());
    }
    static void Send(int32_t type, int32_t code = 0) {
        KWindowEvent event;
        event.type = type;
        event.keyCode = code;
        event.button = code;
        View::HandleWindowEvent(&event);
    }
    static KUIElement *Prompt(View *view) { return view->namedElements.at("TEXT_SKIP_MOVIE"); }
};

TEST_F(StartupTest, TheChainRunsFromTheLoadOverBothSplashesAndTheIntroToTheMainMenu) {
    WriteViews("movies/gone.ogv");
    Prepare();
    auto *loading = dynamic_cast<ViewLoading *>(View::GetTopView());
    ASSERT_NE(loading, nullptr);

    RunFrames(14);
    EXPECT_EQ(loading->state, 0);
    EXPECT_EQ(CountNamedStartup("GuiNotification"), 0);
    RunFrames(1);
    EXPECT_EQ(loading->state, 1) << "fully shown after 15 frames: loaded";
    EXPECT_EQ(CountNamedStartup("GuiNotification"), 1);

    RunFrames(14);
    EXPECT_EQ(TopNameStartup(), "ViewLoading");
    RunFrames(1);
    EXPECT_EQ(TopNameStartup(), "ViewPellorinSplash") << "pushed in the frame the loading view is popped";
    EXPECT_EQ(View::GetViewStack().size(), 2u);

    // Every later frame shows a view of the chain over the root.
    std::vector<std::string> chain{"ViewPellorinSplash"};
    for (int32_t i = 0; i < 400 && TopNameStartup() != "ViewMain"; ++i) {
        const size_t before = FramesPresented();
        RunFrames(1);
        EXPECT_EQ(FramesPresented(), before + 1);
        ASSERT_GE(View::GetViewStack().size(), 2u) << "the root never shows alone";
        if (TopNameStartup() != chain.back()) chain.push_back(TopNameStartup());
    }
    EXPECT_EQ(chain,
              (std::vector<std::string>{"ViewPellorinSplash", "ViewStudioSplash", "ViewIntro", "ViewMain"}));
    EXPECT_EQ(CountNamedStartup("GuiNotification"), 1) << "the load ran once";

    // The menu is popped in the frame it closes, the root in the next one,
    // and nothing is pushed meanwhile.
    View::GetTopView()->Close(nullptr);
    RunFrames(1);
    ASSERT_EQ(View::GetViewStack().size(), 1u);
    EXPECT_EQ(View::GetViewStack().front()->closeCount, 1);
    EXPECT_EQ(RunFrames(5), 1) << "the loop ends";
    EXPECT_TRUE(View::GetViewStack().empty());
}

TEST_F(StartupTest, ASplashClosesFourSecondsAfterItsPushOrAtOnceOnAPress) {
    WriteViews();
    Prepare();
    ASSERT_GT(RunUntilTop("ViewPellorinSplash"), 0);
    auto *splash = dynamic_cast<SplashView *>(View::GetTopView());
    ASSERT_NE(splash, nullptr);
    RunFrames(15);
    EXPECT_EQ(splash->state, 1) << "faded in";
    EXPECT_EQ(splash->alpha, 1.0f);
    RunFrames(89);
    EXPECT_EQ(splash->alpha, 1.0f) << "held";
    // The frame that ends the hold already fades, so 119 frames after the
    // push the splash is gone: 120 frames on screen with the push frame.
    RunFrames(14);
    EXPECT_EQ(TopNameStartup(), "ViewPellorinSplash");
    EXPECT_GT(splash->alpha, 0.0f);
    RunFrames(1);
    ASSERT_EQ(TopNameStartup(), "ViewStudioSplash");

    // Releases do nothing; a key press in the fade-in closes the splash, and
    // the intro follows in that frame.
    RunFrames(3);
    Send(KWindowEvent::kKeyUp, 30);
    Send(KWindowEvent::kButtonUp, 1);
    RunFrames(1);
    EXPECT_EQ(TopNameStartup(), "ViewStudioSplash");
    EXPECT_EQ(dynamic_cast<SplashView *>(View::GetTopView())->state, 0) << "still fading in";
    Send(KWindowEvent::kKeyDown, 30);
    RunFrames(1);
    EXPECT_EQ(TopNameStartup(), "ViewIntro");
}

TEST_F(StartupTest, AMouseButtonPressClosesASplashAsWell) {
    WriteViews();
    Prepare();
    ASSERT_GT(RunUntilTop("ViewPellorinSplash"), 0);
    RunFrames(1);
    Send(KWindowEvent::kButtonDown, 1);
    RunFrames(1);
    EXPECT_EQ(TopNameStartup(), "ViewStudioSplash");
}

TEST_F(StartupTest, TheIntroPlaysAtTheSoundVolumeAndTwoPressesSkipIt) {
    WriteViews();
    Orvanta2::InitSettings();
    Orvanta2::firstRun = false;
    ViewIntro *intro = RunToIntro();
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(Settings::current, nullptr);
    EXPECT_EQ(Settings::current->musicVolume, 0.6f);
    EXPECT_EQ(Settings::current->soundVolume, 1.0f);
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(), Masters(100, 100));
    ASSERT_NE(intro->video, nullptr);
    EXPECT_TRUE(intro->video->opened);
    EXPECT_TRUE(intro->video->showPending) << "the picture comes half a second after the opening";
    RunFrames(20);
    EXPECT_NE(intro->video->picture, nullptr) << "playing";
    EXPECT_FALSE(Prompt(intro)->visible);

    Send(KWindowEvent::kKeyUp, 30);
    RunFrames(1);
    EXPECT_FALSE(Prompt(intro)->visible) << "a release does nothing";
    Send(KWindowEvent::kKeyDown, 30);
    RunFrames(1);
    EXPECT_TRUE(Prompt(intro)->visible);
    EXPECT_EQ(TopNameStartup(), "ViewIntro");
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(), Masters(100, 100));

    Send(KWindowEvent::kButtonDown, 1);
    EXPECT_EQ(intro->video, nullptr);
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(), Masters(60, 100));
    RunFrames(1);
    EXPECT_EQ(TopNameStartup(), "ViewMain") << "the main menu follows in that frame";

    // A late end of the movie changes nothing; the menu asks for a first
    // player name.
    EventHandler::TriggerEvents(new EEvent("EVENT_INTRO_MOVIE_DONE"));
    RunFrames(1);
    EXPECT_EQ(TopNameStartup(), "ViewNewProfile");
    ASSERT_EQ(View::GetViewStack().size(), 3u);
    EXPECT_EQ(View::GetViewStack()[1]->GetClassName(), "ViewMain");
}

TEST_F(StartupTest, OnAFirstRunPressesDoNothingAndTheMovieEndEndsTheIntro) {
    WriteViews();
    ViewIntro *intro = RunToIntro();
    ASSERT_NE(intro, nullptr);
    Orvanta2::firstRun = true;
    RunFrames(20);
    for (int32_t i = 0; i < 3; ++i) {
        Send(KWindowEvent::kKeyDown, 30);
        Send(KWindowEvent::kButtonDown, 1);
        RunFrames(1);
    }
    EXPECT_FALSE(Prompt(intro)->visible);
    EXPECT_EQ(TopNameStartup(), "ViewIntro");

    // The movie element reports the end.
    intro->video->video->closeVideo();
    EventHandler::TriggerEvents(new EEvent("EVENT_INTRO_MOVIE_DONE"));
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(), Masters(60, 100));
    RunFrames(1);
    EXPECT_EQ(TopNameStartup(), "ViewMain");
}

TEST_F(StartupTest, AMissingMovieOnAFirstRunStillReachesTheMainMenu) {
    WriteViews("movies/gone.ogv");
    Prepare();
    Orvanta2::firstRun = true;
    ASSERT_GT(RunUntilTop("ViewStudioSplash"), 0);
    static int32_t closes;
    closes = 0;
    EventHandler::appendStaticCallback("EVENT_INTRO_MOVIE_VIDEO_CLOSE", [](EEvent *) { ++closes; });
    ASSERT_GT(RunUntilTop("ViewIntro", 200), 0);
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(), Masters(100, 100));
    RunFrames(1);
    EXPECT_EQ(TopNameStartup(), "ViewMain") << "ended on its first update";
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(), Masters(60, 100));
    RunFrames(3);
    EXPECT_EQ(TopNameStartup(), "ViewNewProfile") << "the menu asks for a first player name";
    EXPECT_EQ(View::GetViewStack()[1]->GetClassName(), "ViewMain");
    EXPECT_EQ(closes, 1);
}

TEST_F(StartupTest, ACloseEverythingCascadeThroughAPlayingIntroPushesNothing) {
    WriteViews();
    ViewIntro *intro = RunToIntro();
    ASSERT_NE(intro, nullptr);
    RunFrames(20);
    ASSERT_NE(intro->video->picture, nullptr);
    intro->closeCount = -1;
    EXPECT_EQ(RunFrames(10), 2) << "the intro goes in one frame, the root in the next";
    EXPECT_TRUE(View::GetViewStack().empty());
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(), Masters(100, 100)) << "not restored";
}

} // namespace
