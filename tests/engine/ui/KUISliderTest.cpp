// KUISlider: the value and its messages, paging, the thumb's edges, custom
// tracks, the held-press repeat and its hitch limit, dragging states, and a
// track without travel; all through the real input path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIImage.h"
#include "engine/ui/KUIScript.h"
#include "engine/ui/KUISlider.h"
#include "tests/support/UITestSupport.h"
#include "tests/support/PointerEvent.h"

using testsupport::PointerEvent;

namespace {

std::vector<std::string> heardSlider;

void recordSlider(KUIMessage *message) {
    const uint32_t code = message->code;
    if ((code >> 8) != (KUISlider::kMessageValueChanged >> 8)) return;
    heardSlider.push_back("ksl " + std::to_string(code & 0xFF));
}

class SliderScriptLog : public KUIScript {
public:
    bool onMessage(const char *messageName, int32_t, const char *, void *, int32_t, const char *,
                   void *) override {
        if (std::string(messageName) != "onHit") names.push_back(messageName);
        return false;
    }
    int count(const std::string &name) const {
        int n = 0;
        for (const std::string &each : names)
            if (each == name) n++;
        return n;
    }
    std::vector<std::string> names;
};

// A 200 x 20 slider at (100, 100) with a 20 x 20 thumb.
class SliderTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        heardSlider.clear();
        KUIElement::s_root->setMessageCallback(recordSlider);
        slider = new KUISlider(KUIElement::s_root);
        slider->setPosition(100, 100);
        slider->setSize(200, 20);
        setThumbSize(20, 20);
        KUIElement::updateAll();
    }
    void setThumbSize(float w, float h) {
        for (float *rect : slider->thumbRects) {
            rect[2] = w;
            rect[3] = h;
        }
        slider->updateThumbSize(slider->getState());
    }
    static void send(KWindowEvent event) { KUIElement::dispatchEvent(&event); }
    void press(int32_t x, int32_t y) {
        setMouse(x, y);
        send(PointerEvent(KWindowEvent::kMouseMove, x, y));
        holdLeftButton(true);
        send(PointerEvent(KWindowEvent::kButtonDown, x, y));
    }
    void release(int32_t x, int32_t y) {
        holdLeftButton(false);
        send(PointerEvent(KWindowEvent::kButtonUp, x, y));
    }
    void frame(double ms) {
        setFrameTime(ms);
        KUIElement::updateAll();
    }

    KUISlider *slider = nullptr;
};

TEST_F(SliderTest, ValuesClampAndOnlyChangesNotify) {
    SliderScriptLog script;
    slider->addScript(&script);
    slider->setValueAndNotify(1.5f);
    EXPECT_EQ(slider->getValue(), 1.0f);
    EXPECT_EQ(slider->getThumb()->getX(), 180); // the end of the travel
    slider->setValueAndNotify(1.0f);
    slider->setValueAndNotify(-3.0f);
    EXPECT_EQ(slider->getValue(), 0.0f);
    slider->setValueAndNotify(NAN);
    EXPECT_EQ(slider->getValue(), 0.0f);
    EXPECT_EQ(heardSlider, (std::vector<std::string>{"ksl 1", "ksl 1"}));
    EXPECT_EQ(script.names, (std::vector<std::string>{"onValueChanged", "onValueChanged"}));
    EXPECT_TRUE(slider->valueChanged);

    // The moving coordinate is rounded down: 0.333 of 180 pixels is 59.9.
    slider->setValueAndNotify(0.333f);
    EXPECT_EQ(slider->getThumb()->getX(), 59);
    slider->removeScript(&script);
}

