// GuiGridArea: rows and cell sizes as items come and go, the row index of
// an item, clearing, the XML grid and its factory row.
#include "game/ui/widgets/GuiGridArea.h"

#include <gtest/gtest.h>

#include "game/ui/widgets/GuiFactory.h"
#include "tests/game/ui/widgets/ScrollFixture.h"

namespace {

class GridAreaTest : public guitest::ScrollTest {
protected:
    static KUIElement *item(float w, float h) {
        auto *element = new KUIElement(KUIElement::s_root);
        element->setSize(w, h);
        return element;
    }
    // A factory row for plain cells sized by "w" and "h".
    static KUIElement *makeCell(KUIElement *parent, XMLData *node) {
        auto *element = new KUIElement(parent);
        element->setSize(float(std::stoi(node->GetProperty("w"))), float(std::stoi(node->GetProperty("h"))));
        return element;
    }
    GuiGridArea *filled(int32_t columns, int n) {
        auto *grid = new GuiGridArea(KUIElement::s_root);
        grid->numVisibleCols = columns;
        for (int i = 0; i < n; i++)
            grid->AddItem(item(10, 10));
        grid->UpdateLayout();
        grid->update();
        return grid;
    }
};

TEST_F(GridAreaTest, SevenItemsInThreeColumnsFillThreeRows) {
    listen("EVENT_GRIDAREA_ITEMS_CHANGED");
    GuiGridArea *grid = filled(3, 7);
    EXPECT_TRUE(grid->hasClassTag("GuiGridArea"));
    EXPECT_EQ(grid->_rowPosition, (std::vector<int32_t>{0, 50, 100}));
    EXPECT_EQ(grid->GetContentHeight(), 150);
    EXPECT_EQ(grid->GetScrollWidth(), 300);
    EXPECT_EQ(grid->GetMaxScrollableRowIndex(), 1);
    EXPECT_EQ(grid->GetLastItemRow(), 2);
    EXPECT_EQ(grid->GetLastItemPage(), 3);
    EXPECT_EQ(grid->GetRowPosition(9), 100);
    EXPECT_EQ(count("EVENT_GRIDAREA_ITEMS_CHANGED"), 1);
    EXPECT_FALSE(grid->IsLayoutDirty());
    grid->update();
    EXPECT_EQ(count("EVENT_GRIDAREA_ITEMS_CHANGED"), 1) << "only a changed layout is redone";

    grid->SetRow(5);
    EXPECT_EQ(grid->GetRow(), 1);
    EXPECT_TRUE(grid->IsLayoutDirty());
    grid->SetRow(-3);
    EXPECT_EQ(grid->GetRow(), 0);
}

TEST_F(GridAreaTest, NoItemsGiveOneRowAtZeroAndNoHeight) {
    GuiGridArea *grid = filled(2, 0);
    EXPECT_EQ(grid->_rowPosition, std::vector<int32_t>{0});
    EXPECT_EQ(grid->GetContentHeight(), 0);
    EXPECT_EQ(grid->GetMaxScrollableRowIndex(), 0);
}

TEST_F(GridAreaTest, AutomaticCellsGrowWithItemsAndKeepTheirSize) {
    auto *grid = new GuiGridArea(KUIElement::s_root);
    KUIElement *wide = item(120, 40);
    grid->AddItem(wide);
    EXPECT_EQ(wide->getParent(), grid->GetLayout());
    EXPECT_EQ(grid->columnWidth, 120);
    EXPECT_EQ(grid->rowHeight, 50);
    grid->RemoveItem(wide);
    EXPECT_FALSE(grid->Contains(wide));
    EXPECT_EQ(wide->getParent(), grid->GetLayout()) << "left where it is";
    EXPECT_EQ(grid->columnWidth, 120);
    grid->RemoveItem(nullptr);
}

TEST_F(GridAreaTest, IndexOfItemCountsTheRowsTheItemsBeforeItFill) {
    GuiGridArea *grid = filled(4, 6);
    const std::vector<KUIElement *> &items = grid->GetItems();
    const int32_t expected[] = {0, 1, 1, 1, 1, 2};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(grid->IndexOfItem(items[size_t(i)]), expected[i]) << i;
    KUIElement *stranger = item(1, 1);
    EXPECT_EQ(grid->IndexOfItem(stranger), 2);
}

TEST_F(GridAreaTest, ClearHandsItemsBackOrDeletesThemAtTheEndOfTheFrame) {
    GuiGridArea *grid = filled(2, 3);
    std::vector<KUIElement *> kept = grid->GetItems();
    grid->Clear(false);
    EXPECT_EQ(grid->GetNumItems(), 0);
    for (KUIElement *element : kept)
        EXPECT_EQ(element->getParent(), grid);

    for (KUIElement *element : kept)
        grid->AddItem(element);
    grid->Clear(true);
    for (KUIElement *element : kept) {
        ASSERT_EQ(PendingGarbage::Marked().count(element), 1u);
        EXPECT_EQ(PendingGarbage::Marked().at(element).descriptor, 700);
    }
    PendingGarbage::Flush();
    EXPECT_TRUE(PendingGarbage::Marked().empty());
    grid->update();
    EXPECT_EQ(grid->GetContentHeight(), 0);
}

TEST_F(GridAreaTest, XmlGridWithFixedCellsResizesEachItem) {
    GuiFactory::Register("cell", makeCell);
    GuiGridArea::RegisterFactoryRow();
    XMLData node;
    parse(
        node,
        R"(<gridarea name="shop" scroller="box" offsetX="7" offsetY="9">)"
        R"(<mask><file>images/mask.png</file></mask>)"
        R"(<inner_container align="left" numVisibleCols="3" numVisibleRows="1" columnWidth="60" rowHeight="30">)"
        R"(<gridElements><cell name="first" w="10" h="80" /><cell w="90" h="5" /></gridElements>)"
        R"(</inner_container></gridarea>)");
    KUIElement *made = GuiFactory::Create(&node, KUIElement::s_root, nullptr);
    GuiFactory::Register("cell", nullptr);
    GuiFactory::Register("gridarea", nullptr);
    auto *grid = dynamic_cast<GuiGridArea *>(made);
    ASSERT_NE(grid, nullptr);
    EXPECT_STREQ(grid->getName(), "shop");
    EXPECT_EQ(grid->GetScrollerName(), "box");
    EXPECT_EQ(grid->getX(), 7.0f);
    EXPECT_TRUE(grid->clipping);
    EXPECT_STREQ(grid->GetLayout()->getName(), "layout_for_");
    EXPECT_EQ(grid->GetLayout()->horizontalAlignment, 0);
    EXPECT_TRUE(grid->fixedCellSize);
    ASSERT_EQ(grid->GetNumItems(), 2);
    for (KUIElement *element : grid->GetItems()) {
        EXPECT_EQ(element->getWidth(), 60.0f);
        EXPECT_EQ(element->getHeight(), 30.0f);
    }
    EXPECT_EQ(grid->GetNamedElement("first"), grid->GetItems()[0]);
    grid->update();
    EXPECT_EQ(grid->GetContentHeight(), 30);
    EXPECT_EQ(grid->GetScrollWidth(), 180);
}

// A grid clips its items only to a mask of its own: one that no scroll box
// holds and that has no mask would otherwise show none of its items.
TEST_F(GridAreaTest, OnlyAGridWithAMaskClipsItsItems) {
    XMLData masked, bare;
    auto *withMask = new GuiGridArea(
        KUIElement::s_root, parse(masked, R"(<gridarea><mask><file>images/missing.png</file></mask></gridarea>)"));
    auto *without = new GuiGridArea(KUIElement::s_root, parse(bare, R"(<gridarea name="rows" />)"));
    EXPECT_TRUE(withMask->clipping) << "a mask that does not load still clips";
    EXPECT_FALSE(without->clipping);
}

TEST_F(GridAreaTest, ZeroColumnsOrNoContainerGiveNoFault) {
    XMLData zero;
    auto *grid = new GuiGridArea(
        KUIElement::s_root, parse(zero, R"(<gridarea><inner_container numVisibleCols="0" /></gridarea>)"));
    EXPECT_EQ(grid->numVisibleCols, 1);
    EXPECT_EQ(grid->numVisibleRows, 1);
    grid->AddItem(item(5, 5));
    grid->update();
    EXPECT_EQ(grid->GetLastItemPage(), 0);
    EXPECT_EQ(grid->IndexOfItem(grid->GetItems()[0]), 0);

    XMLData bare;
    auto *plain = new GuiGridArea(KUIElement::s_root, parse(bare, R"(<gridarea name="g" />)"));
    EXPECT_EQ(plain->numVisibleCols, 2);
    EXPECT_EQ(plain->numVisibleRows, 2);
    EXPECT_EQ(plain->columnWidth, 100);
    EXPECT_EQ(plain->rowHeight, 50);
    EXPECT_STREQ(plain->GetLayout()->getName(), "layout_for_");
}

} // namespace
