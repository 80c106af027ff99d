// Input dispatch and hit testing: capture, rollover, focus, filtered events,
// the hit query and elements deleted by handlers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIElement.h"
#include "tests/support/UITestSupport.h"

namespace {

std::vector<std::string> journalInput;

// An interactive rectangle that writes what reaches it to the journalInput.
class Target : public KUIElement {
public:
    Target(KUIElement *owner, std::string text, float left, float top, float w, float h)
        : KUIElement(owner), label(std::move(text)) {
        setPosition(left, top);
        setSize(w, h);
        setInteractive(true);
    }
    bool handleEvent(KWindowEvent *event) override {
        bool filtered = event->type == KWindowEvent::kFiltered;
        journalInput.push_back(label + " " + std::to_string(event->type) + " " +
                          std::to_string(filtered ? event->filterX : event->x) + "," +
                          std::to_string(filtered ? event->filterY : event->y));
        if (onEvent) return onEvent(event);
        return takes;
    }
    bool setFocus(bool gained) override {
        journalInput.push_back("focus " + label + (gained ? " on" : " off"));
        return acceptsFocus;
    }
    void onPressEnded() override { journalInput.push_back("ended " + label); }

    std::string label;
    bool takes = false;
    bool acceptsFocus = false;
    std::function<bool(KWindowEvent *)> onEvent;
};

KWindowEvent pointerEventInput(int32_t type, int32_t x, int32_t y, int32_t button = 1) {
    KWindowEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

KWindowEvent filteredEvent(int32_t phase, int32_t x, int32_t y) {
    KWindowEvent event;
    event.type = KWindowEvent::kFiltered;
    event.phase = phase;
    event.filterX = x;
    event.filterY = y;
    return event;
}

class ElementInputTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        journalInput.clear();
    }
    void TearDown() override {
        holdLeftButton(false);
        testsupport::UITest::TearDown();
    }
    static bool send(KWindowEvent event) { return KUIElement::dispatchEvent(&event); }
    static bool press(int32_t x, int32_t y, int32_t button = 1) {
        return send(pointerEventInput(KWindowEvent::kButtonDown, x, y, button));
    }
    static bool release(int32_t x, int32_t y, int32_t button = 1) {
        return send(pointerEventInput(KWindowEvent::kButtonUp, x, y, button));
    }
    static bool move(int32_t x, int32_t y) { return send(pointerEventInput(KWindowEvent::kMouseMove, x, y)); }
};

TEST_F(ElementInputTest, APressReachesTheFrontElementInItsOwnSpaceAndMakesItPressed) {
    Target back(KUIElement::s_root, "back", 0, 0, 400, 400);
    Target front(KUIElement::s_root, "front", 100, 100, 50, 50);
    front.setScale(2); // about its centre: the box runs from 75 to 175
    EXPECT_TRUE(press(95, 85));
    EXPECT_EQ(journalInput, (std::vector<std::string>{"front 3 10,5", "focus front on"}));
    EXPECT_EQ(front.getState(), 3);
    EXPECT_EQ(KUIElement::s_pressedElement, &front);
    EXPECT_EQ(KUIElement::s_rolloverElement, &front);

    journalInput.clear();
    EXPECT_TRUE(release(95, 85));
    EXPECT_EQ(journalInput, (std::vector<std::string>{"front 2 10,5", "ended front"}));
    EXPECT_EQ(front.getState(), 2);
    EXPECT_EQ(KUIElement::s_pressedElement, nullptr);
}

