// GuiAnimatedInfoBackground and GuiAnimationCompleter: the pieces' places,
// how much of the top image each slide shows, a slide replacing another,
// an image that does not load, the image references; the completer's one
// event on its last visible frame.
#include "game/ui/hud/GuiAnimatedInfoBackground.h"

#include <gtest/gtest.h>

#include <string>

#include "game/ui/hud/GuiAnimationCompleter.h"
#include "tests/game/ui/hud/ShowFixture.h"

namespace {

class GuiAnimatedInfoBackgroundTest : public hudtest::ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        writeImage("images/info/mask.png", 100, 80);
        writeImage("images/info/top.png", 100, 300);
        writeImage("images/info/bottom.png", 100, 20);
    }
    GuiAnimatedInfoBackground *Make(const std::string &top = "images/info/top.png") {
        XMLData *node = Node("<animatedinfoboxbg name=\"INFO\" offsetX=\"10\" offsetY=\"400\" width=\"100\" "
                    "height=\"120\" duration=\"300\"><image name=\"mask\">images/info/mask.png</image>"
                    "<image name=\"top\">" +
                        top + "</image><image name=\"bottom\">images/info/bottom.png</image>"
                              "<image name=\"Bottom\">images/info/top.png</image></animatedinfoboxbg>");
        return dynamic_cast<GuiAnimatedInfoBackground *>(GuiFactory::Create(node, KUIElement::s_root, nullptr));
    }
    static int32_t References(const char *name) {
        Draw::ImageData *data = Draw::FindData(name);
        return data ? data->refCount : 0;
    }

};

TEST_F(GuiAnimatedInfoBackgroundTest, TheBoxGrowsUpwardsFromTheLowerEdgeOfItsCap) {
    GuiAnimatedInfoBackground *box = Make();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getName(), "INFO");
    EXPECT_FLOAT_EQ(box->getY(), 400.0f);
    EXPECT_EQ(box->duration, 300);
    EXPECT_EQ(box->bottomPath, "images/info/bottom.png") << "names compared with regard to case";
    EXPECT_FLOAT_EQ(box->bottomElement->getY(), -20.0f);
    EXPECT_FLOAT_EQ(box->maskElement->getY(), -100.0f);
    EXPECT_FLOAT_EQ(box->maskElement->getHeight(), 80.0f);
    EXPECT_EQ(box->topElement->getParent(), box->maskElement);
    EXPECT_STREQ(box->topElement->getName(), "TOP_IMAGE");
    EXPECT_FLOAT_EQ(box->topElement->getY(), 280.0f);
    EXPECT_EQ(GuiAnimatedInfoBackground::SlideCounter(), 0);
    // Without a size in its data the box spans its pieces, so that they
    // stand (and are drawn) where it does.
    EXPECT_GT(box->getWidth(), 0.0f);
    EXPECT_GT(box->getHeight(), 0.0f);
    float bottomX = 0.0f, bottomY = 0.0f;
    box->bottomElement->localToWindow(0.0f, 0.0f, &bottomX, &bottomY);
    EXPECT_FLOAT_EQ(bottomX, box->getX());
    EXPECT_FLOAT_EQ(bottomY, 380.0f);
    delete box;
}

TEST_F(GuiAnimatedInfoBackgroundTest, ASlideShowsThatMuchOfTheTopImageAboveTheCap) {
    struct Case {
        int32_t amount;
        float topY;
    };
    // In the mask's 80 rows: at 80 nothing shows, at 0 the whole mask.
    const Case cases[] = {{0, 80.0f}, {80, 0.0f}, {30, 50.0f}};
    for (const Case &c : cases) {
        GuiAnimatedInfoBackground *box = Make();
        hudtest::EventLog log({"EVENT_INFOBOX_ANIM_DONE"});
        box->SlideElement(c.amount);
        Frames(8);
        EXPECT_EQ(log.Count("EVENT_INFOBOX_ANIM_DONE"), 0) << "300 ms are 9 frames";
        Frame();
        EXPECT_EQ(log.numbers, std::vector<int32_t>{1}) << c.amount;
        EXPECT_FLOAT_EQ(box->topElement->getY(), c.topY) << c.amount;
        delete box;
    }
}

