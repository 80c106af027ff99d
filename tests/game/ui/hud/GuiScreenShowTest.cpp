// GuiScreenShow and GuiStadiumTimer: the result sounds at the sprite's
// frames, the slides and their events, templates without their parts, the
// count-down's display and completion.
#include "game/ui/hud/GuiScreenShow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiStadiumTimer.h"
#include "tests/game/ui/hud/ShowFixture.h"

namespace {

const char *const kWinHit = "sounds/sfx/sfxhockygamewin_hit.ogg";
const char *const kWinNet = "sounds/sfx/sfxhockygamewin_net.ogg";
const char *const kCrowd = "sounds/sfx/sfxhockygamelose_crowd.ogg";
const char *const kLoseHit = "sounds/sfx/sfxhockygamelose_hit.ogg";
const char *const kLosePost = "sounds/sfx/sfxhockygamelose_post.ogg";

std::string ResultSprite(const char *name) {
    std::string text = std::string("<sprite name=\"") + name + "\" cyclesPerFrame=\"1\">";
    for (int i = 0; i < 6; i++) text += "<file>images/show/f" + std::to_string(i) + ".png</file>";
    return text + "</sprite>";
}

class GuiScreenShowTest : public hudtest::ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        for (int i = 0; i < 6; i++) writeImage("images/show/f" + std::to_string(i) + ".png", 10, 10);
        for (const char *name : {"sfxHockyGameLose_Crowd", "sfxHockyGameWin_Hit", "sfxHockyGameWin_Net",
                                 "sfxHockyGameLose_Hit", "sfxHockyGameLose_Post"})
            writeSound(std::string("sounds/sfx/") + name + ".ogg");
    }
    GuiScreenShow *MakeShow(const std::string &attributes, const std::string &children) {
        XMLData *node = Node("<screen_show name=\"SHOW\" offsetX=\"100\" offsetY=\"50\" offscreenX=\"100\" "
                    "offscreenY=\"-600\" " +
                        attributes + ">" + children + "</screen_show>");
        return dynamic_cast<GuiScreenShow *>(GuiFactory::Create(node, KUIElement::s_root, nullptr));
    }
    // Frames until the event is seen (at most the limit); the count taken.
    int FramesUntil(hudtest::EventLog &log, const char *name, int limit) {
        const int before = log.Count(name);
        for (int frame = 1; frame <= limit; frame++) {
            Frame();
            if (log.Count(name) > before) return frame;
        }
        return -1;
    }

};

TEST_F(GuiScreenShowTest, AWonGameSoundsTheCrowdAtOnceThenHitAndNetAtTheSpritesFrames) {
    GuiScreenShow *show = MakeShow("", ResultSprite("gameWin") + ResultSprite("gameLoss"));
    ASSERT_NE(show, nullptr);
    ASSERT_NE(show->winSprite, nullptr);
    EXPECT_FALSE(show->winSprite->visible);
    EXPECT_FLOAT_EQ(show->getY(), -600.0f) << "rests off screen";
    hudtest::EventLog log({"EVENT_ANIM_SCREEN_DOWN_DONE"});
    show->SlideIn();
    show->PlayResultSound(true);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kCrowd});
    ASSERT_GT(FramesUntil(log, "EVENT_ANIM_SCREEN_DOWN_DONE", 40), 0);
    EXPECT_EQ(log.elements.back(), show);
    EXPECT_TRUE(show->winSprite->visible);
    EXPECT_FALSE(show->lossSprite->visible);

    // Each sound is heard on the update that sees the frame first.
    std::vector<std::pair<int32_t, std::string>> heard;
    for (int i = 0; i < 12; i++) {
        const int32_t seen = show->winSprite->GetFrame();
        Frame();
        for (const std::string &name : sound.played.take()) heard.emplace_back(seen, name);
    }
    const std::vector<std::pair<int32_t, std::string>> expected = {{1, kWinHit}, {4, kWinNet}};
    EXPECT_EQ(heard, expected);
    delete show;
}

