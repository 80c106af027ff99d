#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIElement.h"
#include "tests/support/UITestSupport.h"

namespace {

std::vector<std::string> journalUpdate;

// An element whose hooks write to the journalUpdate and may run an action.
class Probe : public KUIElement {
public:
    Probe(KUIElement *owner, std::string text) : KUIElement(owner), label(std::move(text)) {}
    ~Probe() override { journalUpdate.push_back("~" + label); }
    void update() override {
        journalUpdate.push_back("update " + label);
        if (onUpdate) onUpdate();
    }
    void onDoneAnimating() override { journalUpdate.push_back("done " + label); }
    void onChildrenChanged() override { journalUpdate.push_back("children " + label); }
    bool handleEvent(KWindowEvent *event) override {
        journalUpdate.push_back("event " + label + " " + std::to_string(event->type) + " " +
                          std::to_string(event->x) + "," + std::to_string(event->y));
        if (onEvent) onEvent();
        return false;
    }

    std::string label;
    std::function<void()> onUpdate;
    std::function<void()> onEvent;
};

class ElementUpdateTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        journalUpdate.clear();
    }
};

TEST_F(ElementUpdateTest, AnElementDeletedByAnotherDuringThePassIsDestroyedAtOnceAndSkipped) {
    auto *parent = new Probe(KUIElement::s_root, "parent");
    auto *killer = new Probe(parent, "killer");
    auto *victim = new Probe(parent, "victim");
    auto *victimChild = new Probe(victim, "victimChild");
    (void)victimChild;
    killer->onUpdate = [&] {
        delete victim;
        EXPECT_TRUE(KUIElement::isDead(victim));
        EXPECT_EQ(parent->children.count, 1);
    };
    journalUpdate.clear();
    KUIElement::updateAll();
    EXPECT_EQ(journalUpdate, (std::vector<std::string>{"update parent", "update killer", "~victim",
                                                 "children parent", "~victimChild"}));
    EXPECT_FALSE(KUIElement::isDead(victim)); // storage freed when the pass ended
    EXPECT_FALSE(KUIElement::s_inPass);
    delete parent;
}

TEST_F(ElementUpdateTest, AnElementDeletingItselfInItsHookSkipsItsSubtree) {
    auto *self = new Probe(KUIElement::s_root, "self");
    new Probe(self, "child");
    auto *after = new Probe(KUIElement::s_root, "after");
    self->onUpdate = [self] { delete self; };
    journalUpdate.clear();
    KUIElement::updateAll();
    EXPECT_EQ(journalUpdate, (std::vector<std::string>{"update self", "~self", "~child", "update after"}));
    delete after;
}

TEST_F(ElementUpdateTest, AParentDeletedFromItsChildsHookTakesTheRestOfItsSubtree) {
    auto *parent = new Probe(KUIElement::s_root, "parent");
    auto *first = new Probe(parent, "first");
    new Probe(parent, "second");
    first->onUpdate = [parent] { delete parent; };
    journalUpdate.clear();
    KUIElement::updateAll();
    EXPECT_EQ(journalUpdate,
              (std::vector<std::string>{"update parent", "update first", "~parent", "~first", "~second"}));
    EXPECT_EQ(KUIElement::s_root->children.count, 1); // the default container
}

TEST_F(ElementUpdateTest, ADispatchInsideThePassLeavesTheDeadStorageToThePassEnd) {
    auto *hider = new Probe(KUIElement::s_root, "hider");
    auto *hidden = new Probe(KUIElement::s_root, "hidden");
    auto *victim = new Probe(KUIElement::s_root, "victim");
    // Under the pointer, front-most: the refresh move reaches it first.
    auto *killer = new Probe(KUIElement::s_root, "killer");
    killer->setSize(50, 50);
    setMouse(10, 10);
    hider->onUpdate = [hidden] { hidden->setVisible(false, true); };
    killer->onEvent = [victim] { delete victim; };
    journalUpdate.clear();
    KUIElement::updateAll();
    EXPECT_EQ(journalUpdate, (std::vector<std::string>{"update hider", "event killer 1 10,10", "~victim",
                                                 "update hidden", "update killer"}));
    EXPECT_FALSE(KUIElement::s_inPass);
    delete hider;
    delete hidden;
    delete killer;
}

