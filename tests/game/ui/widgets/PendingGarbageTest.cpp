// Deferred deletion: marking detaches at once, the first mark wins, the
// flush deletes each marked element once, and an element deleted first by
// its other owner (the default container, a grid that took it back) is
// not deleted again.
#include "game/ui/widgets/PendingGarbage.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "tests/support/UITestSupport.h"

namespace {

class CountedElement : public KUIElement {
public:
    CountedElement(KUIElement *owner, int *deletions) : KUIElement(owner), counter(deletions) {}
    ~CountedElement() override { ++*counter; }
    int *counter;
};

class PendingGarbageTest : public testsupport::UITest {
protected:
    void TearDown() override {
        PendingGarbage::Flush();
        testsupport::UITest::TearDown();
    }
    // A grid of three counted cells, laid out.
    static GuiGridArea *gridOfThree(int *deletions) {
        auto *grid = new GuiGridArea(KUIElement::s_root);
        for (int i = 0; i < 3; i++)
            grid->AddItem(new CountedElement(KUIElement::s_root, deletions));
        grid->UpdateLayout();
        return grid;
    }
};

TEST_F(PendingGarbageTest, MarkingDetachesAtOnceAndTheFlushDeletesOnce) {
    int deletions = 0;
    auto *screen = new KUIElement(KUIElement::s_root);
    auto *popup = new CountedElement(screen, &deletions);
    PendingGarbage::Add(7, popup);
    EXPECT_EQ(popup->getParent(), KUIElement::s_defaultContainer);
    EXPECT_EQ(screen->children.count, 0);
    PendingGarbage::Add(9, popup);
    ASSERT_EQ(PendingGarbage::Marked().size(), 1u);
    EXPECT_EQ(PendingGarbage::Marked().at(popup).descriptor, 7) << "the first mark wins";
    EXPECT_EQ(deletions, 0);
    PendingGarbage::Flush();
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(PendingGarbage::Marked().empty());
    PendingGarbage::Flush();
    EXPECT_EQ(deletions, 1);
}

TEST_F(PendingGarbageTest, AMarkedParentAndChildAreEachDeletedOnce) {
    int parentDeletions = 0, childDeletions = 0, grandchildDeletions = 0;
    auto *parent = new CountedElement(KUIElement::s_root, &parentDeletions);
    auto *child = new CountedElement(parent, &childDeletions);
    new CountedElement(child, &grandchildDeletions);
    PendingGarbage::Add(1, parent);
    PendingGarbage::Add(2, child);
    EXPECT_EQ(child->getParent(), KUIElement::s_defaultContainer);
    PendingGarbage::Add(3, nullptr);
    EXPECT_EQ(PendingGarbage::Marked().size(), 2u);
    PendingGarbage::Flush();
    EXPECT_EQ(parentDeletions, 1);
    EXPECT_EQ(childDeletions, 1);
    EXPECT_EQ(grandchildDeletions, 1) << "children go with their element";
}

// The shut-down empties the default container before its last flush, and
// so does a reset of the toolkit: cells cleared from a grid go with the
// container, and the flush must not delete them a second time.
TEST_F(PendingGarbageTest, ClearedCellsDeletedWithTheDefaultContainerAreNotDeletedAgain) {
    int deletions = 0;
    gridOfThree(&deletions)->Clear(true);
    ASSERT_EQ(PendingGarbage::Marked().size(), 3u);
    KUIElement::deleteAllElements();
    EXPECT_EQ(deletions, 3);
    EXPECT_TRUE(PendingGarbage::Marked().empty());
    PendingGarbage::Flush();
    EXPECT_EQ(deletions, 3);

    gridOfThree(&deletions)->Clear(true);
    KUIElement::resetToolkit();
    EXPECT_EQ(deletions, 6);
    PendingGarbage::Flush();
    EXPECT_EQ(deletions, 6);
}

TEST_F(PendingGarbageTest, AClearedCellTheGridTakesBackIsDeletedOnceWithTheGrid) {
    int deletions = 0;
    GuiGridArea *grid = gridOfThree(&deletions);
    const std::vector<KUIElement *> cells = grid->GetItems();
    grid->Clear(true);
    grid->AddItem(cells[0]);
    EXPECT_EQ(cells[0]->getParent(), grid->GetLayout());
    delete grid;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(PendingGarbage::Marked().size(), 2u);
    PendingGarbage::Flush();
    EXPECT_EQ(deletions, 3);
}

} // namespace
