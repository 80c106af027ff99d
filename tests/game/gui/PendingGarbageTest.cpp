// Deferred deletion: marking detaches at once, the first mark wins, the
// flush deletes each marked element once.
#include "game/gui/PendingGarbage.h"

#include <gtest/gtest.h>

#include "engine/ui/KUIElement.h"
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

} // namespace
