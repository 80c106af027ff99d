// GuiScrollbox: a box from XML with its bar and a 200 x 100 mask, showing a
// grid of 50 x 40 cells in two columns; the bar follows the content and the
// content follows the bar's events.
#include "game/ui/widgets/GuiScrollbox.h"

#include <gtest/gtest.h>

#include "engine/ui/KUIImage.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "tests/game/ui/widgets/ScrollFixture.h"

namespace {

class ScrollboxTest : public guitest::ScrollTest {
protected:
    void SetUp() override {
        guitest::ScrollTest::SetUp();
        GuiScrollbar::RegisterFactoryRow();
        GuiScrollbox::RegisterFactoryRow();
        parse(node,
              R"(<scrollbox name="box" offsetX="20" eventBase="SB"><scrollbar name="bar" height="100" />)"
              R"(<mask offsetX="3"><file>images/mask.png</file></mask></scrollbox>)");
        box = dynamic_cast<GuiScrollbox *>(GuiFactory::Create(&node, KUIElement::s_root, nullptr));
        GuiFactory::Register("scrollbar", nullptr);
        GuiFactory::Register("scrollbox", nullptr);
        ASSERT_NE(box, nullptr);
        bar = box->GetScrollbar();
        ASSERT_NE(bar, nullptr);
    }
    // A grid of n 50 x 40 items in two columns, laid out, shown by the box.
    GuiGridArea *attach(int n) {
        auto *grid = new GuiGridArea(KUIElement::s_root);
        grid->columnWidth = 50;
        grid->rowHeight = 40;
        for (int i = 0; i < n; i++) {
            auto *element = new KUIElement(KUIElement::s_root);
            element->setSize(50, 40);
            grid->AddItem(element);
        }
        grid->UpdateLayout();
        grid->update();
        box->content = grid;
        box->ScrollToTop();
        return grid;
    }
    static float targetY(KUIElement *element) { return element->tracks[KUIElement::kTrackY].to; }

    XMLData node;
    GuiScrollbox *box = nullptr;
    GuiScrollbar *bar = nullptr;
};

TEST_F(ScrollboxTest, XmlBuildsTheBarTheMaskAndTheEventNames) {
    EXPECT_TRUE(box->hasClassTag("GuiScrollbox"));
    EXPECT_EQ(box->getX(), 20.0f);
    EXPECT_EQ(box->getHeight(), 900.0f);
    EXPECT_EQ(box->GetNamedChild("bar"), bar);
    ASSERT_NE(box->GetMask(), nullptr);
    EXPECT_EQ(box->GetMask()->getHeight(), 100.0f);
    EXPECT_EQ(box->GetMask()->getX(), 3.0f);
    EXPECT_TRUE(box->GetMask()->clipping);
    EXPECT_EQ(box->maskPosition, 1);
    EXPECT_EQ(bar->upEventName, "SB_UP");
    EXPECT_EQ(bar->downEventName, "SB_DOWN");
    EXPECT_EQ(bar->changeEventName, "SB_SLIDER_V_CHANGED");
    EXPECT_EQ(bar->releaseEventName, "SB_SLIDER_V_RELEASED");
    EXPECT_EQ(box->step, 20);
    EXPECT_EQ(box->scrollMode, GuiScrollbox::kRowMode);
}

TEST_F(ScrollboxTest, ContentShorterThanTheMaskHidesTheBarAndStaysAtItsBase) {
    GuiGridArea *grid = attach(2);
    EXPECT_EQ(grid->getParent(), box->GetMask());
    EXPECT_FALSE(bar->visible);
    EXPECT_EQ(bar->thumbLength, bar->trackLength);
    box->update();
    EXPECT_EQ(box->offsetY, 0);
    EXPECT_EQ(targetY(grid), 0.0f);
}

TEST_F(ScrollboxTest, AnEmptyGridHidesTheBarWithFractionZero) {
    attach(0);
    EXPECT_FALSE(bar->visible);
    EXPECT_EQ(bar->GetFraction(), 0.0f);
}

TEST_F(ScrollboxTest, DraggingMovesTheOffsetAtOnceAndReleasingSnapsToARow) {
    GuiGridArea *grid = attach(10); // 5 rows of 40: 200 high, rows 0..3
    EXPECT_TRUE(bar->visible);
    EXPECT_EQ(bar->thumbLength, 50);
    EventHandler::TriggerEvents(new EEventFloat("SB_SLIDER_V_CHANGED", 0.37f));
    EXPECT_EQ(box->offsetY, -37);
    box->update();
    EXPECT_EQ(targetY(grid), -37.0f);
    EXPECT_EQ(grid->tracks[KUIElement::kTrackY].duration, 250.0);
    EXPECT_EQ(grid->getY(), 0.0f) << "the content follows over time";

    EventHandler::TriggerEvents(new EEvent("SB_SLIDER_V_RELEASED"));
    EXPECT_EQ(grid->GetRow(), 1); // trunc(3 * 0.37 + 0.1)
    EXPECT_EQ(box->offsetY, -40);
    EXPECT_FLOAT_EQ(bar->GetFraction(), 1.0f / 3.0f);

    EventHandler::TriggerEvents(new EEventFloat("SB_SLIDER_V_CHANGED", 0.7f));
    EventHandler::TriggerEvents(new EEvent("SB_SLIDER_V_RELEASED"));
    EXPECT_EQ(grid->GetRow(), 2);
    EXPECT_EQ(box->offsetY, -80);
}

TEST_F(ScrollboxTest, ArrowsStepByRowsAndStopAtTheEnds) {
    GuiGridArea *grid = attach(10);
    EventHandler::TriggerEvents(new EEventString("SB_UP", "bar"));
    EXPECT_EQ(grid->GetRow(), 0);
    EXPECT_EQ(box->offsetY, 0);
    for (int i = 0; i < 5; i++)
        EventHandler::TriggerEvents(new EEventString("SB_DOWN", "bar"));
    EXPECT_EQ(grid->GetRow(), 3);
    EXPECT_EQ(box->offsetY, -120);
    EXPECT_EQ(bar->GetFraction(), 1.0f);
    box->SetScrollPosition(1);
    EXPECT_EQ(box->offsetY, -40);
}

TEST_F(ScrollboxTest, OnlyTheShownGridsChangesMoveTheBox) {
    GuiGridArea *grid = attach(10);
    auto *other = new GuiGridArea(KUIElement::s_root);
    box->offsetY = -40;
    box->dirty = false;
    other->update();
    EXPECT_EQ(box->offsetY, -40);
    EXPECT_FALSE(box->dirty);

    grid->SetRow(2);
    grid->update();
    EXPECT_EQ(box->offsetY, -80);
    EXPECT_TRUE(box->dirty);
}

TEST_F(ScrollboxTest, PixelModeStepsByTwentyAndABoxWithoutContentSkips) {
    box->scrollMode = GuiScrollbox::kPixelMode;
    EventHandler::TriggerEvents(new EEventString("SB_DOWN", "bar"));
    EXPECT_EQ(box->offsetY, 0) << "no content yet";
    attach(10);
    EventHandler::TriggerEvents(new EEventString("SB_DOWN", "bar"));
    EXPECT_EQ(box->offsetY, -20);
    EXPECT_FLOAT_EQ(bar->GetFraction(), 0.2f);
    EventHandler::TriggerEvents(new EEvent("SB_SLIDER_V_RELEASED"));
    EXPECT_EQ(box->offsetY, -20) << "release snaps only in row mode";
}

} // namespace