TEST_F(GuiScreenShowTest, ALostGamePlaysTheSameCrowdThenHitAndPost) {
    GuiScreenShow *show = MakeShow("", ResultSprite("gameWin") + ResultSprite("gameLoss"));
    show->SlideIn();
    show->PlayResultSound(false);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kCrowd});
    std::vector<std::string> heard;
    for (int i = 0; i < 50; i++) {
        Frame();
        for (const std::string &name : sound.played.take()) heard.push_back(name);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{kLoseHit, kLosePost}));
    EXPECT_TRUE(show->lossSprite->visible);
    EXPECT_FALSE(show->winSprite->visible);
    delete show;
}

TEST_F(GuiScreenShowTest, AResultSpriteHeldOnOneFrameSoundsOnce) {
    GuiScreenShow *show = MakeShow("", ResultSprite("gameWin") + ResultSprite("gameLoss"));
    hudtest::EventLog log({"EVENT_ANIM_SCREEN_DOWN_DONE"});
    show->SlideIn();
    show->PlayResultSound(true);
    ASSERT_GT(FramesUntil(log, "EVENT_ANIM_SCREEN_DOWN_DONE", 40), 0);
    show->winSprite->Stop();
    show->winSprite->GotoFrame(1);
    sound.played.take();
    int hits = 0;
    for (int i = 0; i < 10; i++) {
        Frame();
        for (const std::string &name : sound.played.take()) hits += name == kWinHit;
    }
    EXPECT_EQ(hits, 1);
    delete show;
}

TEST_F(GuiScreenShowTest, TheSlidesLastTheirDurationAndRaiseTheirEvents) {
    struct Case {
        const char *attributes;
        int frames;
    };
    // 33.333 ms a frame.
    const Case cases[] = {{"", 30}, {"durationAnimation=\"500\"", 15}};
    for (const Case &c : cases) {
        GuiScreenShow *show = MakeShow(c.attributes, ResultSprite("gameWin") + ResultSprite("gameLoss"));
        hudtest::EventLog log({"EVENT_ANIM_SCREEN_DOWN_DONE", "EVENT_ANIM_SCREEN_UP_DONE"});
        show->SlideIn();
        EXPECT_NEAR(FramesUntil(log, "EVENT_ANIM_SCREEN_DOWN_DONE", 60), c.frames, 1) << c.attributes;
        EXPECT_FLOAT_EQ(show->getX(), 100.0f);
        EXPECT_FLOAT_EQ(show->getY(), 50.0f);
        show->SlideOut();
        EXPECT_NEAR(FramesUntil(log, "EVENT_ANIM_SCREEN_UP_DONE", 60), c.frames, 1) << c.attributes;
        EXPECT_FLOAT_EQ(show->getY(), -600.0f);
        EXPECT_TRUE(show->visible) << "stays visible after sliding out";
        EXPECT_EQ(log.names, (std::vector<std::string>{"EVENT_ANIM_SCREEN_DOWN_DONE", "EVENT_ANIM_SCREEN_UP_DONE"}));
        delete show;
    }
}