TEST_F(SliderTest, QuarterPagesStepThroughThirds) {
    slider->setPageFraction(0.25f);
    std::vector<float> values;
    for (int i = 0; i < 4; i++) {
        press(295, 110); // beside the thumb, ahead of it
        release(295, 110);
        values.push_back(slider->getValue());
    }
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(values[1], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(values[2], 1.0f);
    EXPECT_FLOAT_EQ(values[3], 1.0f);
    press(105, 110); // behind it
    release(105, 110);
    EXPECT_FLOAT_EQ(slider->getValue(), 2.0f / 3.0f);

    // Above one half there is a single step: straight to either end.
    slider->setPageFraction(0.6f);
    press(105, 110);
    release(105, 110);
    EXPECT_EQ(slider->getValue(), 0.0f);
}

TEST_F(SliderTest, TheThumbsLeftEdgeIsOnItAndItsRightEdgeBesideIt) {
    slider->setPageFraction(0.25f);
    slider->setValueAndNotify(1.0f / 3.0f); // thumb at x 60..80
    ASSERT_EQ(slider->getThumb()->getX(), 60);

    press(100 + 60, 110);
    EXPECT_TRUE(slider->pointerOverThumb);
    EXPECT_TRUE(slider->dragging);
    EXPECT_EQ(slider->repeatDirection, 0);
    release(100 + 60, 110);

    slider->setValueAndNotify(1.0f / 3.0f);
    press(100 + 80, 110);
    EXPECT_FALSE(slider->pointerOverThumb);
    EXPECT_FALSE(slider->dragging);
    EXPECT_EQ(slider->repeatDirection, 1);
    EXPECT_FLOAT_EQ(slider->getValue(), 2.0f / 3.0f);
    release(100 + 80, 110);
}

TEST_F(SliderTest, APressOutsideACustomTrackMovesButDoesNotReportADown) {
    SliderScriptLog script;
    slider->addScript(&script);
    slider->setTrackRect(true, 0, 0, 200, 10);

    // The element's own press state names "onDown" once in every case; the
    // slider adds its own only for a press in the track.
    press(200, 115); // inside the slider, below the track
    EXPECT_EQ(script.count("onDown"), 1);
    for (const std::string &line : heardSlider)
        EXPECT_NE(line, "ksl 2");
    EXPECT_NEAR(slider->getValue(), 0.5f, 0.01f); // a plain slider follows the pointer
    release(200, 115);

    slider->setPageFraction(0.25f);
    slider->setValueAndNotify(0);
    heardSlider.clear();
    script.names.clear();
    press(290, 115);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f / 3.0f); // paged
    EXPECT_EQ(heardSlider, (std::vector<std::string>{"ksl 1"}));
    release(290, 115);

    // Inside the track both are reported.
    heardSlider.clear();
    script.names.clear();
    press(290, 105);
    EXPECT_EQ(heardSlider.front(), "ksl 2");
    EXPECT_EQ(script.count("onDown"), 2);
    release(290, 105);
    slider->removeScript(&script);
}

TEST_F(SliderTest, AHeldPressRepeatsAfterHalfASecondThenEveryEighth) {
    slider->setSize(400, 20);
    slider->setPageFraction(0.1f); // 9 steps
    press(495, 110);
    const float first = slider->getValue();
    EXPECT_NEAR(first, 1.0f / 9.0f, 1e-6);
    frame(499);
    EXPECT_EQ(slider->getValue(), first);
    frame(1);
    EXPECT_NEAR(slider->getValue(), 2.0f / 9.0f, 1e-6);
    frame(124);
    EXPECT_NEAR(slider->getValue(), 2.0f / 9.0f, 1e-6);
    frame(1);
    EXPECT_NEAR(slider->getValue(), 3.0f / 9.0f, 1e-6);

    // 125 ms left: a frame of 1124 ms ends at -999 ms and still steps.
    frame(1124);
    EXPECT_NEAR(slider->getValue(), 4.0f / 9.0f, 1e-6);
    EXPECT_EQ(slider->repeatTimer, 125);
    // One of 1125 ms ends at -1000 ms and stops the repeat.
    frame(1125);
    EXPECT_NEAR(slider->getValue(), 4.0f / 9.0f, 1e-6);
    EXPECT_EQ(slider->repeatTimer, 0);
    frame(500);
    EXPECT_NEAR(slider->getValue(), 4.0f / 9.0f, 1e-6);
    release(495, 110);
}

TEST_F(SliderTest, TheRepeatStopsWhenThePointerIsNoLongerAhead) {
    slider->setPageFraction(0.25f);
    press(295, 110);
    setMouse(105, 110); // now behind the thumb
    frame(500);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f / 3.0f);
    EXPECT_EQ(slider->repeatTimer, 0);
}

