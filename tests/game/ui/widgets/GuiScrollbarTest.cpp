// GuiScrollbar: set-up from XML, the three-part track and thumb, placing,
// pressing and dragging the thumb, and the events it raises.
#include "game/ui/widgets/GuiScrollbar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/rendering/KGraphic.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "tests/game/ui/widgets/ScrollFixture.h"

namespace {

class ScrollbarTest : public guitest::ScrollTest {
protected:
    GuiScrollbar *makeBar(const std::string &attributes) {
        XMLData *node = parse(holder, "<scrollbar " + attributes + " />");
        return new GuiScrollbar(KUIElement::s_root, node);
    }
    XMLData holder;
};

TEST_F(ScrollbarTest, SetUpGivesAThumbAsLongAsTheTrackWithNoTravelAndNoEvent) {
    listen("EVENT_SCROLLBAR_SLIDER_CHANGE");
    GuiScrollbar *bar = makeBar(R"(name="bar" offsetX="5" offsetY="50" height="100")");
    EXPECT_TRUE(bar->hasClassTag("GuiScrollbar"));
    EXPECT_STREQ(bar->getName(), "bar");
    EXPECT_EQ(bar->getX(), 5.0f);
    EXPECT_EQ(bar->getWidth(), 10.0f);
    EXPECT_EQ(bar->getHeight(), 116.0f);
    EXPECT_EQ(bar->thumbLength, 100);
    EXPECT_EQ(bar->trackLength, 100);
    EXPECT_EQ(bar->upEventName, "EVENT_SCROLLBAR_UP_BUTTON");
    EXPECT_EQ(bar->downEventName, "EVENT_SCROLLBAR_DOWN_BUTTON");
    EXPECT_EQ(bar->releaseEventName, "");
    EXPECT_EQ(bar->GetUpArrow()->getY(), -7.0f);
    EXPECT_EQ(bar->GetDownArrow()->getY(), 97.0f);
    EXPECT_EQ(bar->GetTrack()->getHeight(), 116.0f);
    EXPECT_EQ(bar->GetTrack()->getY(), -7.0f);
    EXPECT_EQ(bar->GetThumb()->getHeight(), 100.0f);

    setMouse(0, 60);
    bar->GetThumb()->onDown();
    setMouse(0, 90);
    bar->update();
    EXPECT_EQ(bar->GetThumb()->getY(), 0.0f);
    EXPECT_EQ(bar->GetFraction(), 0.0f);
    EXPECT_FALSE(std::isnan(bar->GetFraction()));
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_CHANGE"), 0);
}

TEST_F(ScrollbarTest, AShortThumbDrawsItsEndsAndOneRowAndTravelsByItsOwnLength) {
    GuiScrollbar *bar = makeBar(R"(height="100")");
    GuiScrollbarThumb *old = bar->GetThumb();
    bar->thumbLength = 4;
    bar->BuildThumb();
    EXPECT_NE(bar->GetThumb(), old);
    EXPECT_NE(old->getParent(), bar) << "out of the bar at once";
    EXPECT_EQ(PendingGarbage::Marked().count(old), 1u);
    EXPECT_EQ(PendingGarbage::Marked().at(old).descriptor, 1500);
    EXPECT_EQ(bar->GetThumb()->getHeight(), 7.0f);
    EXPECT_EQ(bar->children.tail, bar->GetThumb()) << "drawn above the arrows";

    bar->SetScrollFraction(1.5f);
    EXPECT_EQ(bar->GetFraction(), 1.0f);
    EXPECT_EQ(bar->GetThumb()->getY(), 96.0f);
    bar->SetScrollFraction(-2.0f);
    EXPECT_EQ(bar->GetThumb()->getY(), 0.0f);
    bar->SetScrollFraction(std::nanf(""));
    EXPECT_EQ(bar->GetFraction(), 0.0f);
}

TEST_F(ScrollbarTest, PressingTheTrackCentresTheThumbUnderThePointerOnTheNextFrame) {
    listen("EVENT_SCROLLBAR_SLIDER_CHANGE");
    listen("RELEASED");
    GuiScrollbar *bar = makeBar(R"(offsetY="50" height="100")");
    bar->releaseEventName = "RELEASED";
    bar->thumbLength = 20;
    bar->BuildThumb();

    setMouse(3, 130);
    bar->onDown();
    EXPECT_TRUE(bar->IsDragging());
    EXPECT_EQ(bar->GetThumb()->getY(), 0.0f) << "moves on the next frame";
    EXPECT_EQ(heard().size(), 0u);
    bar->update();
    EXPECT_EQ(bar->GetThumb()->getY(), 70.0f);
    ASSERT_EQ(heard().size(), 1u);
    EXPECT_EQ(heard()[0].value, 70.0f / 80.0f);

    // The drag continues from there, stopping at the end of the travel.
    setMouse(3, 200);
    bar->update();
    EXPECT_EQ(bar->GetThumb()->getY(), 80.0f);
    EXPECT_EQ(bar->GetFraction(), 1.0f);
    bar->update();
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_CHANGE"), 2) << "only changes are raised";

    bar->onPressEnded();
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(count("RELEASED"), 1);
}

TEST_F(ScrollbarTest, EndingAPressWithoutMovingRaisesTheReleaseEvent) {
    listen("RELEASED");
    listen("EVENT_SCROLLBAR_SLIDER_CHANGE");
    GuiScrollbar *bar = makeBar(R"(height="100")");
    bar->releaseEventName = "RELEASED";
    bar->thumbLength = 50;
    bar->BuildThumb();
    setMouse(0, 20);
    bar->GetThumb()->onDown();
    bar->update();
    bar->GetThumb()->onPressEnded();
    EXPECT_EQ(count("RELEASED"), 1);
    EXPECT_EQ(count("EVENT_SCROLLBAR_SLIDER_CHANGE"), 0);
}

TEST_F(ScrollbarTest, ArrowClicksCarryTheBarsNameAndABarWithoutHeightHasNoTrack) {
    listen("UP_NAME");
    GuiScrollbar *bar = makeBar(R"(name="side")");
    EXPECT_EQ(bar->trackLength, 0);
    EXPECT_EQ(bar->thumbLength, 0);
    bar->SetUpButtonEvent("UP_NAME");
    EXPECT_EQ(bar->upEventName, "UP_NAME");

    // Parts of unequal width give no graphic, and no fault.
    writeImage(GuiScrollbar::kThumbFiles[1], 12, 200);
    bar->thumbLength = 30;
    bar->BuildThumb();
    EXPECT_EQ(bar->GetThumb()->getHeight(), 0.0f);
}

TEST_F(ScrollbarTest, AShortMiddlePictureRepeatsItsLastRow) {
    std::vector<uint32_t> middle = {1, 1, 2, 2};
    ASSERT_TRUE(guitest::WritePng(dataFile(GuiScrollbar::kThumbFiles[1]), 2, 2, middle));
    writeImage(GuiScrollbar::kThumbFiles[0], 2, 1, 7);
    writeImage(GuiScrollbar::kThumbFiles[2], 2, 1, 9);
    std::vector<uint32_t> pixels;
    KGraphic *graphic = GuiScrollbar::BuildThreePart(GuiScrollbar::kThumbFiles, 4, pixels);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->getHeight(), 6.0f);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{7, 7, 1, 1, 2, 2, 2, 2, 2, 2, 9, 9}));
    delete graphic;
}

TEST_F(ScrollbarTest, TheFactoryBuildsAScrollbarFromItsTag) {
    GuiScrollbar::RegisterFactoryRow();
    XMLData node;
    KUIElement *made =
        GuiFactory::Create(parse(node, R"(<scrollbar name="s" height="60" />)"), KUIElement::s_root, nullptr);
    GuiFactory::Register("scrollbar", nullptr);
    auto *bar = dynamic_cast<GuiScrollbar *>(made);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->trackLength, 60);
}

} // namespace
