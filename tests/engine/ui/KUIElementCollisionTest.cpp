// The per-frame collision test of the animation pass, over the grid and the
// default rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "tests/support/UITestSupport.h"

namespace {

std::vector<std::string> journalCollision;

class CollisionCollider : public KUIElement {
public:
    CollisionCollider(std::string text, float left, float top, float w, float h) : KUIElement(KUIElement::s_root) {
        setName(text.c_str());
        setPosition(left, top);
        setSize(w, h);
    }
    void onCollisionWith(KUIElement *other) override {
        journalCollision.push_back(std::string(getName()) + " meets " + other->getName());
    }
};

KUIElement *heardOther = nullptr;

class ElementCollisionTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        journalCollision.clear();
        heardOther = nullptr;
        // The window-sized root overlaps everything on screen.
        KUIElement::s_root->setName("root");
    }
};

TEST_F(ElementCollisionTest, AnElementHearsEveryOverlapEachFrameAndItsHandlerGetsTheOther) {
    CollisionCollider tester("tester", 100, 100, 50, 50);
    CollisionCollider touching("touching", 150, 100, 50, 50); // shares only an edge
    CollisionCollider overlapping("overlapping", 140, 140, 20, 20);
    CollisionCollider hidden("hidden", 120, 120, 10, 10);
    hidden.setVisible(false, false);
    tester.setCollisionEnabled(true);
    tester.setMessageCallback([](KUIMessage *message) {
        if (message->code == KUIMessage::kel(11))
            heardOther = reinterpret_cast<KUIElement *>(message->value3);
    });
    KUIElement::updateAll();
    EXPECT_EQ(journalCollision, (std::vector<std::string>{"tester meets overlapping", "tester meets root"}));
    EXPECT_EQ(heardOther, KUIElement::s_root);
    KUIElement::updateAll();
    EXPECT_EQ(journalCollision.size(), 4u);
}

TEST_F(ElementCollisionTest, TurnedShapesAreComparedNotOnlyTheirBoxes) {
    CollisionCollider tester("tester", 100, 100, 100, 100);
    tester.setRotation(45);
    // Inside the turned square's box, outside the square itself.
    CollisionCollider corner("corner", 100, 100, 10, 10);
    CollisionCollider centre("centre", 145, 145, 10, 10);
    tester.setCollisionEnabled(true);
    KUIElement::updateAll();
    EXPECT_EQ(journalCollision, (std::vector<std::string>{"tester meets centre", "tester meets root"}));
}

TEST_F(ElementCollisionTest, AnElementIsFoundOnlyThroughTheCellOfItsTopLeftCorner) {
    CollisionCollider tester("tester", 100, 0, 50, 20);
    CollisionCollider wide("wide", 50, 0, 60, 20); // level 0, column 0
    tester.setCollisionEnabled(true);
    KUIElement::updateAll();
    EXPECT_EQ(journalCollision, std::vector<std::string>{"tester meets root"});
}

TEST_F(ElementCollisionTest, AHookThatDeletesTheTesterEndsTheTest) {
    class Deleting : public CollisionCollider {
    public:
        using CollisionCollider::CollisionCollider;
        void onCollisionWith(KUIElement *other) override {
            CollisionCollider::onCollisionWith(other);
            delete this;
        }
    };
    auto *tester = new Deleting("tester", 0, 0, 100, 100);
    CollisionCollider a("a", 10, 10, 10, 10);
    CollisionCollider b("b", 30, 30, 10, 10);
    tester->setCollisionEnabled(true);
    KUIElement::updateAll();
    EXPECT_EQ(journalCollision.size(), 1u);
    EXPECT_EQ(KUIElement::s_root->children.count, 3);
}

} // namespace