TEST_F(ElementInputTest, TheMouseFilterLetsOnlyFilteredEventsThrough) {
    Target target(KUIElement::s_root, "t", 10, 10, 100, 100);
    window->setMouseFilter(true);
    EXPECT_FALSE(press(20, 20));
    EXPECT_TRUE(journalInput.empty());
    EXPECT_TRUE(send(filteredEvent(KWindowEvent::kPress, 20, 20)));
    EXPECT_TRUE(KUIElement::s_filteredPressActive);
    EXPECT_EQ(target.getState(), 3);
    EXPECT_EQ(journalInput.front(), "t 100 10,10");
    // Drags go to the pressed element wherever they are (the base handler
    // takes none); off it, it lets go.
    EXPECT_FALSE(send(filteredEvent(KWindowEvent::kDrag, 500, 500)));
    EXPECT_EQ(journalInput.back(), "t 100 490,490");
    EXPECT_EQ(target.getState(), 1);
    EXPECT_FALSE(send(filteredEvent(KWindowEvent::kDrag, 30, 30)));
    EXPECT_EQ(target.getState(), 3);
    EXPECT_TRUE(send(filteredEvent(KWindowEvent::kRelease, 20, 20)));
    EXPECT_FALSE(KUIElement::s_filteredPressActive);
    EXPECT_EQ(target.getState(), 1);
}

TEST_F(ElementInputTest, APressOfAnotherButtonIsTakenWithoutAStateChange) {
    Target target(KUIElement::s_root, "t", 10, 10, 100, 100);
    target.setMouseButton(2);
    EXPECT_TRUE(press(20, 20, 1));
    EXPECT_EQ(target.getState(), 1);
    EXPECT_EQ(KUIElement::s_pressedElement, nullptr);
    EXPECT_TRUE(press(20, 20, 2));
    EXPECT_EQ(target.getState(), 3);
}

TEST_F(ElementInputTest, WhileTheButtonIsHeldThePressedElementKeepsThePointer) {
    Target a(KUIElement::s_root, "a", 0, 0, 100, 100);
    Target b(KUIElement::s_root, "b", 200, 0, 100, 100);
    holdLeftButton(true);
    EXPECT_TRUE(press(50, 50));
    journalInput.clear();
    EXPECT_FALSE(move(250, 50)); // outside a: nothing reaches anyone
    EXPECT_TRUE(journalInput.empty());
    EXPECT_EQ(b.getState(), 1);
    EXPECT_EQ(a.getState(), 3);
    EXPECT_TRUE(move(60, 50));
    EXPECT_EQ(a.getState(), 3);

    holdLeftButton(false);
    EXPECT_TRUE(release(250, 50)); // the release over b ends a's press
    EXPECT_EQ(a.getState(), 1);
    EXPECT_EQ(KUIElement::s_pressedElement, nullptr);
    EXPECT_EQ(b.getState(), 2);
    b.setState(1);
    KUIElement::s_rolloverElement = nullptr;
    EXPECT_TRUE(move(250, 60));
    EXPECT_EQ(b.getState(), 2);
}

// The window system's "pointer left" message, through the window's own
// message pump: the hovered element loses its hover, and the pointer
// refresh that follows an animation does not hover it again from the
// pointer's last place; the next move over the window does.
TEST_F(ElementInputTest, APointerThatLeavesTheWindowHoversNothingUntilItComesBack) {
    Target card(KUIElement::s_root, "card", 700, 100, 100, 100);
    window->setEventCallback([](KWindowEvent *event) { return KUIElement::dispatchEvent(event); });
    KWindowSystem *ws = KWindowSystem::get();
    const KWindowHandle handle = window->getWindowHandle();
    auto post = [&](uint32_t message) {
        ASSERT_TRUE(ws->postMessage(handle, message, 0, 0));
        window->pumpMessages();
    };

    setMouse(790, 150);
    post(WM_MOUSEMOVE);
    EXPECT_EQ(card.getState(), 2);
    EXPECT_EQ(KUIElement::s_rolloverElement, &card);

    post(WM_MOUSELEAVE);
    EXPECT_EQ(card.getState(), 1);
    EXPECT_EQ(KUIElement::s_rolloverElement, nullptr);
    EXPECT_EQ(KInputDevice::getMouseX(), KInputDevice::kPointerAway);
    EXPECT_EQ(KInputDevice::getRawMouseY(), KInputDevice::kPointerAway);
    KUIElement::s_refreshPointer = true;
    KUIElement::updateAll();
    EXPECT_EQ(card.getState(), 1);

    post(WM_MOUSEMOVE);
    EXPECT_EQ(card.getState(), 2);
    EXPECT_EQ(KInputDevice::getMouseX(), 790);
}