TEST_F(ElementUpdateTest, APassRunInsideAHookWalksItsOwnCopyAndTheOuterPassKeepsItsOwn) {
    auto *outer = new Probe(KUIElement::s_root, "outer");
    auto *later = new Probe(KUIElement::s_root, "later");
    Probe *made = nullptr;
    outer->onUpdate = [&made] {
        if (made) return;
        made = new Probe(KUIElement::s_root, "made");
        KUIElement::updateAll();
    };
    journalUpdate.clear();
    KUIElement::updateAll();
    // The inner pass sees the new element; the outer one goes on through
    // the tree as it was when it began.
    EXPECT_EQ(journalUpdate, (std::vector<std::string>{"update outer", "update outer", "update later",
                                                       "update made", "update later"}));
    journalUpdate.clear();
    KUIElement::updateAll();
    EXPECT_EQ(journalUpdate, (std::vector<std::string>{"update outer", "update later", "update made"}));
    delete outer;
    delete later;
    delete made;
}

TEST_F(ElementUpdateTest, AHeldElementHearsItIsDownEveryFrame) {
    static int downMessages = 0;
    downMessages = 0;
    KUIElement element(KUIElement::s_root);
    element.setMessageCallback([](KUIMessage *message) {
        if (message->code == KUIMessage::kel(4)) downMessages++;
    });
    element.state = 3;
    KUIElement::updateAll();
    KUIElement::updateAll();
    EXPECT_EQ(downMessages, 2);
}

TEST_F(ElementUpdateTest, AnElementMadeDuringThePassJoinsTheNextOne) {
    auto *maker = new Probe(KUIElement::s_root, "maker");
    maker->onUpdate = [maker] {
        if (maker->children.count == 0) new Probe(maker, "made");
    };
    KUIElement::updateAll();
    EXPECT_EQ(journalUpdate, (std::vector<std::string>{"update maker", "children maker"}));
    journalUpdate.clear();
    KUIElement::updateAll();
    EXPECT_EQ(journalUpdate, (std::vector<std::string>{"update maker", "update made"}));
    delete maker;
}

TEST_F(ElementUpdateTest, AZeroLengthAnimationJumpsAndEndsInTheNextPassThenThePointerIsRefreshed) {
    static std::vector<uint32_t> codes;
    codes.clear();
    auto *element = new Probe(KUIElement::s_root, "e");
    element->setSize(20, 20);
    element->setMessageCallback([](KUIMessage *message) { codes.push_back(message->code); });
    element->animatePositionTo(40, 50, 0, 0, 0);
    EXPECT_TRUE(element->isAnimating());
    setMouse(45, 52);
    journalUpdate.clear();
    KUIElement::updateAll();
    EXPECT_EQ(element->getX(), 40);
    EXPECT_EQ(element->getY(), 50);
    EXPECT_FALSE(element->isAnimating());
    // The pass ends with a move at the still pointer, in the element's space.
    EXPECT_EQ(journalUpdate, (std::vector<std::string>{"done e", "update e", "event e 1 5,2"}));
    // The move asks the element's handler whether the point hits.
    EXPECT_EQ(codes, (std::vector<uint32_t>{KUIMessage::kel(10), KUIMessage::kel(12)}));
    EXPECT_TRUE(KUIElement::s_refreshPointer);
    delete element;
}

TEST_F(ElementUpdateTest, ADelayHoldsTheStartValueThenTheFullFrameMoves) {
    setFrameTime(16);
    auto *element = new KUIElement(KUIElement::s_root);
    element->animatePosition(0, 0, 160, 0, 500, 160, 0);
    for (int frame = 1; frame <= 31; frame++) {
        KUIElement::updateAll();
        ASSERT_EQ(element->getX(), 0) << "frame " << frame;
    }
    KUIElement::updateAll();
    EXPECT_FLOAT_EQ(element->getX(), 16);
    delete element;
}

TEST_F(ElementUpdateTest, TracksStepWithTheFrameTimeAndANegativeOneCountsAsNothing) {
    setFrameTime(-5);
    auto *element = new KUIElement(KUIElement::s_root);
    element->animateAlpha(0, 1, 10, 100, 0);
    KUIElement::updateAll();
    EXPECT_EQ(element->tracks[KUIElement::kTrackAlpha].delay, 10);
    EXPECT_EQ(element->alpha, 0);
    delete element;
}

