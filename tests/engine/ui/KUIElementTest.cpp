#include "engine/ui/KUIElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/KImageTestSupport.h"
#include "tests/support/UITestSupport.h"

namespace {

class ElementTreeTest : public testsupport::UITest {
protected:
    static int32_t indexOf(KUIElement *element) {
        int32_t i = 0;
        for (KUIElement *e = element->getParent()->children.head; e; e = KList<KUIElement>::nextOf(e), i++)
            if (e == element) return i;
        return -1;
    }
};

class CountingElement : public KUIElement {
public:
    using KUIElement::KUIElement;
    int changes = 0;
    void onChildrenChanged() override { changes++; }
};

TEST_F(ElementTreeTest, InitializeMakesAWindowSizedRootAndAnInvisibleDefaultContainer) {
    ASSERT_NE(KUIElement::s_root, nullptr);
    ASSERT_NE(KUIElement::s_defaultContainer, nullptr);
    EXPECT_EQ(KUIElement::s_root->getWidth(), 800);
    EXPECT_EQ(KUIElement::s_root->getHeight(), 600);
    EXPECT_EQ(KUIElement::s_defaultContainer->getParent(), KUIElement::s_root);
    EXPECT_EQ(KUIElement::s_defaultContainer->alpha, 0);
    KUIElement *container = KUIElement::s_defaultContainer;
    KUIElement::initialize();
    EXPECT_EQ(KUIElement::s_defaultContainer, container);
}

TEST_F(ElementTreeTest, ANullParentFilesTheElementLastInTheDefaultContainerUntilTheFrameCleanUp) {
    KUIElement::s_root->setLayer(3);
    auto *first = new KUIElement();
    auto *second = new KUIElement(nullptr);
    EXPECT_EQ(second->getParent(), KUIElement::s_defaultContainer);
    EXPECT_EQ(KUIElement::s_defaultContainer->children.tail, second);
    EXPECT_EQ(second->layer, 0);
    EXPECT_EQ(KUIElement::s_elementCount, 4);
    (void)first;

    KUIElement::deleteAllElements();
    EXPECT_EQ(KUIElement::s_defaultContainer->children.count, 0);
    EXPECT_EQ(KUIElement::s_elementCount, 2);
}

TEST_F(ElementTreeTest, AChildTakesItsParentsLayerAndNotifiesIt) {
    auto *parent = new CountingElement(KUIElement::s_root);
    parent->setLayer(5);
    auto *child = new KUIElement(parent);
    EXPECT_EQ(child->layer, 5);
    EXPECT_EQ(parent->changes, 1);
    delete child;
    EXPECT_EQ(parent->changes, 2);
    EXPECT_EQ(parent->children.count, 0);
    delete parent;
}

TEST_F(ElementTreeTest, SetParentMovesToTheEndExceptOntoTheCurrentParent) {
    auto *parent = new CountingElement(KUIElement::s_root);
    auto *a = new KUIElement(parent);
    auto *b = new KUIElement(parent);
    parent->changes = 0;
    a->setParent(parent);
    EXPECT_EQ(parent->children.head, a);
    EXPECT_EQ(parent->changes, 0);

    a->setParent(nullptr);
    EXPECT_EQ(a->getParent(), KUIElement::s_defaultContainer);
    EXPECT_EQ(parent->children.head, b);
    EXPECT_EQ(parent->changes, 1);

    KUIElement::s_root->setParent(parent); // the root has no parent: nothing happens
    EXPECT_EQ(KUIElement::s_root->getParent(), nullptr);
    delete parent;
}

TEST_F(ElementTreeTest, OrderingOperationsPlaceTheElementAmongItsSiblings) {
    auto *parent = new KUIElement(KUIElement::s_root);
    KUIElement *e[4];
    for (auto &element : e)
        element = new KUIElement(parent);

    e[3]->moveToIndex(-5);
    EXPECT_EQ(indexOf(e[3]), 0);
    e[3]->moveToIndex(1000);
    EXPECT_EQ(indexOf(e[3]), 3);
    e[3]->moveToIndex(1);
    EXPECT_EQ(indexOf(e[3]), 1);
    EXPECT_EQ(indexOf(e[1]), 2);

    e[0]->bringToFront();
    EXPECT_EQ(parent->children.tail, e[0]);
    e[0]->sendToBack();
    EXPECT_EQ(parent->children.head, e[0]);
    e[0]->moveInFrontOf(e[2]);
    EXPECT_EQ(KList<KUIElement>::nextOf(e[2]), e[0]);
    e[0]->moveBehind(e[3]);
    EXPECT_EQ(KList<KUIElement>::nextOf(e[0]), e[3]);

    auto *stranger = new KUIElement(KUIElement::s_root);
    e[0]->moveBehind(stranger);
    e[0]->moveInFrontOf(nullptr);
    EXPECT_EQ(KList<KUIElement>::nextOf(e[0]), e[3]);
    EXPECT_EQ(parent->children.count, 4);
    delete stranger;
    delete parent;
}

TEST_F(ElementTreeTest, NamesAreFiledAndTheLaterOfTwoEqualNamesIsFound) {
    auto *a = new KUIElement(KUIElement::s_root);
    auto *b = new KUIElement(KUIElement::s_root);
    a->setName("panel");
    b->setName("panel");
    EXPECT_EQ(KUIElement::s_nameTable.find("panel"), b);
    b->setName("");
    EXPECT_EQ(KUIElement::s_nameTable.find("panel"), a);
    a->setName(nullptr);
    EXPECT_EQ(KUIElement::s_nameTable.find("panel"), nullptr);
    EXPECT_STREQ(a->getName(), "");

    std::string longName(150, 'n');
    a->setName(longName.c_str());
    EXPECT_EQ(std::string(a->getName()), std::string(99, 'n'));
    EXPECT_EQ(KUIElement::s_nameTable.find(std::string(99, 'n').c_str()), a);
    delete a; // leaves the table
    EXPECT_EQ(KUIElement::s_nameTable.find(std::string(99, 'n').c_str()), nullptr);
    delete b;
}

TEST_F(ElementTreeTest, ClassTagsKeepThirtyOneCharactersAndAtMostEight) {
    KUIElement element(KUIElement::s_root);
    std::string tag31(31, 'a'), tag32(32, 'b');
    element.addClassTag(tag31.c_str());
    element.addClassTag(tag32.c_str());
    EXPECT_TRUE(element.hasClassTag(tag31.c_str()));
    EXPECT_FALSE(element.hasClassTag(tag32.c_str()));
    EXPECT_TRUE(element.hasClassTag(std::string(31, 'b').c_str()));
    for (int i = 0; i < 6; i++)
        element.addClassTag(("t" + std::to_string(i)).c_str());
    element.addClassTag("ninth");
    EXPECT_EQ(element.classTagCount, 8);
    EXPECT_FALSE(element.hasClassTag("ninth"));
    EXPECT_FALSE(element.hasClassTag("t"));
}

TEST_F(ElementTreeTest, CopyFromTakesTheTransformButNotThePlacement) {
    KUIElement source(KUIElement::s_root), target(KUIElement::s_root);
    source.setPosition(5, 6);
    source.setSize(40, 20);
    source.setAlpha(0.5f);
    source.setRotation(30);
    source.setHitMargin(3);
    source.setName("source");
    target.copyFrom(&source);
    EXPECT_EQ(target.getWidth(), 40);
    EXPECT_EQ(target.centreX, 20);
    EXPECT_EQ(target.centreY, 10);
    EXPECT_FALSE(target.centreSet);
    EXPECT_EQ(target.alpha, 0.5f);
    EXPECT_EQ(target.rotation, 30);
    EXPECT_EQ(target.hitMargin, 3);
    EXPECT_EQ(target.getX(), 0);
    EXPECT_STREQ(target.getName(), "");

    source.setCenterRelative(0.5f, 1.0f);
    target.copyFrom(&source);
    EXPECT_TRUE(target.centreRelative);
    EXPECT_EQ(target.centreY, 20);
}

TEST_F(ElementTreeTest, DisablingEndsThePressAndTheRollover) {
    struct Pressed : KUIElement {
        using KUIElement::KUIElement;
        int ended = 0;
        void onPressEnded() override { ended++; }
    } element(KUIElement::s_root);
    element.setInteractive(true);
    element.setState(3);
    KUIElement::s_pressedElement = &element;
    KUIElement::s_rolloverElement = &element;
    element.setEnabled(false);
    EXPECT_EQ(element.ended, 1);
    EXPECT_EQ(element.getState(), 1);
    EXPECT_EQ(KUIElement::s_pressedElement, nullptr);
    EXPECT_EQ(KUIElement::s_rolloverElement, nullptr);
    element.setEnabled(false);
    EXPECT_EQ(element.ended, 1);
}

TEST_F(ElementTreeTest, DeletingAnElementClearsThePointersToItAndItsChildren) {
    auto *parent = new KUIElement(KUIElement::s_root);
    auto *child = new KUIElement(parent);
    KUIElement::s_focusElement = child;
    KUIElement::s_pressedElement = parent;
    KUIElement::s_rolloverElement = child;
    int32_t count = KUIElement::s_elementCount;
    delete parent;
    EXPECT_EQ(KUIElement::s_focusElement, nullptr);
    EXPECT_EQ(KUIElement::s_pressedElement, nullptr);
    EXPECT_EQ(KUIElement::s_rolloverElement, nullptr);
    EXPECT_EQ(KUIElement::s_elementCount, count - 2);
}

std::vector<KUIElement *> &destroyed() {
    static std::vector<KUIElement *> list;
    return list;
}

TEST_F(ElementTreeTest, TheDestroyWatcherHearsEachElementOnceParentBeforeChild) {
    destroyed().clear();
    KUIElement::setDestroyWatcher([](KUIElement *element) { destroyed().push_back(element); });
    auto *parent = new KUIElement(KUIElement::s_root);
    auto *child = new KUIElement(parent);
    auto *loose = new KUIElement();
    delete parent;
    EXPECT_EQ(destroyed(), (std::vector<KUIElement *>{parent, child}));
    KUIElement::deleteAllElements();
    EXPECT_EQ(destroyed().back(), loose) << "the default container's children too";
    KUIElement::setDestroyWatcher(nullptr);
    delete new KUIElement(KUIElement::s_root);
    EXPECT_EQ(destroyed().size(), 3u);
}

TEST(ElementWithoutToolkit, AnElementMadeBeforeInitializeWarnsAndHasNoParent) {
    ASSERT_EQ(KUIElement::s_window, nullptr);
    imagetest::LogCapture log;
    KUIElement element;
    EXPECT_TRUE(log.contains("UI: element created before KUIElement::initialize() was called, WARNING"));
    EXPECT_EQ(element.getParent(), nullptr);
    EXPECT_EQ(KUIElement::s_elementCount, 1);
}

} // namespace
