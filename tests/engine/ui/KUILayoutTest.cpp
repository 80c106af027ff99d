// KUILayout: rows, columns and grids, fixed and automatic spacing, the
// directions, and laying out again when the size or the children change.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/ui/KUILayout.h"
#include "tests/support/UITestSupport.h"

namespace {

using Points = std::vector<std::pair<float, float>>;

class UILayoutTest : public testsupport::UITest {
protected:
    KUILayout *makeLayout(float w, float h, int32_t mode) {
        auto *layout = new KUILayout(nullptr);
        layout->mode = mode;
        layout->setSize(w, h);
        return layout;
    }
    static void addChildren(KUILayout *layout, int32_t count, float w, float h) {
        for (int32_t i = 0; i < count; i++) {
            auto *child = new KUIElement(layout);
            child->setSize(w, h);
        }
        layout->layout();
    }
    static Points positions(KUILayout *layout) {
        Points points;
        for (KUIElement *child = layout->children.head; child; child = KList<KUIElement>::nextOf(child))
            points.emplace_back(child->getX(), child->getY());
        return points;
    }
};

TEST_F(UILayoutTest, RowSpacingAndDirection) {
    struct Case {
        const char *what;
        float childWidth;
        bool ignoreWidths;
        float cellWidth;
        bool rightToLeft;
        Points expected;
    };
    const Case cases[] = {
        {"spread over the width", 50, false, -1, false, {{0, 0}, {125, 0}, {250, 0}}},
        {"widths ignored", 50, true, -1, false, {{0, 0}, {100, 0}, {200, 0}}},
        {"fixed cell width", 50, false, 10, false, {{0, 0}, {60, 0}, {120, 0}}},
        {"fixed -2 overlaps", 50, false, -2, false, {{0, 0}, {48, 0}, {96, 0}}},
        {"wider than the row touch", 150, false, -1, false, {{0, 0}, {150, 0}, {300, 0}}},
        {"right to left", 50, false, -1, true, {{250, 0}, {125, 0}, {0, 0}}},
        {"right to left, fixed", 50, false, 10, true, {{250, 0}, {190, 0}, {130, 0}}},
        {"zero-width children", 0, false, -1, false, {{0, 0}, {150, 0}, {300, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KUILayout *layout = makeLayout(300, 100, KUILayout::kRow);
        layout->ignoreChildWidths = c.ignoreWidths;
        layout->rightToLeft = c.rightToLeft;
        layout->setCellWidth(c.cellWidth);
        addChildren(layout, 3, c.childWidth, 20);
        EXPECT_EQ(positions(layout), c.expected);
        delete layout;
    }

    // Fractional steps are kept while positions round down.
    KUILayout *odd = makeLayout(5, 100, KUILayout::kRow);
    addChildren(odd, 3, 0, 0);
    EXPECT_EQ(positions(odd), (Points{{0, 0}, {2, 0}, {5, 0}}));
    delete odd;
}

TEST_F(UILayoutTest, RowAlignsChildrenVertically) {
    const std::pair<int32_t, float> cases[] = {{0, 0}, {1, 80}, {2, 40}, {3, 0}};
    for (auto [alignment, y] : cases) {
        KUILayout *layout = makeLayout(300, 100, KUILayout::kRow);
        layout->verticalAlignment = alignment;
        addChildren(layout, 1, 50, 20);
        EXPECT_EQ(layout->children.head->getY(), y) << "alignment " << alignment;
        delete layout;
    }
    // Centring rounds down: (101 - 20) / 2 = 40.5.
    KUILayout *layout = makeLayout(300, 101, KUILayout::kRow);
    layout->verticalAlignment = 2;
    addChildren(layout, 1, 50, 20);
    EXPECT_EQ(layout->children.head->getY(), 40);
    delete layout;
}

TEST_F(UILayoutTest, ColumnFollowsTheHeight) {
    KUILayout *layout = makeLayout(100, 300, KUILayout::kColumn);
    layout->horizontalAlignment = 1;
    addChildren(layout, 3, 30, 50);
    EXPECT_EQ(positions(layout), (Points{{70, 0}, {70, 125}, {70, 250}}));

    layout->horizontalAlignment = 2;
    layout->bottomToTop = true;
    layout->setCellHeight(10);
    EXPECT_EQ(positions(layout), (Points{{35, 250}, {35, 190}, {35, 130}}));

    // Any negative cell height means automatic again.
    layout->setCellHeight(-2);
    EXPECT_TRUE(layout->automaticCellHeight);
    EXPECT_EQ(layout->cellHeight, -1);
    EXPECT_EQ(positions(layout), (Points{{35, 250}, {35, 125}, {35, 0}}));
    delete layout;
}

TEST_F(UILayoutTest, CellWidthMinusOneIsAutomaticAndOtherNegativesAreFixed) {
    KUILayout *layout = makeLayout(300, 100, KUILayout::kRow);
    layout->setCellWidth(-2);
    EXPECT_FALSE(layout->automaticCellWidth);
    EXPECT_EQ(layout->cellWidth, -2);
    layout->setCellWidth(-1);
    EXPECT_TRUE(layout->automaticCellWidth);
    layout->setCellHeight(0);
    EXPECT_FALSE(layout->automaticCellHeight);
    EXPECT_EQ(layout->cellHeight, 0);
    delete layout;
}

TEST_F(UILayoutTest, GridPlacesCellsByTheLargestChild) {
    KUILayout *layout = makeLayout(300, 200, KUILayout::kGrid);
    addChildren(layout, 5, 100, 40);
    EXPECT_EQ(positions(layout), (Points{{0, 0}, {100, 0}, {200, 0}, {0, 160}, {100, 160}}));

    layout->rightToLeft = true;
    layout->bottomToTop = true;
    layout->layout();
    EXPECT_EQ(positions(layout), (Points{{200, 160}, {100, 160}, {0, 160}, {200, 0}, {100, 0}}));

    layout->rightToLeft = layout->bottomToTop = false;
    layout->columns = 2;
    layout->setCellWidth(10);
    layout->setCellHeight(5);
    EXPECT_EQ(positions(layout), (Points{{0, 0}, {110, 0}, {0, 45}, {110, 45}, {0, 90}}));
    delete layout;
}

TEST_F(UILayoutTest, GridColumnCountsFromAFixedCellWidth) {
    KUILayout *layout = makeLayout(300, 200, KUILayout::kGrid);
    layout->setCellHeight(0);
    layout->setCellWidth(20);
    addChildren(layout, 4, 80, 40);
    // 300 / (80 + 20) = 3 columns.
    EXPECT_EQ(positions(layout), (Points{{0, 0}, {100, 0}, {200, 0}, {0, 40}}));
    delete layout;
}

// Column counts that come out as 0, or from cells without a positive size,
// still place every child: one column at least, all in one row when the
// cell has no size to divide by.
TEST_F(UILayoutTest, GridWithoutUsableColumnCountsStillLaysOut) {
    KUILayout *zeroColumns = makeLayout(300, 200, KUILayout::kGrid);
    zeroColumns->columns = 0;
    zeroColumns->setCellHeight(0);
    addChildren(zeroColumns, 3, 0, 40);
    EXPECT_EQ(positions(zeroColumns), (Points{{0, 0}, {0, 40}, {0, 80}}));
    delete zeroColumns;

    KUILayout *zeroWidths = makeLayout(300, 200, KUILayout::kGrid);
    zeroWidths->setCellHeight(0);
    addChildren(zeroWidths, 3, 0, 40);
    EXPECT_EQ(positions(zeroWidths), (Points{{0, 0}, {150, 0}, {300, 0}}));
    delete zeroWidths;

    KUILayout *collapsed = makeLayout(300, 200, KUILayout::kGrid);
    collapsed->setCellWidth(-50);
    addChildren(collapsed, 3, 50, 40);
    EXPECT_EQ(positions(collapsed), (Points{{0, 0}, {0, 0}, {0, 0}}));
    delete collapsed;

    KUILayout *narrow = makeLayout(30, 200, KUILayout::kGrid);
    narrow->setCellWidth(10);
    narrow->setCellHeight(0);
    addChildren(narrow, 2, 50, 40);
    EXPECT_EQ(positions(narrow), (Points{{0, 0}, {0, 40}}));
    delete narrow;
}

TEST_F(UILayoutTest, OneColumnGridSpreadsRowsOverTheHeight) {
    KUILayout *layout = makeLayout(100, 200, KUILayout::kGrid);
    layout->columns = 1;
    addChildren(layout, 3, 100, 40);
    EXPECT_EQ(positions(layout), (Points{{0, 0}, {0, 80}, {0, 160}}));
    delete layout;
}

TEST_F(UILayoutTest, LaysOutAgainWhenSizeOrChildrenChange) {
    KUILayout *layout = makeLayout(300, 100, KUILayout::kRow);
    addChildren(layout, 3, 50, 20);
    layout->setSize(400, 100);
    EXPECT_EQ(positions(layout), (Points{{0, 0}, {175, 0}, {350, 0}}));

    delete layout->children.tail;
    EXPECT_EQ(positions(layout), (Points{{0, 0}, {350, 0}}));

    auto *extra = new KUIElement(nullptr);
    extra->setSize(50, 20);
    extra->setParent(layout);
    EXPECT_EQ(positions(layout), (Points{{0, 0}, {175, 0}, {350, 0}}));
    delete layout;
}

TEST_F(UILayoutTest, CopyTakesSettingsButNotTheIgnoreFlags) {
    KUILayout *source = makeLayout(300, 200, KUILayout::kGrid);
    source->horizontalAlignment = 2;
    source->verticalAlignment = 1;
    source->rightToLeft = true;
    source->bottomToTop = true;
    source->columns = 4;
    source->ignoreChildWidths = true;
    source->ignoreChildHeights = true;
    source->setCellWidth(-2);
    source->setCellHeight(7);

    KUILayout *copy = makeLayout(10, 10, KUILayout::kRow);
    copy->copyFrom(source);
    EXPECT_TRUE(copy->hasClassTag("KUILayout"));
    EXPECT_EQ(copy->mode, KUILayout::kGrid);
    EXPECT_EQ(copy->horizontalAlignment, 2);
    EXPECT_EQ(copy->verticalAlignment, 1);
    EXPECT_TRUE(copy->rightToLeft);
    EXPECT_TRUE(copy->bottomToTop);
    EXPECT_EQ(copy->columns, 4);
    EXPECT_FALSE(copy->automaticCellWidth);
    EXPECT_EQ(copy->cellWidth, -2);
    EXPECT_FALSE(copy->automaticCellHeight);
    EXPECT_EQ(copy->cellHeight, 7);
    EXPECT_FALSE(copy->ignoreChildWidths);
    EXPECT_FALSE(copy->ignoreChildHeights);
    EXPECT_EQ(copy->getWidth(), 300);

    // A source of another kind copies only the element's own fields.
    auto *plain = new KUIElement(nullptr);
    plain->setSize(20, 30);
    copy->copyFrom(plain);
    EXPECT_EQ(copy->mode, KUILayout::kGrid);
    EXPECT_EQ(copy->getWidth(), 20);
    delete plain;
    delete copy;
    delete source;
}

} // namespace
