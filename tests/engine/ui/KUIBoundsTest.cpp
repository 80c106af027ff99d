#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/rendering/KGraphic.h"
#include "engine/ui/KUIBounds.h"
#include "engine/ui/KUIElement.h"
#include "tests/support/UITestSupport.h"

namespace {

using namespace KUIGeometry;

std::vector<KVector2> square(float x1, float y1, float x2, float y2) {
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

TEST(Geometry, PredicatesAndTheirTouchingRules) {
    struct Case {
        const char *what;
        bool got;
        bool expected;
    };
    const std::vector<KVector2> concave = {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}; // notch at the bottom
    const Case cases[] = {
        {"element box: left edge in", rectContainsPoint(std::vector<float>{0, 0, 10, 10}.data(), 0, 0), true},
        {"element box: right edge out", rectContainsPoint(std::vector<float>{0, 0, 10, 10}.data(), 10, 5),
         false},
        {"rectangle shape: bottom edge out", pointInRect({0, 0, 10, 10}, 5, 10), false},
        {"rects touching", rectsOverlap({0, 0, 10, 10}, {10, 0, 20, 10}), false},
        {"rects sharing a strip", rectsOverlap({0, 0, 10, 10}, {9.5f, 0, 20, 10}), true},
        {"point on a circle", pointInCircle(0, 0, 5, 3, 4), true},
        {"point just off a circle", pointInCircle(0, 0, 5, 3, 4.01f), false},
        {"point on a ring's inner edge", pointInRing(0, 0, 10, 5, 5, 0), true},
        {"point in a ring's hole", pointInRing(0, 0, 10, 5, 4.9f, 0), false},
        {"circles r5 with centres 10 apart", circlesOverlap(0, 0, 5, 10, 0, 5), false},
        {"circles r5 with centres 9.9 apart", circlesOverlap(0, 0, 5, 9.9f, 0, 5), true},
        {"circle in a ring's hole", circleOverlapsRing(1, 0, 3, 0, 0, 10, 5), false},
        {"circle across a ring's inner edge", circleOverlapsRing(3, 0, 3, 0, 0, 10, 5), true},
        {"circle outside a ring", circleOverlapsRing(20, 0, 3, 0, 0, 10, 5), false},
        {"rect touching a circle", rectOverlapsCircle({5, -1, 8, 1}, 0, 0, 5), true},
        {"rect near a circle's corner", rectOverlapsCircle({4, 4, 8, 8}, 0, 0, 5), false},
        {"circle centre inside a rect", rectOverlapsCircle({-1, -1, 1, 1}, 0, 0, 0.1f), true},
        {"rect inside a ring's hole", rectOverlapsRing({-2, -2, 2, 2}, 0, 0, 10, 5), false},
        {"rect across a ring", rectOverlapsRing({-2, -2, 7, 2}, 0, 0, 10, 5), true},
        {"rect around a whole ring", rectOverlapsRing({-20, -20, 20, 20}, 0, 0, 10, 5), true},
        {"segment touching a circle", segmentOverlapsCircle({-5, 5}, {5, 5}, 0, 0, 5), true},
        {"segment past a circle", segmentOverlapsCircle({-5, 5.1f}, {5, 5.1f}, 0, 0, 5), false},
        {"segment of length 0 at a circle's centre", segmentOverlapsCircle({0, 0}, {0, 0}, 0, 0, 5), false},
        {"segment whose projection falls past its end", segmentOverlapsCircle({6, 0}, {9, 0}, 0, 0, 5),
         false},
        {"segment in a ring's hole", segmentOverlapsRing({-2, 0}, {2, 0}, 0, 0, 10, 5), false},
        {"segment through a ring's hole", segmentOverlapsRing({-20, 0}, {20, 0}, 0, 0, 10, 5), true},
        {"concave polygon: inside", pointInPolygon(concave, 2, 8), true},
        {"concave polygon: in the notch", pointInPolygon(concave, 5, 8), false},
        {"empty polygon", pointInPolygon({}, 0, 0), false},
        {"polygon holding another's vertex",
         polygonContainsVertexOf(square(0, 0, 10, 10), square(5, 5, 15, 15)), true},
        {"crossing polygons, no vertex inside", polygonsOverlap(square(0, 4, 10, 6), square(4, 0, 6, 10)),
         true},
        {"polygons apart", polygonsOverlap(square(0, 0, 1, 1), square(2, 2, 3, 3)), false},
        {"polygon and rectangle", polygonOverlapsRect(square(0, 0, 10, 10), {9, 9, 20, 20}), true},
        {"polygon around a circle", polygonOverlapsCircle(square(-10, -10, 10, 10), 0, 0, 1), true},
        {"polygon edge touching a circle", polygonOverlapsCircle(square(5, -1, 8, 1), 0, 0, 5), true},
        {"polygon inside a ring's hole", polygonOverlapsRing(square(-2, -2, 2, 2), 0, 0, 10, 5), false},
        {"polygon across a ring", polygonOverlapsRing(square(-2, -2, 7, 2), 0, 0, 10, 5), true},
        {"polygon around a whole ring", polygonOverlapsRing(square(-20, -20, 20, 20), 0, 0, 10, 5), true},
        {"polygon apart from a ring", polygonOverlapsRing(square(30, 30, 40, 40), 0, 0, 10, 5), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Geometry, SegmentsMeetOnlyInsideBothAndNeverWhenParallel) {
    KVector2 at{};
    EXPECT_TRUE(segmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}, &at));
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.y, 5);
    EXPECT_TRUE(segmentsIntersect({0, 0}, {10, 0}, {10, 0}, {10, 5}, &at)); // end on end
    EXPECT_FALSE(segmentsIntersect({0, 0}, {10, 0}, {11, -1}, {11, 5}, &at));
    EXPECT_FALSE(segmentsIntersect({0, 0}, {10, 0}, {0, 1}, {10, 1}, &at));
    EXPECT_FALSE(segmentsIntersect({0, 0}, {10, 0}, {5, 0}, {15, 0}, &at)); // collinear, overlapping
}

KUIShape shape(int32_t type, float a, float b, float c, float d = 0) {
    KUIShape s;
    if (type == KUIShape::kRectangle) s.setRectangle(a, b, c, d);
    if (type == KUIShape::kCircle) s.setCircle(a, b, c);
    if (type == KUIShape::kRing) s.setRing(a, b, c, d);
    return s;
}

KUIShape polygon(std::vector<KVector2> points) {
    KUIShape s;
    s.setPolygon(static_cast<int32_t>(points.size()), points.data());
    return s;
}

TEST(Geometry, ShapesMeetByTheirTypesInEitherOrder) {
    const KUIShape ring = shape(KUIShape::kRing, 0, 0, 10, 5);
    struct Case {
        const char *what;
        KUIShape a, b;
        bool expected;
    };
    const Case cases[] = {
        {"circle in the ring's hole", shape(KUIShape::kCircle, 1, 0, 3), ring, false},
        {"circle across the ring", shape(KUIShape::kCircle, 8, 0, 3), ring, true},
        {"ring in the ring's hole", shape(KUIShape::kRing, 0, 0, 4, 2), ring, false},
        {"ring around the ring", shape(KUIShape::kRing, 0, 0, 30, 20), ring, false},
        {"rings crossing", shape(KUIShape::kRing, 12, 0, 4, 2), ring, true},
        {"rings apart", shape(KUIShape::kRing, 30, 0, 4, 2), ring, false},
        {"rectangle in the ring's hole", shape(KUIShape::kRectangle, -2, -2, 2, 2), ring, false},
        {"polygon around the ring", polygon(square(-20, -20, 20, 20)), ring, true},
        {"rectangle and polygon", shape(KUIShape::kRectangle, 0, 0, 5, 5), polygon(square(4, 4, 8, 8)), true},
        {"rectangle and circle", shape(KUIShape::kRectangle, 0, 0, 5, 5), shape(KUIShape::kCircle, 7, 2, 2),
         true},
        {"no type", KUIShape{}, shape(KUIShape::kCircle, 0, 0, 100), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KUIShape::intersect(c.a, c.b), c.expected) << c.what;
        EXPECT_EQ(KUIShape::intersect(c.b, c.a), c.expected) << c.what << ", swapped";
    }
}

TEST(Geometry, BoundingBoxesAndContainment) {
    float b[4];
    auto box = [&b](const KUIShape &s) {
        s.boundingBox(&b[0], &b[1], &b[2], &b[3]);
        return std::vector<float>(b, b + 4);
    };
    EXPECT_EQ(box(shape(KUIShape::kRectangle, 1, 2, 3, 4)), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(box(shape(KUIShape::kCircle, 10, 20, 5)), (std::vector<float>{5, 15, 15, 25}));
    EXPECT_EQ(box(shape(KUIShape::kRing, 10, 20, 5, 2)), (std::vector<float>{5, 15, 15, 25}));
    EXPECT_EQ(box(polygon({{3, 9}, {-1, 4}, {7, 2}})), (std::vector<float>{-1, 2, 7, 9}));
    EXPECT_EQ(box(polygon({})), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(box(KUIShape{}), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_FALSE(KUIShape{}.containsPoint(0, 0));
    EXPECT_TRUE(shape(KUIShape::kRing, 0, 0, 10, 5).containsPoint(7, 0));
    EXPECT_FALSE(shape(KUIShape::kRing, 0, 0, 10, 5).containsPoint(1, 0));
}

TEST(Bounds, WorldShapesFollowTheMatrixWithYDown) {
    KMatrix4x4 identity, moved, turned;
    KMatrix4x4::translate(&moved, &identity, 100, -50); // window (100, 50)
    KMatrix4x4::rotateZ(&turned, &moved, static_cast<float>(M_PI / 2));
    KUIBounds bounds;
    bounds.setRectangle(0, 0, 20, 10);
    bounds.transform(&turned);
    ASSERT_EQ(bounds.worldShape.type, KUIShape::kPolygon);
    ASSERT_EQ(bounds.worldShape.pointCount(), 4);
    // A quarter turn counter-clockwise on screen takes local (20, 0) up.
    EXPECT_NEAR(bounds.worldShape.points[1].x, 100, 1e-4);
    EXPECT_NEAR(bounds.worldShape.points[1].y, 30, 1e-4);
    float b[4];
    bounds.boundingBox(&b[0], &b[1], &b[2], &b[3]);
    EXPECT_NEAR(b[0], 100, 1e-4);
    EXPECT_NEAR(b[1], 30, 1e-4);
    EXPECT_NEAR(b[2], 110, 1e-4);
    EXPECT_NEAR(b[3], 50, 1e-4);

    KMatrix4x4 scaled;
    KMatrix4x4::scale(&scaled, &moved, 2, 2);
    bounds.setRing(5, 5, 4, 2);
    bounds.transform(&scaled);
    ASSERT_EQ(bounds.worldShape.type, KUIShape::kRing);
    EXPECT_EQ(bounds.worldShape.pointCount(), 0);
    EXPECT_NEAR(bounds.worldShape.centreX, 110, 1e-4);
    EXPECT_NEAR(bounds.worldShape.centreY, 60, 1e-4);
    EXPECT_NEAR(bounds.worldShape.radius, 8, 1e-4);
    EXPECT_NEAR(bounds.worldShape.innerRadius, 4, 1e-4);
}

TEST(Bounds, ChildrenRefineTheParentShape) {
    KUIBounds bounds;
    bounds.setRectangle(0, 0, 100, 100);
    EXPECT_TRUE(bounds.containsPoint(50, 50));
    auto *left = new KUIBounds();
    left->setCircle(20, 50, 10);
    auto *right = new KUIBounds();
    right->setCircle(80, 50, 10);
    bounds.addChild(left);
    bounds.addChild(right);
    EXPECT_EQ(left->parent, &bounds);
    EXPECT_TRUE(bounds.containsPoint(80, 45));
    EXPECT_FALSE(bounds.containsPoint(50, 50)); // in the parent, outside every child
    EXPECT_FALSE(bounds.containsPoint(150, 50));

    KMatrix4x4 identity;
    bounds.transform(&identity);
    KUIBounds probe;
    probe.setCircle(50, 50, 5);
    probe.transform(&identity);
    EXPECT_FALSE(bounds.overlapsShape(&probe));
    EXPECT_FALSE(bounds.collidesWith(&probe));
    probe.setCircle(65, 50, 6);
    probe.transform(&identity);
    EXPECT_TRUE(bounds.overlapsShape(&probe));
    EXPECT_TRUE(bounds.collidesWith(&probe));
}

// A debug graphic that records the lines drawn.
class LineRecorder : public KGraphic {
public:
    struct Line {
        float x1, y1, x2, y2, r, g, b, a;
    };
    std::vector<Line> lines;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override {
        lines.push_back({x1, y1, x2, y2, r, g, b, a});
    }
};

class BoundsTest : public testsupport::UITest {
protected:
    void TearDown() override {
        KUIElement::s_debugGraphic = savedDebugGraphic;
        testsupport::UITest::TearDown();
    }
    LineRecorder *useRecorder() {
        savedDebugGraphic = KUIElement::s_debugGraphic;
        KUIElement::s_debugGraphic = &recorder;
        return &recorder;
    }

    KGraphic *savedDebugGraphic = nullptr;
    LineRecorder recorder;
};

TEST_F(BoundsTest, OutlinesDrawChildrenFirstAndCirclesAsThirtySixChords) {
    LineRecorder *lines = useRecorder();
    KUIBounds bounds;
    bounds.setRing(0, 0, 10, 4);
    auto *child = new KUIBounds();
    child->setRectangle(0, 0, 2, 3);
    bounds.addChild(child);
    bounds.draw(1.0f, 0.5f, 0.2f, 0.8f);
    ASSERT_EQ(lines->lines.size(), 4u + 36u + 36u);
    EXPECT_EQ(lines->lines[0].x2, 2.0f); // the child's top edge
    const LineRecorder::Line &inner = lines->lines[4];
    EXPECT_NEAR(inner.x1, 4, 1e-5);
    EXPECT_FLOAT_EQ(inner.r, 0.5f);
    EXPECT_FLOAT_EQ(inner.g, 0.25f);
    EXPECT_FLOAT_EQ(inner.a, 0.8f);
    const LineRecorder::Line &lastOuter = lines->lines.back();
    EXPECT_NEAR(lastOuter.x2, 10, 1e-4); // the circle closes
    EXPECT_NEAR(lastOuter.y2, 0, 1e-4);
    EXPECT_FLOAT_EQ(lastOuter.r, 1.0f);

    KUIElement::s_debugGraphic = nullptr;
    bounds.draw(1, 1, 1, 1);
    EXPECT_EQ(lines->lines.size(), 76u);
}

// An element that lists whom it collided with.
class Collider : public KUIElement {
public:
    Collider(float x0, float y0, float w, float h) : KUIElement(KUIElement::s_root) {
        setPosition(x0, y0);
        setSize(w, h);
    }
    // The window-sized root meets every box; the tests leave it out.
    void onCollisionWith(KUIElement *other) override {
        if (other == KUIElement::s_root) return;
        met.push_back(other);
        if (onMeet) onMeet(other);
    }
    std::vector<KUIElement *> met;
    std::function<void(KUIElement *)> onMeet;
};

std::vector<KUIMessage> messages;
void keep(KUIMessage *message) {
    messages.push_back(*message);
}

TEST_F(BoundsTest, TheTestFindsOthersThroughTheCellOfTheirTopLeftCorner) {
    auto *tester = new Collider(100, 0, 50, 20);
    auto *early = new Collider(50, 0, 60, 20);   // column 0, reaches into the tester
    auto *inside = new Collider(110, 5, 10, 10); // column 1
    auto *big = new Collider(0, 0, 2000, 20);    // the cell of large elements
    auto *hidden = new Collider(120, 0, 10, 10);
    hidden->setVisible(false, false);
    auto *apart = new Collider(300, 0, 10, 10);
    KUIElement::updateAll();
    ASSERT_EQ(early->gridCell, 0);
    ASSERT_EQ(big->gridCell, KUIElement::kGridLarge);

    tester->testCollisions();
    std::vector<KUIElement *> expected = {inside, big};
    EXPECT_EQ(tester->met, expected);
    (void)apart;
}

TEST_F(BoundsTest, CollisionsAreHeardInTheUpdatePassWithTheirMessage) {
    messages.clear();
    KUIElement::s_root->setMessageCallback(keep);
    auto *a = new Collider(10, 10, 20, 20);
    auto *b = new Collider(20, 20, 20, 20);
    a->setCollisionEnabled(true);
    KUIElement::updateAll(); // the prepare pass files both before the tests run
    KUIElement::updateAll();
    EXPECT_EQ(a->met, (std::vector<KUIElement *>{b, b})); // every frame while it lasts
    EXPECT_TRUE(b->met.empty());                          // b's own flag is off
    ASSERT_FALSE(messages.empty());
    const KUIMessage &m = messages.front();
    EXPECT_EQ(m.code, KUIMessage::kel(11));
    EXPECT_EQ(m.element, a);
    EXPECT_EQ(m.value3, reinterpret_cast<intptr_t>(b));
}

TEST_F(BoundsTest, CustomShapesDecideAfterTheBoxes) {
    auto *tester = new Collider(0, 0, 40, 40);
    auto *other = new Collider(35, 35, 40, 40);
    auto *round = new KUIBounds();
    round->setCircle(20, 20, 20); // 21.2 from the other's corner at (35, 35)
    tester->setBounds(round, false);
    KUIElement::updateAll();
    tester->testCollisions();
    EXPECT_TRUE(tester->met.empty());

    round->setCircle(20, 20, 22);
    tester->setSize(41, 41); // forces a new transform of the bounds
    KUIElement::updateAll();
    tester->testCollisions();
    EXPECT_EQ(tester->met, std::vector<KUIElement *>{other});
}

TEST_F(BoundsTest, AHookMayDeleteTheElementsOfTheTest) {
    auto *tester = new Collider(0, 0, 50, 50);
    auto *first = new Collider(10, 10, 10, 10);
    auto *second = new Collider(20, 20, 10, 10);
    KUIElement::updateAll();
    tester->onMeet = [&](KUIElement *) {
        delete first;
        delete second;
        tester->onMeet = nullptr;
    };
    tester->testCollisions();
    EXPECT_EQ(tester->met.size(), 1u);
    EXPECT_FALSE(KUIElement::s_inPass);

    auto *third = new Collider(5, 5, 10, 10);
    KUIElement::updateAll();
    tester->onMeet = [&](KUIElement *) { delete tester; };
    tester->testCollisions(); // ends at the deletion
    (void)third;
}

TEST_F(BoundsTest, AHugeTesterVisitsEachCellOnce) {
    auto *tester = new Collider(-1.0e9f, 0, 2.0e9f, 20);
    auto *other = new Collider(10, 5, 10, 10);
    KUIElement::updateAll();
    tester->testCollisions();
    EXPECT_EQ(tester->met, std::vector<KUIElement *>{other});
}

} // namespace