TEST(AnimationTrack, Easings) {
    const double quarter = std::sin(3.141592653589793 / 4);
    struct Case {
        int32_t easing;
        double expected;
    } cases[] = {{0, 0.5}, {4, 0.5}, {-1, 0.5}, {3, 0.5}, {1, 1 - quarter}, {2, quarter}};
    for (const Case &c : cases) {
        KUIAnimationTrack track{0, 1, 0, 0, 100, 0, c.easing, false};
        KUIElement::stepAnimationTrack(&track, 50);
        EXPECT_NEAR(track.current, c.expected, 1e-6) << "easing " << c.easing;
        EXPECT_FALSE(track.done);
    }
    KUIAnimationTrack track{0, 1, 0, 0, 100, 0, 0, false};
    KUIElement::stepAnimationTrack(&track, 120);
    EXPECT_TRUE(track.done);
    EXPECT_EQ(track.current, 1);
    EXPECT_EQ(track.duration, 0);
}

TEST_F(ElementUpdateTest, SettersClampAndScale) {
    KUIElement element(KUIElement::s_root);
    element.setAlpha(1.5f);
    EXPECT_EQ(element.alpha, 1);
    element.setAlpha(-1);
    EXPECT_EQ(element.alpha, 0);
    element.needsPrepare = element.worldStale = false;
    element.setAlpha(0.5f);
    EXPECT_TRUE(element.needsPrepare);
    element.needsPrepare = false;
    element.setAlpha(0);
    EXPECT_FALSE(element.needsPrepare);

    element.setSize(100, 0);
    element.scaleToSize(200, 100);
    EXPECT_EQ(element.scaleX, 2);
    EXPECT_EQ(element.scaleY, 0);
    element.scaleToFit(50);
    EXPECT_EQ(element.scaleX, 0);
    element.setSize(100, 50);
    element.scaleToFit(50);
    EXPECT_EQ(element.scaleX, 0.5f);
    EXPECT_EQ(element.scaleY, 0.5f);
}

TEST_F(ElementUpdateTest, SetSizeKeepsASetCentreAndFollowsARelativeOne) {
    KUIElement element(KUIElement::s_root);
    element.setCenter(3, 4);
    element.setSize(100, 50);
    EXPECT_EQ(element.centreX, 3);
    element.setCenterRelative(0.5f, 1);
    element.setSize(40, 20);
    EXPECT_EQ(element.centreX, 20);
    EXPECT_EQ(element.centreY, 20);
}

TEST_F(ElementUpdateTest, SetVisibleRefreshesThePointerOnlyOnAChange) {
    Probe target(KUIElement::s_root, "target");
    target.setSize(100, 100);
    Probe element(KUIElement::s_root, "element");
    setMouse(10, 20);
    journalUpdate.clear();
    element.setVisible(true, true);
    EXPECT_TRUE(journalUpdate.empty());
    element.setVisible(false, true);
    EXPECT_EQ(journalUpdate, std::vector<std::string>{"event target 1 10,20"});
    element.setVisible(true, false);
    element.setVisible(false, true);
    EXPECT_EQ(journalUpdate.size(), 2u);
    window->setMouseFilter(true);
    element.setVisible(true, true);
    EXPECT_EQ(journalUpdate.size(), 2u);
}

TEST_F(ElementUpdateTest, RotationTurnsCounterClockwiseAboutTheCentre) {
    KUIElement element(KUIElement::s_root);
    element.setSize(20, 20);
    element.setCenter(10, 10);
    element.setRotation(90);
    float wx = 0, wy = 0;
    element.localToWindow(20, 10, &wx, &wy);
    EXPECT_NEAR(wx, 10, 1e-4);
    EXPECT_NEAR(wy, 0, 1e-4);

    KUIElement plain(KUIElement::s_root);
    plain.setPosition(30, 40);
    plain.localToWindow(0, 0, &wx, &wy);
    EXPECT_NEAR(wx, 30, 1e-4);
    EXPECT_NEAR(wy, 40, 1e-4);
}

TEST_F(ElementUpdateTest, ThePreparePassFilesElementsInTheGrid) {
    auto *element = new KUIElement(KUIElement::s_root);
    EXPECT_EQ(element->gridCell, KUIElement::kGridUnplaced);
    element->setPosition(100, 200);
    element->setSize(64, 64);
    KUIElement::updateAll();
    EXPECT_EQ(element->gridCell, 97);
    EXPECT_EQ(element->ownBox[0], 100);
    EXPECT_EQ(element->ownBox[3], 264);
    EXPECT_EQ(KUIElement::s_collisionGrid[97].first, element);
    element->setSize(65, 64);
    KUIElement::updateAll();
    EXPECT_EQ(element->gridCell, 1040);
    EXPECT_EQ(KUIElement::s_collisionGrid[97].first, nullptr);
    delete element;
    EXPECT_EQ(KUIElement::s_collisionGrid[1040].first, nullptr);
}

