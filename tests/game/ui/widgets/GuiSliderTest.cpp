// GuiSlider: pictures from XML, the pointer-following value and the two
// events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIImage.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSlider.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"
#include "tests/support/PointerEvent.h"

using testsupport::PointerEvent;

namespace {

std::vector<std::pair<std::string, KUIElement *>> g_heardSlider;

void HearSlider(EEvent *event) {
    auto *element = dynamic_cast<EEventElement *>(event);
    g_heardSlider.emplace_back(event->GetName(), element ? element->GetElement() : nullptr);
}

class GuiSliderTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        GuiWidgetTest::SetUp();
        EventHandler::reset();
        g_heardSlider.clear();
        EventHandler::appendStaticCallback("EVENT_SCROLLBAR_SLIDER_CHANGE", HearSlider);
        EventHandler::appendStaticCallback("EVENT_SCROLLBAR_SLIDER_ON_UP", HearSlider);
        writeImage("knob0.png", 20, 20);
        writeImage("knob1.png", 20, 20, 0xff00ff00u);
        writeImage("off.png", 20, 20, 0xffff0000u);
        writeImage("bar.png", 220, 20);
    }
    void TearDown() override {
        EventHandler::reset();
        GuiWidgetTest::TearDown();
    }
    // A slider at x 100 with the track 10..210, a 20-pixel knob and a
    // 220 x 20 background.
    GuiSlider *makeSlider(const std::string &extra = "") {
        XMLData node;
        parse(node, "<slider name=\"s\" offsetX=\"100\" offsetY=\"50\"><active x0=\"10\" y0=\"0\" x1=\"210\" "
                    "y1=\"20\"/><sprite name=\"knob0\"><file>knob0.png</file></sprite><sprite "
                    "name=\"knob1\"><file>knob1.png</file></sprite><sprite "
                    "name=\"background\"><file>bar.png</file></sprite>" +
                        extra + "</slider>");
        return new GuiSlider(KUIElement::s_root, &node);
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
    size_t count(const std::string &name) const {
        size_t n = 0;
        for (const auto &entry : g_heardSlider) n += entry.first == name;
        return n;
    }
};

TEST_F(GuiSliderTest, ReadsPicturesAndTrackFromXml) {
    GuiSlider *slider = makeSlider();
    EXPECT_STREQ(slider->getName(), "s");
    EXPECT_EQ(slider->getX(), 100);
    EXPECT_EQ(slider->getY(), 50);
    EXPECT_EQ(slider->getWidth(), 220);
    EXPECT_EQ(slider->getHeight(), 20);
    EXPECT_EQ(slider->getThumb()->getWidth(), 20);
    EXPECT_TRUE(slider->hasClassTag("GuiSlider"));
    // Without "disable" the disabled knob is knob 0.
    EXPECT_EQ(slider->getThumb()->looks[0].graphic, slider->knobImage0);
    EXPECT_EQ(slider->getThumb()->looks[2].graphic, slider->knobImage1);
    EXPECT_EQ(references("knob0.png"), 1);
    delete slider;
    EXPECT_EQ(references("knob0.png"), 0);
    EXPECT_EQ(references("bar.png"), 0);

    GuiSlider *withDisable = makeSlider("<sprite name=\"disable\"><file>off.png</file></sprite>");
    EXPECT_EQ(withDisable->getThumb()->looks[0].graphic, withDisable->disableImage);
    EXPECT_NE(withDisable->disableImage, nullptr);
    EXPECT_EQ(withDisable->getThumb()->looks[1].graphic, withDisable->knobImage0);

    XMLData knob1NoFile;
    parse(knob1NoFile, "<slider><sprite name=\"knob0\"><file>knob0.png</file></sprite><sprite "
                       "name=\"knob1\"/></slider>");
    GuiSlider bare(KUIElement::s_root, &knob1NoFile);
    EXPECT_EQ(bare.knobImage1, bare.knobImage0);
}