TEST_F(GuiAnimatedInfoBackgroundTest, ASecondSlideReplacesTheFirstAndOnlyItIsReported) {
    GuiAnimatedInfoBackground *box = Make();
    hudtest::EventLog log({"EVENT_INFOBOX_ANIM_DONE"});
    box->SlideElement(10);
    Frames(3);
    box->SlideElement(70);
    Frames(20);
    EXPECT_EQ(log.numbers, std::vector<int32_t>{2});
    EXPECT_FLOAT_EQ(box->topElement->getY(), 10.0f);
    delete box;
    // Building another starts the numbers again.
    GuiAnimatedInfoBackground *next = Make();
    next->SlideElement(0);
    Frames(9);
    EXPECT_EQ(log.numbers, (std::vector<int32_t>{2, 1}));
    delete next;
}

TEST_F(GuiAnimatedInfoBackgroundTest, AMissingImageLeavesItsPieceEmptyAndHoldsNoReferenceForIt) {
    GuiAnimatedInfoBackground *box = Make("images/info/missing.png");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->topImage, nullptr);
    EXPECT_FLOAT_EQ(box->topElement->getWidth(), 0.0f);
    EXPECT_FLOAT_EQ(box->topElement->getHeight(), 0.0f);
    EXPECT_FLOAT_EQ(box->topElement->getY(), -20.0f);
    EXPECT_EQ(References("images/info/mask.png"), 1);
    box->SlideElement(40);
    Frames(10);
    delete box;
    EXPECT_EQ(References("images/info/mask.png"), 0);
    EXPECT_EQ(References("images/info/bottom.png"), 0);
}

TEST_F(GuiAnimatedInfoBackgroundTest, DeletedMidSlideItsEventNeverComes) {
    GuiAnimatedInfoBackground *box = Make();
    hudtest::EventLog log({"EVENT_INFOBOX_ANIM_DONE"});
    box->SlideElement(50);
    Frames(2);
    delete box;
    Frames(10);
    EXPECT_TRUE(log.names.empty());
}

// [SECTION] Completer

class GuiAnimationCompleterTest : public hudtest::ShowTest {
protected:
    GuiAnimationCompleter *Make(int frames, const std::string &attributes = "event=\"EVENT_WAVE_DONE\"") {
        std::string text = "<completer name=\"WAVE\" cyclesPerFrame=\"1\" loop=\"true\" " + attributes + ">";
        for (int i = 0; i < frames; i++) {
            writeImage("images/wave" + std::to_string(i) + ".png", 8, 8);
            text += "<file>images/wave" + std::to_string(i) + ".png</file>";
        }
        XMLData *node = Node(text + "</completer>");
        return dynamic_cast<GuiAnimationCompleter *>(GuiFactory::Create(node, KUIElement::s_root, nullptr));
    }

};

TEST_F(GuiAnimationCompleterTest, ItFiresOnceWhenItsLastFrameShowsWhileVisibleAndPlaying) {
    struct Case {
        int frames;
        int updatesToFire;
    };
    // One update per frame after the first.
    const Case cases[] = {{1, 1}, {3, 3}};
    for (const Case &c : cases) {
        GuiAnimationCompleter *wave = Make(c.frames);
        ASSERT_NE(wave, nullptr);
        EXPECT_FALSE(wave->GetLoop()) << "never loops";
        hudtest::EventLog log({"EVENT_WAVE_DONE"});
        Frames(3);
        EXPECT_TRUE(log.names.empty()) << "stopped";
        wave->Rewind();
        wave->Play();
        Frames(c.updatesToFire - 1);
        EXPECT_TRUE(log.names.empty()) << c.frames;
        Frame();
        EXPECT_EQ(log.Count("EVENT_WAVE_DONE"), 1) << c.frames;
        wave->Rewind();
        wave->Play();
        Frames(6);
        EXPECT_EQ(log.Count("EVENT_WAVE_DONE"), 1) << "never twice";
        delete wave;
    }
}

TEST_F(GuiAnimationCompleterTest, HiddenAtItsLastFrameItDoesNotFire) {
    GuiAnimationCompleter *wave = Make(2);
    hudtest::EventLog log({"EVENT_WAVE_DONE"});
    wave->setVisible(false, false);
    wave->Play();
    Frames(5);
    EXPECT_TRUE(log.names.empty());
    EXPECT_FALSE(wave->fired);
    delete wave;
}

} // namespace
