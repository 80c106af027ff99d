#include "game/ui/widgets/GuiVideo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/video/KVideo.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/ui/KUIVideo.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiFactory.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

std::vector<std::string> raised;
void keepEvent(EEvent *event) {
    auto *text = dynamic_cast<EEventString *>(event);
    raised.push_back(text ? text->GetString() : std::string("?"));
}

// The staged intro movie in the test's data folder, played on the test's
// clock: without a sound device the movie's clock is the program clock, and
// without its thread the test drives the decoder.
class GuiVideoTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        raised.clear();
        EventHandler::appendStaticCallback("EVENT_MOVIE_DONE", keepEvent);
        KSound::shutdownModule();
        KSound::setBackendFactory(missingDevice);
        KVideo::setThreadEnabled(false);
        std::filesystem::create_directories(dataFile("movies"));
        std::error_code error;
        std::filesystem::copy_file(std::string(ORVANTA_STAGED_DATA) + "/movies/intro.ogv",
                                   dataFile("movies/intro.ogv"), error);
        ASSERT_FALSE(error) << "the staged intro movie is missing";
        testsupport::headless().calls.clear();
        clockNow = 1000;
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        EventHandler::removeAll();
        KVideo::setThreadEnabled(true);
        KSound::shutdownModule();
        KSound::setBackendFactory(presentDevice);
        guitest::GuiWidgetTest::TearDown();
    }
    static dsnd::Backend *presentDevice() { return new dsnd::ManualBackend(); }
    static dsnd::Backend *missingDevice() { return new dsnd::ManualBackend(false); }

    GuiVideo *make(const std::string &xml) { return new GuiVideo(KUIElement::s_root, parse(node, xml)); }
    // One frame of the game: the clock moves 10 ms, the decoder catches up,
    // the picture takes its frame and the widget does its work.
    void frame(GuiVideo *widget) {
        clockNow += 10;
        if (widget->video)
            for (int i = 0; i < 3; i++)
                widget->video->decodePass();
        if (widget->picture) widget->picture->update();
        widget->Update();
    }
    int32_t messageBoxes() const {
        int32_t n = 0;
        for (const auto &call : testsupport::headless().calls)
            if (call.kind == "messageBox" && call.caption == "Example error" &&
                call.text == "Couldn't open movie")
                ++n;
        return n;
    }

    XMLData node;
};

TEST_F(GuiVideoTest, TheDefinitionIsReadAndTheMovieOpensPausedAtItsOwnSize) {
    GuiVideo *widget =
        make("<video name=\"intro\" event=\"EVENT_MOVIE_DONE\" loops=\"TRUE\" offsetX=\"12\" "
             "offsetY=\"-3\"><file>movies/none.ogv</file><file>movies/intro.ogv</file></video>");
    ASSERT_TRUE(widget->opened);
    EXPECT_EQ(messageBoxes(), 0);
    EXPECT_STREQ(widget->getName(), "intro");
    EXPECT_EQ(widget->elementName, "intro");
    EXPECT_EQ(widget->endEvent, "EVENT_MOVIE_DONE");
    EXPECT_FALSE(widget->loops); // only the exact text "true" loops
    EXPECT_EQ(widget->getX(), 12.0f);
    EXPECT_EQ(widget->getY(), -3.0f);
    EXPECT_EQ(widget->getWidth(), float(int32_t(widget->video->getFrameWidth())));
    EXPECT_EQ(widget->getHeight(), float(int32_t(widget->video->getFrameHeight())));
    EXPECT_GE(widget->getWidth(), 640.0f);
    EXPECT_EQ(widget->openedAt, 1000u);
    EXPECT_EQ(widget->picture, nullptr);
    // Paused: time does not run until the picture is shown.
    for (int i = 0; i < 20; i++)
        frame(widget);
    EXPECT_EQ(widget->video->getTime(), 0.0);

    // A zero size keeps the given one; "loops" "true" loops.
    GuiVideo *sized =
        make("<video width=\"0\" height=\"50\" loops=\"true\"><file>movies/intro.ogv</file></video>");
    EXPECT_EQ(sized->getWidth(), 0.0f);
    EXPECT_EQ(sized->getHeight(), 50.0f);
    EXPECT_TRUE(sized->loops);
}