TEST_F(GuiScreenShowTest, AShowWithoutItsResultSpriteSlidesSilentlyForThatResult) {
    GuiScreenShow *show = MakeShow("", ResultSprite("gameLoss"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->winSprite, nullptr);
    hudtest::EventLog log({"EVENT_ANIM_SCREEN_DOWN_DONE"});
    show->SlideIn();
    show->PlayResultSound(true);
    sound.played.take();
    EXPECT_GT(FramesUntil(log, "EVENT_ANIM_SCREEN_DOWN_DONE", 40), 0);
    Frames(10);
    EXPECT_TRUE(sound.played.take().empty());
    delete show;
}

// [SECTION] Timer

class GuiStadiumTimerTest : public GuiScreenShowTest {
protected:
    GuiStadiumTimer *MakeTimer(const std::string &children = "<text name=\"timer\"/>") {
        XMLData *node = Node("<stadium_timer name=\"TIMER\" offsetX=\"40\" offscreenX=\"5\" offscreenY=\"-100\" "
                    "durationWatch=\"65500\"><file>images/show/f0.png</file>" +
                        children + "</stadium_timer>");
        return dynamic_cast<GuiStadiumTimer *>(GuiFactory::Create(node, KUIElement::s_root, nullptr));
    }
    // Starts the count with the time left and moves the clock on by the
    // frame's length before the next update.
    static void Count(GuiStadiumTimer *timer, int32_t remaining, int32_t frameMs) {
        timer->started = true;
        timer->finished = false;
        timer->remaining = remaining;
        timer->lastClock = static_cast<uint32_t>(clockNow);
        clockNow += frameMs;
        Frame();
    }
};

TEST_F(GuiStadiumTimerTest, BuildingOneRaisesItsCompletionOnceAndLeavesItFinishedOffScreen) {
    hudtest::EventLog log({"EVENT_STADIUM_TIMER_COMPLETE"});
    GuiStadiumTimer *timer = MakeTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(log.Count("EVENT_STADIUM_TIMER_COMPLETE"), 1);
    EXPECT_TRUE(timer->finished);
    EXPECT_FALSE(timer->started);
    EXPECT_EQ(timer->durationWatch, 65500);
    EXPECT_FLOAT_EQ(timer->getX(), 5.0f);
    EXPECT_FLOAT_EQ(timer->getY(), -100.0f);
    EXPECT_EQ(timer->onScreenX, 40);
    EXPECT_EQ(timer->GetFrameCount(), 1) << "read as a sprite too";
    ASSERT_NE(timer->timerText, nullptr);
    Frames(3);
    EXPECT_EQ(log.Count("EVENT_STADIUM_TIMER_COMPLETE"), 1) << "nothing starts it";
    delete timer;
}

TEST_F(GuiStadiumTimerTest, TheCountShowsMinutesAndSecondsAndFinishesAtZero) {
    struct Case {
        int32_t remaining;
        int32_t frameMs;
        const char *shown;
        bool finished;
    };
    const Case cases[] = {
        {65500, 0, "01|05", false},
        {9000, 0, "00|09", false},
        {60999, 1000, "00|59", false},
        {300, 1500, "00|-1", true},
        {500, 500, "00|00", true},
    };
    for (const Case &c : cases) {
        GuiStadiumTimer *timer = MakeTimer();
        hudtest::EventLog log({"EVENT_STADIUM_TIMER_COMPLETE"});
        Count(timer, c.remaining, c.frameMs);
        EXPECT_STREQ(timer->timerText->getText(), c.shown) << c.remaining;
        EXPECT_EQ(timer->finished, c.finished) << c.remaining;
        EXPECT_EQ(log.Count("EVENT_STADIUM_TIMER_COMPLETE"), c.finished ? 1 : 0) << c.remaining;
        delete timer;
    }
}

TEST_F(GuiStadiumTimerTest, OnlyAStartedTimerRestartsItsCountWhenItStopsMoving) {
    GuiStadiumTimer *timer = MakeTimer();
    timer->onDoneAnimating();
    EXPECT_EQ(timer->remaining, 0);
    EXPECT_TRUE(timer->finished);
    timer->started = true;
    clockNow += 777;
    timer->onDoneAnimating();
    EXPECT_EQ(timer->remaining, 65500);
    EXPECT_FALSE(timer->finished);
    EXPECT_EQ(timer->lastClock, static_cast<uint32_t>(clockNow));
    clockNow += 2500;
    Frame();
    EXPECT_EQ(timer->remaining, 63000);
    EXPECT_STREQ(timer->timerText->getText(), "01|03");
    delete timer;
}

TEST_F(GuiStadiumTimerTest, ATimerWithoutItsTextStillCountsAndFinishes) {
    GuiStadiumTimer *timer = MakeTimer("");
    EXPECT_EQ(timer->timerText, nullptr);
    hudtest::EventLog log({"EVENT_STADIUM_TIMER_COMPLETE"});
    Count(timer, 100, 200);
    EXPECT_TRUE(timer->finished);
    EXPECT_EQ(log.Count("EVENT_STADIUM_TIMER_COMPLETE"), 1);
    delete timer;
}

TEST(GuiStadiumTimerFormat, TwoDigitsAtLeast) {
    const std::pair<int32_t, const char *> cases[] = {{7, "07"}, {12, "12"}, {-1, "-1"}, {0, "00"}, {123, "123"}};
    for (const auto &[n, text] : cases) EXPECT_EQ(GuiStadiumTimer::FormatTwoDigits(n), text) << n;
}

} // namespace
