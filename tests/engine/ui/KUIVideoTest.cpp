#include "engine/ui/KUIVideo.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/video/KVideo.h"
#include "engine/ui/KUIScript.h"
#include "tests/support/UITestSupport.h"

namespace {

// A video whose frame, time and end the test sets; readFrame takes the
// next values, as the real one takes the next decoded picture.
class FakeVideo : public KVideoBase {
public:
    int32_t frame = 0, nextFrame = 0;
    double time = 0, nextTime = 0;
    bool ended = false, nextEnded = false;
    int32_t reads = 0;
    KGraphic *graphic = nullptr;

    // The values the next readFrame moves to.
    void next(int32_t f, double t, bool e = false) {
        nextFrame = f;
        nextTime = t;
        nextEnded = e;
    }
    bool openVideo(const char *, bool, KVideoBase *, KSoundBase *, bool, bool) override { return true; }
    float getFrameWidth() override { return 8; }
    float getFrameHeight() override { return 4; }
    KGraphic *getGraphic() override { return graphic; }
    void readFrame() override {
        ++reads;
        frame = nextFrame;
        time = nextTime;
        ended = nextEnded;
    }
    bool isEnded() override { return ended; }
    bool hasPicture() override { return graphic != nullptr; }
    void rewind() override { next(0, 0); }
    void pause() override {}
    void resume() override {}
    double getTime() override { return time; }
    double getDuration() override { return 10; }
    void seekToTime(double) override {}
    int32_t getFrameNumber() override { return frame; }
    int32_t getFrameCount() override { return 100; }
    void seekToFrame(int32_t) override {}
};

std::string textVideo(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string textVideo(const char *format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

class VideoRecordingGraphic : public KGraphicD3D9 {
public:
    std::vector<std::string> calls;
    void blitAlphaRotateScale(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                              float zoom, float blitAlpha, bool flipX, bool flipY, float cx,
                              float cy) override {
        float c[4];
        getBlendColor(c);
        calls.push_back(
            textVideo("blit %g %g %g %g at %d %d angle %g zoom %g alpha %g flip %d %d colour %g %g %g %g "
                 "blend %d %d",
                 sx1, sy1, sx2, sy2, dx, dy, angle, zoom, blitAlpha, flipX, flipY, c[0], c[1], c[2], c[3],
                 getSourceBlend(), getDestBlend()));
        KGraphicD3D9::blitAlphaRotateScale(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, blitAlpha, flipX, flipY,
                                           cx, cy);
    }
};

// The notifications in the order they came: hooks, script messages and
// element messages.
std::vector<std::string> heardVideo;

void keepVideo(KUIMessage *message) {
    heardVideo.push_back("kvd " + std::to_string(message->code & 0xFF));
}

class NameScript : public KUIScript {
public:
    bool onMessage(const char *name, int32_t, const char *, void *, int32_t, const char *, void *) override {
        heardVideo.push_back(std::string("script ") + name);
        return true;
    }
};

class HookedVideo : public KUIVideo {
public:
    using KUIVideo::KUIVideo;
    void onVideoEnded() override {
        heardVideo.push_back("hook end");
        KUIVideo::onVideoEnded();
    }
    void onFrameReached() override {
        heardVideo.push_back("hook frame");
        KUIVideo::onFrameReached();
    }
    void onTimeReached() override {
        heardVideo.push_back("hook time");
        KUIVideo::onTimeReached();
    }
};

class UIVideoTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        heardVideo.clear();
        KUIElement::s_root->setMessageCallback(keepVideo);
        element = new HookedVideo(KUIElement::s_root);
        element->addScript(&script);
    }
    void TearDown() override {
        element->removeScript(&script);
        testsupport::UITest::TearDown();
    }
    void step(int32_t frame, double time, bool ended = false) {
        video.next(frame, time, ended);
        element->update();
    }

    FakeVideo video;
    NameScript script;
    HookedVideo *element = nullptr;
};

TEST_F(UIVideoTest, AFrameMarkerFiresWhenPlaybackCrossesIt) {
    element->notifyFrame = 10;
    video.frame = 8;
    element->setVideo(&video, 0, 0, 8, 4);
    step(9, 0.9);
    EXPECT_TRUE(heardVideo.empty());
    step(12, 1.2); // jumps over 10
    EXPECT_EQ(heardVideo, (std::vector<std::string>{"hook frame", "script onFrameReached", "kvd 2"}));
    EXPECT_TRUE(element->frameReached);
    step(13, 1.3);
    EXPECT_EQ(heardVideo.size(), 3u);
    // A rewind takes the counter below the marker and arms it again.
    step(0, 0);
    step(10, 1.0);
    EXPECT_EQ(heardVideo.size(), 6u);
}

TEST_F(UIVideoTest, MarkersAlreadyPassedWhenSetAreNotReported) {
    element->notifyFrame = 10;
    element->notifyTime = 1.0;
    video.frame = 15;
    video.time = 1.5;
    element->setVideo(&video, 0, 0, 8, 4);
    EXPECT_EQ(element->lastFrame, 15u);
    EXPECT_EQ(element->lastTime, 1.5);
    step(16, 1.6);
    EXPECT_TRUE(heardVideo.empty());
    EXPECT_FALSE(element->frameReached);
}

TEST_F(UIVideoTest, InOneUpdateFrameMarkerThenTimeMarkerThenEnd) {
    element->notifyFrame = 5;
    element->notifyTime = 0.5;
    element->setVideo(&video, 0, 0, 8, 4);
    step(6, 0.6, true);
    EXPECT_EQ(heardVideo, (std::vector<std::string>{"hook frame", "script onFrameReached", "kvd 2", "hook time",
                                               "script onTimeReached", "kvd 3", "hook end",
                                               "script onVideoEnded", "kvd 1"}));
    EXPECT_TRUE(element->timeReached);
}

TEST_F(UIVideoTest, TheEndIsToldOnceOnTheUpdateWhereTheVideoBecameEnded) {
    element->setVideo(&video, 0, 0, 8, 4);
    step(1, 0.1);
    step(2, 0.2, true);
    step(2, 0.2, true);
    step(2, 0.2, true);
    EXPECT_EQ(heardVideo, (std::vector<std::string>{"hook end", "script onVideoEnded", "kvd 1"}));
    // A video ended before it was set is not reported.
    heardVideo.clear();
    auto *other = new KUIVideo(KUIElement::s_root);
    other->setVideo(&video, 0, 0, 8, 4);
    other->update();
    EXPECT_TRUE(heardVideo.empty());
}

TEST_F(UIVideoTest, WithoutAVideoNothingIsReadDrawnOrSent) {
    VideoRecordingGraphic graphic;
    video.graphic = &graphic;
    element->notifyFrame = 0;
    element->update();
    element->draw(1.0f, nullptr);
    EXPECT_EQ(video.reads, 0);
    EXPECT_TRUE(graphic.calls.empty());
    EXPECT_TRUE(heardVideo.empty());
    // A video without a picture draws nothing either.
    video.graphic = nullptr;
    element->setVideo(&video, 0, 0, 8, 4);
    element->draw(1.0f, nullptr);
    EXPECT_TRUE(graphic.calls.empty());
}

TEST_F(UIVideoTest, DrawingUsesTheSharedColourAndBlendAndPutsThemBack) {
    VideoRecordingGraphic graphic;
    video.graphic = &graphic;
    element->setVideo(&video, 1, 2, 7, 4);
    element->flipX = true;
    element->setColor(1.5f, 0.5f, 0.25f, 0.5f); // red clamped to 1
    element->setIntensity(0.5f);
    element->tint.blendEnabled = true;
    element->tint.blendSource = 2;
    element->tint.blendDestination = 1;
    graphic.setBlend(4, 5);
    element->draw(0.75f, nullptr);
    ASSERT_EQ(graphic.calls.size(), 1u);
    EXPECT_EQ(graphic.calls[0],
              "blit 1 2 7 4 at 0 0 angle 0 zoom 1 alpha 0.75 flip 1 0 colour 0.5 0.25 0.125 0.5 blend 2 1");
    float c[4];
    graphic.getBlendColor(c);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[3], 1.0f);
    EXPECT_EQ(graphic.getSourceBlend(), 4);
    EXPECT_EQ(graphic.getDestBlend(), 5);
}