TEST_F(GuiVideoTest, AShowRequestWaitsUntilHalfASecondAfterTheOpening) {
    GuiVideo *widget = make("<video><file>movies/intro.ogv</file></video>");
    clockNow = 1200;
    widget->showPending = true;
    widget->Update();
    EXPECT_EQ(widget->picture, nullptr);
    clockNow = 1499;
    widget->Update();
    EXPECT_EQ(widget->picture, nullptr);
    clockNow = 1500;
    widget->Update();
    ASSERT_NE(widget->picture, nullptr);
    EXPECT_FALSE(widget->showPending);
    EXPECT_EQ(widget->picture->getParent(), widget);
    EXPECT_EQ(widget->picture->video, widget->video);
    EXPECT_EQ(widget->picture->getWidth(), widget->getWidth());
    EXPECT_EQ(widget->picture->sourceX2, widget->getWidth());
    EXPECT_EQ(widget->picture->sourceY2, widget->getHeight());
    // Resumed: the movie's clock runs.
    for (int i = 0; i < 20; i++)
        frame(widget);
    EXPECT_GT(widget->video->getTime(), 0.1);
    EXPECT_GT(widget->video->getFrameNumber(), 0);
}

TEST_F(GuiVideoTest, AtItsEndTheMovieRaisesItsEventEachFrameOrLoops) {
    GuiVideo *widget =
        make("<video name=\"intro\" event=\"EVENT_MOVIE_DONE\"><file>movies/intro.ogv</file></video>");
    clockNow = 1500;
    widget->showPending = true;
    widget->Update();
    ASSERT_NE(widget->picture, nullptr);
    int32_t frames = 0;
    while (!widget->video->isEnded() && frames < 1000) {
        frame(widget);
        ++frames;
    }
    ASSERT_TRUE(widget->video->isEnded()) << "at frame " << widget->video->getFrameNumber();
    EXPECT_GE(frames, 300); // 3 to 6 seconds of 10 ms frames
    EXPECT_LE(frames, 610);
    EXPECT_EQ(raised, std::vector<std::string>{"intro"});
    frame(widget);
    frame(widget);
    EXPECT_EQ(raised, (std::vector<std::string>{"intro", "intro", "intro"}));

    // Without an event nothing is raised and the last picture stays.
    widget->endEvent.clear();
    frame(widget);
    EXPECT_EQ(raised.size(), 3u);
    EXPECT_NE(widget->picture, nullptr);
    EXPECT_TRUE(widget->video->hasPicture());

    // Looping: the movie starts again and plays.
    widget->loops = true;
    frame(widget);
    EXPECT_FALSE(widget->video->isEnded());
    for (int i = 0; i < 30; i++)
        frame(widget);
    EXPECT_FALSE(widget->video->isEnded());
    EXPECT_GT(widget->video->getFrameNumber(), 0);
    EXPECT_EQ(raised.size(), 3u);
}

TEST_F(GuiVideoTest, AMissingMovieIsToldAndItsEndComesOnceWhenShown) {
    GuiVideo *widget =
        make("<video name=\"intro\" event=\"EVENT_MOVIE_DONE\"><file>movies/gone.ogv</file></video>");
    EXPECT_FALSE(widget->opened);
    EXPECT_EQ(messageBoxes(), 1);
    widget->Update();
    EXPECT_TRUE(raised.empty());
    widget->showPending = true;
    for (int i = 0; i < 5; i++) {
        clockNow += 200;
        widget->Update();
    }
    EXPECT_EQ(widget->picture, nullptr);
    EXPECT_EQ(raised, std::vector<std::string>{"intro"});
    widget->showPending = true;
    widget->Update();
    EXPECT_EQ(raised.size(), 1u);

    // A looping one, or one without an event, raises nothing.
    GuiVideo *looping =
        make("<video event=\"EVENT_MOVIE_DONE\" loops=\"true\"><file>gone.ogv</file></video>");
    looping->showPending = true;
    looping->Update();
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(messageBoxes(), 2);
}

TEST_F(GuiVideoTest, DestroyingAPlayingWidgetStopsItsDecoder) {
    KVideo::setThreadEnabled(true);
    GuiVideo *widget = make("<video><file>movies/intro.ogv</file></video>");
    ASSERT_TRUE(widget->opened);
    clockNow = 1500;
    widget->showPending = true;
    widget->Update();
    for (int i = 0; i < 10; i++) {
        clockNow += 40;
        widget->picture->update();
        widget->Update();
    }
    delete widget; // joins the decoding thread; the sanitizers check the rest
}

TEST_F(GuiVideoTest, TheFactoryMakesItForTheTagVideo) {
    GuiVideo::RegisterFactoryRow();
    KUIElement *made = GuiFactory::Create(
        parse(node, "<video name=\"v\"><file>movies/intro.ogv</file></video>"), KUIElement::s_root, nullptr);
    auto *widget = dynamic_cast<GuiVideo *>(made);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->opened);
    EXPECT_EQ(widget->getParent(), KUIElement::s_root);
    GuiFactory::Register("video", nullptr);
}

} // namespace