TEST_F(ElementInputTest, AnUntakenPressMakesTheRootPressedAndHoldsOtherElementsOff) {
    Target b(KUIElement::s_root, "b", 200, 0, 100, 100);
    holdLeftButton(true);
    EXPECT_FALSE(press(50, 50));
    EXPECT_EQ(KUIElement::s_pressedElement, KUIElement::s_root);
    EXPECT_FALSE(move(250, 50));
    EXPECT_EQ(b.getState(), 1);
    holdLeftButton(false);
    EXPECT_TRUE(move(250, 50));
    EXPECT_EQ(b.getState(), 2);
}

TEST_F(ElementInputTest, AnimatingElementsAreHitOnlyByThePointerAndOnlyWhenAllowed) {
    Target target(KUIElement::s_root, "t", 0, 0, 100, 100);
    target.animateAlpha(1, 1, 100000, 10, 0);
    EXPECT_FALSE(press(50, 50));
    KUIElement::s_pressedElement = nullptr;
    target.setHitWhileAnimating(true);
    EXPECT_TRUE(press(50, 50));
    KUIElement::s_pressedElement = nullptr;
    EXPECT_FALSE(send(filteredEvent(KWindowEvent::kPress, 50, 50)));
}

TEST_F(ElementInputTest, AGrandchildOutsideItsAncestorsOwnBoxesIsNotHit) {
    KUIElement grandparent(KUIElement::s_root);
    grandparent.setSize(100, 100);
    KUIElement parent(&grandparent);
    parent.setSize(50, 50);
    Target child(&parent, "child", 300, 300, 20, 20);
    Target near(&parent, "near", 20, 20, 20, 20);
    KUIElement::updateAll();
    EXPECT_FALSE(press(310, 310));
    EXPECT_TRUE(press(30, 30));
}

TEST_F(ElementInputTest, KeysGoToTheFocusElementAndKeyUpFrontToBackWithoutOne) {
    Target back(KUIElement::s_root, "back", 0, 0, 100, 100);
    Target front(KUIElement::s_root, "front", 0, 0, 100, 100);
    KWindowEvent keyDown;
    keyDown.type = KWindowEvent::kKeyDown;
    EXPECT_FALSE(send(keyDown));
    EXPECT_TRUE(journalInput.empty());

    KWindowEvent keyUp;
    keyUp.type = KWindowEvent::kKeyUp;
    EXPECT_FALSE(send(keyUp));
    EXPECT_EQ(journalInput, (std::vector<std::string>{"front 7 0,0", "back 7 0,0"}));

    back.acceptsFocus = true;
    front.setInteractive(false);
    press(10, 10);
    EXPECT_EQ(KUIElement::s_focusElement, &back);
    journalInput.clear();
    back.takes = true;
    EXPECT_TRUE(send(keyDown));
    EXPECT_EQ(journalInput, std::vector<std::string>{"back 6 0,0"});
}

TEST_F(ElementInputTest, TheHitMarginWidensOnlyFilteredEvents) {
    Target target(KUIElement::s_root, "t", 100, 100, 50, 50);
    EXPECT_EQ(target.hitMargin, 10);
    EXPECT_FALSE(press(95, 120));
    KUIElement::s_pressedElement = nullptr;
    EXPECT_TRUE(send(filteredEvent(KWindowEvent::kPress, 95, 120)));
    EXPECT_EQ(journalInput.front(), "t 100 -5,20");
    EXPECT_EQ(target.getState(), 3);
}

TEST_F(ElementInputTest, APressOnEmptySpaceClearsTheFocus) {
    Target target(KUIElement::s_root, "t", 0, 0, 50, 50);
    target.acceptsFocus = true;
    press(10, 10);
    release(10, 10);
    EXPECT_EQ(KUIElement::s_focusElement, &target);
    journalInput.clear();
    EXPECT_FALSE(press(300, 300));
    EXPECT_EQ(journalInput, std::vector<std::string>{"focus t off"});
    EXPECT_EQ(KUIElement::s_focusElement, nullptr);
    EXPECT_EQ(target.getState(), 1); // the untaken press ended the rollover
}