Probe *madeInCase = nullptr;

// A pass after which nothing changed is not walked again, so each change
// the walk reads must still reach the pass after it: the pointer, refreshed
// at the end of every pass, hovers what is on top where it rests, whether
// the change came between passes or from a hook during the pass.
TEST_F(ElementUpdateTest, EveryChangeToTheTreeReachesThePointerRefreshAfterIt) {
    struct Case {
        const char *name;
        // Made between passes, or from the top element's hook (`inHook`).
        std::function<void(Probe *under, Probe *top, Probe *aside)> change;
        bool inHook;
        const char *hovered;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Probe *, Probe *, Probe *) {}, false, "top"},
        {"moved off", [](Probe *, Probe *top, Probe *) { top->setPosition(200, 0); }, false, "under"},
        {"moved off in its hook", [](Probe *, Probe *top, Probe *) { top->setPosition(200, 0); }, true, "under"},
        {"hidden", [](Probe *, Probe *top, Probe *) { top->setVisible(false, false); }, false, "under"},
        {"faded out", [](Probe *, Probe *top, Probe *) { top->setAlpha(0); }, false, "under"},
        {"shrunk", [](Probe *, Probe *top, Probe *) { top->setSize(5, 5); }, false, "under"},
        {"sent to the back", [](Probe *, Probe *top, Probe *) { top->sendToBack(); }, false, "under"},
        {"brought over it", [](Probe *under, Probe *, Probe *) { under->bringToFront(); }, true, "under"},
        {"moved under a hidden one", [](Probe *, Probe *top, Probe *aside) { top->setParent(aside); }, false,
         "under"},
        {"deleted", [](Probe *, Probe *top, Probe *) { delete top; }, false, "under"},
        {"a new one on top", [](Probe *, Probe *, Probe *) {
             auto *made = new Probe(KUIElement::s_root, "made");
             made->setSize(100, 100);
             madeInCase = made;
         }, false, "made"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *under = new Probe(KUIElement::s_root, "under");
        under->setSize(100, 100);
        auto *top = new Probe(KUIElement::s_root, "top");
        top->setSize(100, 100);
        auto *aside = new Probe(KUIElement::s_root, "aside");
        aside->setVisible(false, false);
        setMouse(10, 20);
        KUIElement::s_refreshPointer = true;
        KUIElement::updateAll();
        KUIElement::updateAll();
        bool deleted = false, changed = false;
        if (c.inHook) {
            top->onUpdate = [&] {
                if (changed) return;
                changed = true;
                c.change(under, top, aside);
            };
        } else {
            c.change(under, top, aside);
            deleted = std::string(c.name) == "deleted";
        }
        journalUpdate.clear();
        KUIElement::updateAll();
        std::string first;
        for (const std::string &line : journalUpdate)
            if (line.rfind("event ", 0) == 0) {
                first = line.substr(6, line.find(' ', 6) - 6);
                break;
            }
        EXPECT_EQ(first, c.hovered);
        KUIElement::s_refreshPointer = false;
        if (!deleted) delete top;
        delete under;
        delete aside;
        delete madeInCase;
        madeInCase = nullptr;
    }
}

TEST(CollisionGrid, CellsByBox) {
    EXPECT_EQ(KUIElement::gridCellOf(100, 200, 164, 264), 97);
    EXPECT_EQ(KUIElement::gridCellOf(100, 200, 165, 264), 1040);
    EXPECT_EQ(KUIElement::gridCellOf(0, 0, 2000, 10), 1364);
    EXPECT_EQ(KUIElement::gridCellOf(-70, 0, -20, 10), 31);
}

TEST_F(ElementUpdateTest, AHiddenOrEmptyElementKeepsNeedingPrepare) {
    auto *element = new KUIElement(KUIElement::s_root);
    KUIElement::updateAll();
    EXPECT_TRUE(element->needsPrepare); // 0 x 0
    element->setSize(10, 10);
    KUIElement::updateAll();
    EXPECT_FALSE(element->needsPrepare);
    EXPECT_EQ(element->frameParent, KUIElement::s_root);
    delete element;
}

} // namespace