TEST_F(SliderTest, DraggingOutsideTheTrackShowsTheThumbNormalOnlyWhenHorizontal) {
    slider->setTrackRect(true, 0, 0, 200, 10);
    press(150, 115);
    EXPECT_TRUE(slider->dragging);
    EXPECT_EQ(slider->getThumb()->getState(), 1);
    release(150, 115);
    EXPECT_FALSE(slider->dragging);

    slider->setSize(20, 200);
    slider->setOrientation(1);
    slider->setTrackRect(true, 0, 0, 10, 200);
    KUIElement::updateAll();
    press(115, 250);
    EXPECT_TRUE(slider->dragging);
    EXPECT_EQ(slider->getThumb()->getState(), 3);
    EXPECT_NEAR(slider->getValue(), (150.0f - 10.0f) / 180.0f, 1e-5);
    release(115, 250);
}

TEST_F(SliderTest, AThumbAsLongAsTheTrackGivesZero) {
    setThumbSize(200, 20);
    press(250, 110);
    EXPECT_EQ(slider->getValue(), 0.0f);
    EXPECT_FALSE(std::isnan(slider->getValue()));
    EXPECT_TRUE(heardSlider.empty() || heardSlider == std::vector<std::string>{"ksl 2"});
    EXPECT_EQ(slider->getThumb()->getX(), 0);
}

TEST_F(SliderTest, ThumbIsSizedFromThePageFractionWhereStretched) {
    slider->stretchThumbX[1] = true;
    slider->stretchThumbY[1] = true;
    slider->setPageFraction(0.25f);
    EXPECT_EQ(slider->getThumb()->getWidth(), 50);
    EXPECT_EQ(slider->getThumb()->getHeight(), 20);

    slider->setSize(20, 200);
    slider->setOrientation(1);
    slider->stretchThumbY[1] = true;
    slider->stretchThumbX[1] = false;
    slider->thumbRects[2][3] = 60; // the tallest picture wins over a smaller page
    slider->updateThumbSize(1);
    EXPECT_EQ(slider->getThumb()->getWidth(), 20);
    EXPECT_EQ(slider->getThumb()->getHeight(), 60);
}

TEST_F(SliderTest, ThumbIsMutedAndTheBackgroundFollowsTheState) {
    EXPECT_TRUE(slider->hasClassTag("KUISlider"));
    EXPECT_TRUE(slider->interactive);
    EXPECT_FALSE(slider->getThumb()->interactive);
    EXPECT_TRUE(slider->getThumb()->muted);
    EXPECT_EQ(slider->getBackground()->getWidth(), 200);

    slider->looks.entries[2].offsetX = 3;
    slider->setStateColor(2, 1, 0, 0, 1);
    slider->setState(2);
    EXPECT_EQ(slider->getBackground()->getX(), 3);
    EXPECT_EQ(slider->getBackground()->tint.colour[1], 0.0f);
    EXPECT_EQ(slider->getThumb()->getState(), 1); // the pointer is not over the thumb

    slider->setLayer(4);
    EXPECT_EQ(slider->getThumb()->layer, 4);
    EXPECT_EQ(slider->getBackground()->layer, 4);
}

TEST_F(SliderTest, CopyTakesTrackValueAndLooks) {
    slider->setTrackRect(true, 5, 0, 195, 20);
    slider->setPageFraction(0.5f);
    slider->setStateColor(1, 0, 1, 0, 1);
    slider->setValueAndNotify(0.5f);
    auto *copy = new KUISlider(KUIElement::s_root);
    heardSlider.clear();
    copy->copyFrom(slider);
    EXPECT_EQ(copy->getValue(), 0.5f);
    EXPECT_EQ(heardSlider, (std::vector<std::string>{"ksl 1"}));
    EXPECT_TRUE(copy->customTrack);
    EXPECT_EQ(copy->trackX1, 5);
    EXPECT_EQ(copy->pageFraction, 0.5f);
    EXPECT_TRUE(copy->looks.stateColoursSet);
    EXPECT_EQ(copy->looks.entries[1].colour[0], 0.0f);
    EXPECT_EQ(copy->getWidth(), 200);
    EXPECT_EQ(copy->getThumb()->getWidth(), 20);
}

} // namespace