TEST_F(ElementInputTest, TheHitQueryCanRefuseTheHit) {
    Target back(KUIElement::s_root, "back", 0, 0, 100, 100);
    Target front(KUIElement::s_root, "front", 0, 0, 100, 100);
    front.setMessageCallback([](KUIMessage *message) {
        if (message->code == KUIMessage::kel(12)) message->result = 0;
    });
    EXPECT_TRUE(press(10, 10));
    EXPECT_EQ(journalInput.front(), "back 3 10,10");
    EXPECT_EQ(front.getState(), 1);
}

TEST_F(ElementInputTest, CustomBoundsLimitTheHit) {
    Target back(KUIElement::s_root, "back", 0, 0, 200, 200);
    Target front(KUIElement::s_root, "front", 0, 0, 100, 100);
    auto *shape = new KUIBounds();
    shape->setRectangle(0, 0, 10, 10);
    front.setBounds(shape, false);
    EXPECT_TRUE(press(50, 50));
    EXPECT_EQ(journalInput.front(), "back 3 50,50");
    journalInput.clear();
    KUIElement::s_pressedElement = nullptr;
    EXPECT_TRUE(press(5, 5));
    EXPECT_EQ(journalInput.front(), "front 3 5,5");
}

TEST_F(ElementInputTest, AHandlerThatDeletesThePressedElementEndsTheDispatch) {
    auto *parent = new KUIElement(KUIElement::s_root);
    parent->setSize(200, 200);
    auto *pressed = new Target(parent, "pressed", 0, 0, 100, 100);
    pressed->acceptsFocus = true;
    press(10, 10);
    ASSERT_EQ(KUIElement::s_pressedElement, pressed);
    ASSERT_EQ(KUIElement::s_focusElement, pressed);
    pressed->onEvent = [pressed](KWindowEvent *) {
        delete pressed;
        return false;
    };
    holdLeftButton(true);
    EXPECT_TRUE(move(20, 20));
    EXPECT_EQ(KUIElement::s_pressedElement, nullptr);
    EXPECT_EQ(KUIElement::s_focusElement, nullptr);
    EXPECT_EQ(KUIElement::s_rolloverElement, nullptr);
    EXPECT_EQ(parent->children.count, 0);
    EXPECT_FALSE(KUIElement::s_inPass);

    // An ancestor deleted from its descendant's handler takes the rest along.
    auto *child = new Target(parent, "child", 0, 0, 100, 100);
    Target behind(KUIElement::s_root, "behind", 0, 0, 300, 300);
    behind.moveToIndex(0);
    child->onEvent = [parent](KWindowEvent *) {
        delete parent;
        return false;
    };
    holdLeftButton(false);
    journalInput.clear();
    EXPECT_TRUE(press(10, 10));
    EXPECT_EQ(journalInput, std::vector<std::string>{"child 3 10,10"});
    EXPECT_EQ(KUIElement::s_root->children.count, 2); // the default container and behind
}

TEST_F(ElementInputTest, FindElementAtGivesTheFrontInteractiveElementAndItsLocalPoint) {
    Target back(KUIElement::s_root, "back", 0, 0, 300, 300);
    Target front(&back, "front", 100, 100, 50, 50);
    KUIElement::updateAll();
    float x = 120, y = 130;
    EXPECT_EQ(KUIElement::s_root->findElementAt(&x, &y, false), &front);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);

    front.setInteractive(false);
    x = 120, y = 130;
    EXPECT_EQ(KUIElement::s_root->findElementAt(&x, &y, false), &back);
    EXPECT_EQ(x, 120);

    // A point of an element's space, searched in its own subtree.
    front.setInteractive(true);
    front.setPosition(150, 100);
    x = 10, y = 20;
    EXPECT_EQ(KUIElement::findElementAtLocalPoint(&front, &x, &y), &front);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

} // namespace
