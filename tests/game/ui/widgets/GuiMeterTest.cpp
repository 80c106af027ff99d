// GuiMeter: the gliding value and its completion event, the fill, text and
// tip geometry for both orientations, XML, markers and the pointer hooks.
#include "game/ui/widgets/GuiMeter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

std::vector<std::string> g_raisedMeter;
void RecordMeter(EEvent *event) {
    g_raisedMeter.push_back(event->GetName());
}

class GuiMeterTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        EventHandler::reset();
        g_raisedMeter.clear();
        for (const char *name : {"EVENT_METER_COMPLETED", "EVENT_IN", "EVENT_OUT"})
            EventHandler::appendStaticCallback(name, RecordMeter);
        writeImage("images/fill.png", 200, 20);
        writeImage("images/tall.png", 10, 100);
        writeImage("images/back.png", 210, 24);
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        const std::string text = R"(<strings><string name="PERCENT">{0}</string></strings>)";
        ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&strings);
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        FontSystem::Release();
        FontSystem::Init(nullptr);
        EventHandler::reset();
        guitest::GuiWidgetTest::TearDown();
    }
    GuiMeter *Make(const std::string &text) {
        XMLData node;
        return new GuiMeter(nullptr, parse(node, text));
    }
    size_t Completions() const {
        size_t count = 0;
        for (const std::string &name : g_raisedMeter)
            count += name == "EVENT_METER_COMPLETED";
        return count;
    }

    XMLData strings;
};

TEST_F(GuiMeterTest, TheValueGlidesATenthOfTheRestAndCompletesInTheFrameItLands) {
    GuiMeter *meter = Make(R"(<meter><sprite name="meter"><file>images/fill.png</file></sprite></meter>)");
    meter->SetValue(1.0f, true, false);
    const float expected[] = {0.1f, 0.19f, 0.271f};
    for (float value : expected) {
        meter->update();
        EXPECT_NEAR(meter->GetValue(false), value, 1e-5f);
    }
    int32_t frames = 3;
    while (meter->GetValue(false) != 1.0f && frames < 1000) {
        EXPECT_TRUE(g_raisedMeter.empty());
        meter->update();
        ++frames;
    }
    EXPECT_EQ(meter->GetValue(false), 1.0f);
    EXPECT_EQ(Completions(), 1u);
    meter->update(); // landed: nothing moves, nothing is raised
    EXPECT_EQ(Completions(), 1u);
}

TEST_F(GuiMeterTest, SmallDistancesSnapToTheTarget) {
    struct Case {
        float shown, target;
    } cases[] = {{0.9995f, 1.0f}, {0.5f, 0.5004f}, {0.5004f, 0.5f}};
    GuiMeter *meter = Make(R"(<meter><sprite name="meter"><file>images/fill.png</file></sprite></meter>)");
    for (const Case &c : cases) {
        meter->SetValue(c.shown, false, false);
        meter->SetValue(c.target, true, false);
        meter->update();
        EXPECT_EQ(meter->GetValue(false), c.target) << c.shown;
    }
}

TEST_F(GuiMeterTest, ATargetAboveOneCompletesEveryFrameFromOneUntilItLands) {
    GuiMeter *meter = Make(R"(<meter><sprite name="meter"><file>images/fill.png</file></sprite></meter>)");
    meter->SetValue(0.98f, false, false);
    meter->SetValue(1.2f, true, false);
    size_t framesAtOrAbove = 0;
    for (int32_t i = 0; i < 1000 && meter->GetValue(false) != 1.2f; ++i) {
        meter->update();
        framesAtOrAbove += meter->GetValue(false) >= 1.0f;
        EXPECT_EQ(Completions(), framesAtOrAbove);
    }
    EXPECT_EQ(meter->GetValue(false), 1.2f);
    EXPECT_GT(framesAtOrAbove, 1u);
}

TEST_F(GuiMeterTest, SnappingShowsTheTargetAndRefreshesOnce) {
    GuiMeter *meter = Make(R"(<meter><sprite name="meter"><file>images/fill.png</file></sprite></meter>)");
    meter->SetValue(0.6f, true, false);
    meter->SetValue(0.3f, false, true);
    EXPECT_EQ(meter->GetValue(false), 0.6f);
    meter->update();
    EXPECT_FLOAT_EQ(meter->GetFill()->getWidth(), 120.0f);
}