TEST_F(UIVideoTest, CopyingSharesTheVideoAndTakesTheSettings) {
    video.frame = 3;
    element->setVideo(&video, 0, 0, 8, 4);
    element->setColor(0.5f, 0.5f, 0.5f, 1);
    element->tint.blendEnabled = true;
    element->tint.blendSource = 2;
    element->flipY = true;
    element->notifyFrame = 7;
    element->notifyTime = 2.0;
    auto *copy = new KUIVideo(KUIElement::s_root);
    copy->tint.blendEnabled = true;
    copy->copyFrom(element);
    EXPECT_EQ(copy->video, &video);
    EXPECT_EQ(copy->sourceX2, 8.0f);
    EXPECT_EQ(copy->lastFrame, 3u);
    EXPECT_TRUE(copy->tint.colourEnabled);
    EXPECT_EQ(copy->tint.colour[0], 0.5f);
    EXPECT_TRUE(copy->tint.blendEnabled);
    EXPECT_EQ(copy->tint.blendSource, 2);
    EXPECT_TRUE(copy->flipY);
    EXPECT_EQ(copy->notifyFrame, 7u);
    EXPECT_EQ(copy->notifyTime, 2.0);
    // A source without colour or blend turns them off in the copy.
    auto *plain = new KUIVideo(KUIElement::s_root);
    copy->copyFrom(plain);
    EXPECT_FALSE(copy->tint.colourEnabled);
    EXPECT_FALSE(copy->tint.blendEnabled);
    EXPECT_EQ(copy->video, nullptr);
}

} // namespace