TEST_F(GuiSliderTest, ValueFollowsThePointerWhilePressed) {
    GuiSlider *slider = makeSlider();
    KUIElement::updateAll();
    press(210, 60);
    EXPECT_TRUE(slider->pressed);
    KUIElement::updateAll();
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f); // (210 - 100 - 10 - 10) / 180
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_CHANGE"), 1u);
    EXPECT_EQ(g_heardSlider.back().second, slider);

    // A resting pointer raises nothing; each frame that moves it raises once.
    KUIElement::updateAll();
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_CHANGE"), 1u);
    setMouse(250, 60);
    KUIElement::updateAll();
    KUIElement::updateAll();
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_CHANGE"), 2u);
    // Left of the track, outside the slider: stored as 0.
    setMouse(20, 60);
    KUIElement::updateAll();
    EXPECT_EQ(slider->getValue(), 0.0f);
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_ON_UP"), 0u);

    release(20, 60);
    KUIElement::updateAll();
    EXPECT_FALSE(slider->pressed);
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_ON_UP"), 1u);
    setMouse(210, 60);
    KUIElement::updateAll();
    EXPECT_EQ(slider->getValue(), 0.0f);
}

// The amount selector's slider: a thin track picture drawn at an offset, a
// knob taller than it, the track as deep as the knob. A drag as a window
// delivers it: a press on the middle of the knob, pointer moves with the
// button held, a frame after each, then the release where the pointer
// ended.
TEST_F(GuiSliderTest, APressOnTheKnobsMiddleThenMovesDragsIt) {
    writeImage("thin.png", 220, 8);
    writeImage("tall.png", 20, 24);
    XMLData node;
    parse(node, "<slider offsetX=\"100\" offsetY=\"50\"><active x0=\"0\" y0=\"0\" x1=\"220\" y1=\"40\"/>"
                "<sprite name=\"background\" offsetY=\"8\"><file>thin.png</file></sprite><sprite "
                "name=\"knob0\"><file>tall.png</file></sprite><sprite name=\"knob1\"><file>tall.png</file>"
                "</sprite></slider>");
    auto *slider = new GuiSlider(KUIElement::s_root, &node);
    EXPECT_EQ(slider->getBackground()->getY(), 8.0f) << "the track picture lies at its offset";
    EXPECT_EQ(slider->getBackground()->getHeight(), 8.0f) << "and keeps its size";
    KUIElement::updateAll();
    press(110, 50 + 18);
    KUIElement::updateAll();
    EXPECT_TRUE(slider->pressed) << "a press low on the knob is the slider's";
    for (int32_t x : {140, 170, 200, 330}) {
        setMouse(x, 50 + 18);
        send(PointerEvent(KWindowEvent::kMouseMove, x, 50 + 18));
        KUIElement::updateAll();
    }
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f) << "the knob followed the pointer to the track's end";
    release(330, 50 + 18);
    KUIElement::updateAll();
    EXPECT_FALSE(slider->pressed);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_ON_UP"), 1u);
}

TEST_F(GuiSliderTest, TrackNoWiderThanTheKnobKeepsZero) {
    XMLData node;
    parse(node, "<slider offsetX=\"100\"><active x0=\"10\" y0=\"0\" x1=\"25\" y1=\"20\"/><sprite "
                "name=\"knob0\"><file>knob0.png</file></sprite><sprite "
                "name=\"knob1\"><file>knob1.png</file></sprite><sprite "
                "name=\"background\"><file>bar.png</file></sprite></slider>");
    GuiSlider *slider = new GuiSlider(KUIElement::s_root, &node);
    KUIElement::updateAll();
    press(200, 10);
    KUIElement::updateAll();
    EXPECT_EQ(slider->getValue(), 0.0f);
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_CHANGE"), 0u);
    release(200, 10);
}

TEST_F(GuiSliderTest, FactoryRowBuildsSliders) {
    GuiSlider::RegisterFactoryRow();
    XMLData node;
    parse(node, "<slider name=\"f\"/>");
    KUIElement *built = GuiFactory::Create(&node, KUIElement::s_root, nullptr);
    EXPECT_NE(dynamic_cast<GuiSlider *>(built), nullptr);
    GuiFactory::Register("slider", nullptr);
}

} // namespace