TEST_F(GuiMeterTest, HorizontalFillAndValueText) {
    GuiMeter *meter = Make(R"(<meter textID="PERCENT" offsetX="5" offsetY="6">)"
                           R"(<sprite name="background"><file>images/back.png</file></sprite>)"
                           R"(<sprite name="meter"><file>images/fill.png</file></sprite></meter>)");
    EXPECT_EQ(meter->GetOrientation(), 0);
    EXPECT_FLOAT_EQ(meter->GetMeterWidth(), 200.0f);
    EXPECT_FLOAT_EQ(meter->GetFill()->getWidth(), 0.0f); // empty until the first update
    EXPECT_FLOAT_EQ(meter->getWidth(), 210.0f);
    EXPECT_FLOAT_EQ(meter->getHeight(), 24.0f);
    KUIElement tip(nullptr);
    tip.setSize(10.0f, 4.0f);
    meter->SetTipElement(&tip);
    meter->SetValue(0.25f, true, true);
    meter->update();
    EXPECT_FLOAT_EQ(meter->GetFill()->getWidth(), 50.0f);
    EXPECT_FLOAT_EQ(meter->GetFill()->getHeight(), 20.0f);
    ASSERT_NE(meter->GetValueText(), nullptr);
    EXPECT_STREQ(meter->GetValueText()->getText(), "25");
    EXPECT_FLOAT_EQ(meter->GetValueText()->getX(), 8.0f);
    EXPECT_FLOAT_EQ(tip.getX(), 5.0f + 50.0f - 5.0f);
    EXPECT_FLOAT_EQ(tip.getY(), 6.0f + 10.0f - 2.0f);
    meter->SetTipElement(nullptr);
}

TEST_F(GuiMeterTest, VerticalFillGrowsFromTheBottomShowingTheLowestPixels) {
    GuiMeter *meter = Make(R"(<meter orientation="vertical" multiplier="10" textID="PERCENT">)"
                           R"(<sprite name="meter"><file>images/tall.png</file></sprite></meter>)");
    EXPECT_EQ(meter->GetOrientation(), 1);
    EXPECT_FLOAT_EQ(meter->GetFill()->getHeight(), 0.0f);
    meter->SetValue(0.3f, true, true);
    meter->update();
    GuiSprite *fill = meter->GetFill();
    EXPECT_FLOAT_EQ(fill->getHeight(), 30.0f);
    EXPECT_FLOAT_EQ(fill->getWidth(), 10.0f);
    EXPECT_FLOAT_EQ(fill->getY(), 70.0f);
    EXPECT_EQ(fill->GetSourceY(), 70);
    EXPECT_STREQ(meter->GetValueText()->getText(), "3");
    EXPECT_FLOAT_EQ(meter->GetValueText()->getY(), 70.0f);

    GuiMeter *other = Make(
        R"(<meter orientation="Vertical"><sprite name="meter"><file>images/tall.png</file></sprite></meter>)");
    EXPECT_EQ(other->GetOrientation(), 0);
}

TEST_F(GuiMeterTest, WithoutAFillNothingMoves) {
    GuiMeter *meter = Make("<meter/>");
    meter->SetValue(1.0f, true, false);
    meter->update();
    EXPECT_EQ(meter->GetValue(false), 0.0f);
    EXPECT_TRUE(g_raisedMeter.empty());
}

TEST_F(GuiMeterTest, MarkersSitAtValueHeightsAndAMissingMarkerIsIgnored) {
    GuiMeter *meter = Make(
        R"(<meter orientation="vertical"><sprite name="meter"><file>images/tall.png</file></sprite></meter>)");
    meter->SetMarkerPosition(3.0f, 0.5f);
    auto *marker = new GuiSprite(nullptr, 0, false);
    marker->setSize(4.0f, 10.0f);
    meter->AddMarker(marker, 2.0f, 0.25f);
    EXPECT_EQ(marker->getParent(), meter);
    EXPECT_FLOAT_EQ(marker->getX(), 2.0f);
    EXPECT_FLOAT_EQ(marker->getY(), 75.0f - 5.0f);
    meter->SetMarkerPosition(3.0f, 0.5f);
    EXPECT_FLOAT_EQ(marker->getY(), 50.0f - 5.0f);
}

TEST_F(GuiMeterTest, PointerHooksRaiseCopiesAndAButtonForwardsItsStates) {
    GuiMeter *meter = Make(R"(<meter><sprite name="meter"><file>images/fill.png</file></sprite></meter>)");
    meter->SetRolloverEvent(new EEvent("EVENT_IN"));
    meter->SetRolloutEvent(new EEvent("EVENT_OUT"));
    meter->onMouseOver();
    EXPECT_TRUE(meter->GetFill()->IsPlaying());
    meter->onMouseLeave();
    EXPECT_TRUE(meter->GetFill()->IsPlayingBackwards());
    meter->onMouseOver();
    EXPECT_EQ(g_raisedMeter, (std::vector<std::string>{"EVENT_IN", "EVENT_OUT", "EVENT_IN"}));

    g_raisedMeter.clear();
    const GuiButton::ElementFactory saved = GuiButton::GetElementFactory();
    GuiButton::SetElementFactory(GuiGenericFactory::Create);
    XMLData node;
    auto *button = new GuiButton(nullptr, parse(node, R"(<button><meter name="bar"/></button>)"));
    GuiButton::SetElementFactory(saved);
    auto *inner = static_cast<GuiMeter *>(button->GetElement("bar"));
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(inner->hasClassTag("GuiMeter"));
    inner->SetRolloverEvent(new EEvent("EVENT_IN"));
    inner->SetRolloutEvent(new EEvent("EVENT_OUT"));
    button->setState(2);
    button->setState(1);
    EXPECT_EQ(g_raisedMeter, (std::vector<std::string>{"EVENT_IN", "EVENT_OUT"}));
}

} // namespace
