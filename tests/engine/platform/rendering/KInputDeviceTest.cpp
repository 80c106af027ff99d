#include "engine/platform/rendering/KInputDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KGraphic.h"
#include "tests/engine/platform/rendering/InputTestSupport.h"

namespace {

using inputtest::InputWindowTest;

TEST(InputKeys, VirtualKeysMapToEngineCodesWithTheLaterCodeWinning) {
    struct Case {
        uint64_t key;
        int32_t code;
    };
    const Case cases[] = {
        {VK_SHIFT, 6},
        {VK_CONTROL, 9},
        {'A', 25},
        {'Z', 50},
        {'0', 51},
        {VK_F1, 10},
        {VK_F12, 21},
        {VK_NUMPAD0, 61},
        {VK_DIVIDE, 75},
        {VK_OEM_7, 92},
        {VK_LMENU, 100},
        {VK_RMENU, 101},
        {VK_MENU, 77},
        {VK_NEXT, 99},
        {VK_PAUSE, 102},
        {VK_LSHIFT, 102},
        {0, 102},
        {255, 102},
        {256, 102},
        {300, 102},
        {uint64_t(-1), 102},
        {0x100000041ull, 102},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KInputDevice::getKeyCode(c.key), c.code) << c.key;
    EXPECT_EQ(std::count(KInputDevice::keyMap.begin(), KInputDevice::keyMap.end(), 5), 0);
    EXPECT_EQ(std::count(KInputDevice::keyMap.begin(), KInputDevice::keyMap.end(), 8), 0);
}

TEST(InputUnbound, EveryQueryAnswersNothingBeforeAWindowIsBound) {
    testsupport::installHeadlessWindowSystem();
    auto &ws = testsupport::headless();
    ASSERT_EQ(KInputDevice::inputWindow, nullptr);
    ws.cursor = {500, 400};
    ws.keysDown = {VK_LBUTTON};
    EXPECT_EQ(KInputDevice::getMouseX(), 0);
    EXPECT_EQ(KInputDevice::getMouseY(), 0);
    EXPECT_EQ(KInputDevice::getRawMouseX(), 0);
    EXPECT_EQ(KInputDevice::getRawMouseY(), 0);
    EXPECT_FALSE(KInputDevice::isLeftButtonDown());
    KInputDevice::setMousePosition(10, 10);
    EXPECT_EQ(ws.cursor.x, 500);
    KInputDevice::drawCursor();
    ws.reset();
}

TEST(InputCursorImage, TheBuiltInPictureIsASixteenByTwentyThreePngWithAlpha) {
    KImage::registerHandlers();
    KImage image;
    ASSERT_TRUE(image.decodeImage(KImage::detectFormat("cursor.png"), KInputDevice::cursorImage,
                                  KInputDevice::cursorImageSize));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 23);
    EXPECT_TRUE(image.hasAlpha);
    // The tip is opaque, the far corner clear.
    EXPECT_EQ(image.pixels[0] >> 24, 0xFFu);
    EXPECT_EQ(image.pixels[15] >> 24, 0u);
    KImage::unregisterHandlers();
}

TEST_F(InputWindowTest, OpeningBindsTheInputAtScaleOneWithTheCursorGraphicLoaded) {
    EXPECT_EQ(KInputDevice::inputWindow, &window);
    EXPECT_EQ(KInputDevice::windowScale, 1.0f);
    EXPECT_EQ(KInputDevice::windowOffsetX, 0);
    ASSERT_NE(KInputDevice::cursorGraphic, nullptr);
    EXPECT_TRUE(KInputDevice::cursorGraphic->isSmoothFiltered());
    EXPECT_GT(KInputDevice::cursorGraphic->getWidth(), 0.0f);
    EXPECT_GT(KInputDevice::cursorGraphic->getHeight(), 0.0f);
    pointAt(37, 58);
    EXPECT_EQ(KInputDevice::getMouseX(), 37);
    EXPECT_EQ(KInputDevice::getRawMouseX(), 37);
    EXPECT_EQ(KInputDevice::getMouseY(), 58);
    EXPECT_EQ(KInputDevice::getRawMouseY(), 58);
}

TEST_F(InputWindowTest, ALetterboxedPictureMapsClientPixelsIntoTheGame) {
    ASSERT_TRUE(KInputDevice::setWindowScale(900.0f / 1080.0f, 240, 0));
    struct Case {
        int32_t clientX, mouseX, rawX;
    };
    for (const Case &c : {Case{240, 0, 0}, Case{1679, 1199, 1199}, Case{100, -116, -116}, Case{241, 0, 1}}) {
        pointAt(c.clientX, 0);
        EXPECT_EQ(KInputDevice::getMouseX(), c.mouseX) << c.clientX;
        EXPECT_EQ(KInputDevice::getRawMouseX(), c.rawX) << c.clientX;
    }

    // Game (600, 450) is client (960, 540).
    KInputDevice::setMousePosition(600, 450);
    KPoint point = ws->cursor;
    ws->screenToClient(handle, &point);
    EXPECT_EQ(point.x, 960);
    EXPECT_EQ(point.y, 540);
}

TEST_F(InputWindowTest, SetWindowScaleReportsAChangeOfAnyOfItsValues) {
    EXPECT_FALSE(KInputDevice::setWindowScale(1.0f, 0, 0));
    EXPECT_TRUE(KInputDevice::setWindowScale(0.5f, 0, 0));
    EXPECT_TRUE(KInputDevice::setWindowScale(0.5f, 3, 0));
    EXPECT_TRUE(KInputDevice::setWindowScale(0.5f, 3, 4));
    EXPECT_FALSE(KInputDevice::setWindowScale(0.5f, 3, 4));
    // A zero scale must not make a wild pointer position.
    KInputDevice::setWindowScale(0.0f, 0, 0);
    KInputDevice::setMousePosition(0, 5);
}

TEST_F(InputWindowTest, TheLeftButtonIsReadFromTheSystemUnlessTheFilterIsOn) {
    EXPECT_FALSE(KInputDevice::isLeftButtonDown());
    ws->keysDown = {VK_LBUTTON};
    EXPECT_TRUE(KInputDevice::isLeftButtonDown());
    window.setMouseFilter(true);
    EXPECT_TRUE(KInputDevice::filterOn);
    EXPECT_FALSE(KInputDevice::isLeftButtonDown());
    KInputDevice::filteredLeftDown = true;
    KInputDevice::filteredX = 7;
    pointAt(100, 100);
    EXPECT_TRUE(KInputDevice::isLeftButtonDown());
    EXPECT_EQ(KInputDevice::getMouseX(), 7);
    EXPECT_EQ(KInputDevice::getRawMouseX(), 100);
}

TEST_F(InputWindowTest, HideAndShowMoveTheDisplayCountToTheirSideAndSetTheOneSwitch) {
    KInputDevice::hideCursor();
    EXPECT_TRUE(KDisplay::cursorHidden);
    EXPECT_LT(ws->cursorCount, 0);
    KInputDevice::hideCursor();
    EXPECT_LT(ws->cursorCount, 0);
    KInputDevice::showCursor();
    EXPECT_GE(ws->cursorCount, 0);
    EXPECT_FALSE(KDisplay::cursorHidden);
}

// Records what the cursor asks of its graphic.
class BlitRecorder : public KGraphic {
public:
    float getWidth() override { return 16.0f; }
    float getHeight() override { return 23.0f; }
    void blitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool, bool) override {
        blits.push_back({sx1, sy1, sx2, sy2, float(dx), float(dy)});
    }
    std::vector<std::vector<float>> blits;
};

TEST_F(InputWindowTest, TheCursorIsBlittedWithItsTipOnThePointerIn16BitCoordinates) {
    auto *graphic = new BlitRecorder();
    KInputDevice::cursorGraphic = graphic;
    pointAt(5, 7);
    KInputDevice::drawCursor();
    KInputDevice::setWindowScale(40.0f, 0, 0); // 40 x 1000 wraps past 32767
    pointAt(1000, 0);
    KInputDevice::drawCursor();
    ASSERT_EQ(graphic->blits.size(), 2u);
    EXPECT_EQ(graphic->blits[0], (std::vector<float>{0, 0, 16, 23, 4, 6}));
    EXPECT_EQ(graphic->blits[1], (std::vector<float>{0, 0, 16, 23, float(int16_t(40019)), 19}));
}

// [SECTION] Mouse filter

struct Step {
    enum Kind { Press, Release, Move, Drag, RightClick, FocusLoss, Wait, Tick } kind;
    int32_t a = 0, b = 0;
};

struct Sequence {
    const char *name;
    std::vector<Step> steps;
    std::vector<std::string> events;
};

class MouseFilterTest : public InputWindowTest {
protected:
    void run(const std::vector<Step> &steps) {
        for (const Step &step : steps) {
            switch (step.kind) {
            case Step::Press:
                pointAt(step.a, step.b);
                send(WM_LBUTTONDOWN, MK_LBUTTON, kPackPoint(step.a, step.b));
                break;
            case Step::Release:
                pointAt(step.a, step.b);
                send(WM_LBUTTONUP, 0, kPackPoint(step.a, step.b));
                break;
            case Step::Move:
            case Step::Drag:
                pointAt(step.a, step.b);
                send(WM_MOUSEMOVE, step.kind == Step::Drag ? MK_LBUTTON : 0, kPackPoint(step.a, step.b));
                break;
            case Step::RightClick:
                pointAt(step.a, step.b);
                send(WM_RBUTTONDOWN, MK_RBUTTON, kPackPoint(step.a, step.b));
                send(WM_RBUTTONUP, 0, kPackPoint(step.a, step.b));
                break;
            case Step::FocusLoss:
                send(WM_ACTIVATE, WA_INACTIVE);
                break;
            case Step::Wait:
                inputtest::fakeNow += step.a;
                break;
            case Step::Tick:
                inputtest::fakeNow += step.a;
                tickMouseFilter(step.a, inputtest::recordEvent);
                break;
            }
        }
    }
};

TEST_F(MouseFilterTest, SequencesOfTheLeftButtonBecomeFilteredEvents) {
    using S = Step;
    const std::vector<std::string> click = {"100 phase=0 at=10,20 prev=-1,-1", "3 b=1 at=10,20",
                                            "1 b=0 at=10,20", "100 phase=2 at=10,20 prev=10,20"};
    const std::vector<std::string> flush = {"2 b=1 at=10,20", "1 b=1 at=-1000,-1000"};
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto &part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const std::vector<std::string> press = {click[0], click[1], click[2]};
    const std::vector<std::string> quickPress = {"106 at=10,20", click[0], click[1], click[2],
                                                 "8 b=1 at=10,20"};

    const Sequence sequences[] = {
        {"one click, released 20 ms of frames later",
         {{S::Press, 10, 20}, {S::Release, 10, 20}, {S::Tick, 10}, {S::Tick, 10}},
         join({click, flush})},
        {"the release waits for its countdown",
         {{S::Press, 10, 20}, {S::Release, 10, 20}, {S::Tick, 19}},
         click},
        {"a second press at 499 ms",
         {{S::Press, 10, 20}, {S::Release, 10, 20}, {S::Wait, 499}, {S::Press, 10, 20}},
         join({click, flush, quickPress})},
        {"a second press at 500 ms",
         {{S::Press, 10, 20}, {S::Release, 10, 20}, {S::Wait, 500}, {S::Press, 10, 20}},
         join({click, flush, press})},
        {"a third press right after a 106",
         {{S::Press, 10, 20},
          {S::Release, 10, 20},
          {S::Wait, 100},
          {S::Press, 10, 20},
          {S::Release, 10, 20},
          {S::Wait, 100},
          {S::Press, 10, 20}},
         join({click, flush, quickPress, {click[3]}, flush, press})},
        {"a right click and moves without a press",
         {{S::RightClick, 10, 20}, {S::Move, 30, 40}, {S::Drag, 50, 60}, {S::Release, 10, 20}},
         {}},
        {"a drag",
         {{S::Press, 10, 20}, {S::Drag, 15, 25}, {S::Release, 15, 25}},
         {click[0], click[1], click[2], "100 phase=1 at=15,25 prev=10,20", "1 b=0 at=15,25",
          "100 phase=2 at=15,25 prev=15,25"}},
        {"focus lost during a press is the release", {{S::Press, 10, 20}, {S::FocusLoss}}, join({click})},
        {"a move without the button after a press in the window is the release",
         {{S::Press, 10, 20}, {S::Move, 30, 40}},
         {click[0], click[1], click[2], "100 phase=2 at=30,40 prev=10,20"}},
    };
    for (const Sequence &sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        window.setMouseFilter(true);
        inputtest::events.clear();
        KInputDevice::mouseFilter = {};
        run(sequence.steps);
        EXPECT_EQ(inputtest::described(), sequence.events);
        window.setMouseFilter(false);
    }
}

TEST_F(MouseFilterTest, ThePointerAndLeftButtonFollowTheFilteredEvents) {
    window.setMouseFilter(true);
    run({{Step::Press, 10, 20}});
    EXPECT_TRUE(KInputDevice::isLeftButtonDown());
    EXPECT_EQ(KInputDevice::getMouseX(), 10);
    EXPECT_EQ(KInputDevice::getMouseY(), 20);
    EXPECT_EQ(inputtest::events[0].filterWordA, 1);
    EXPECT_EQ(inputtest::events[0].filterWordB, 0);
    EXPECT_EQ(inputtest::events[0].filterWordC, 1);
    EXPECT_EQ(inputtest::events[0].x, 0);
    EXPECT_EQ(inputtest::events[0].message, WM_LBUTTONDOWN);
    run({{Step::Drag, 30, 40}});
    EXPECT_EQ(KInputDevice::getMouseX(), 30);
    EXPECT_TRUE(KInputDevice::isLeftButtonDown());
    run({{Step::Release, 35, 45}});
    EXPECT_FALSE(KInputDevice::isLeftButtonDown());
    EXPECT_EQ(KInputDevice::getMouseX(), 35);
}

TEST_F(MouseFilterTest, AConsumedPressSendsNoButtonEventsAfterIt) {
    window.setMouseFilter(true);
    inputtest::accepting = false;
    pointAt(0, 0);
    EXPECT_EQ(send(WM_LBUTTONDOWN, MK_LBUTTON), 0);
    EXPECT_EQ(inputtest::described(), (std::vector<std::string>{"100 phase=0 at=0,0 prev=-1,-1"}));
}

TEST_F(MouseFilterTest, AFilteredDoubleClickMessageIsAPressAndOtherButtonsAreDropped) {
    window.setMouseFilter(true);
    send(WM_RBUTTONDBLCLK);
    send(WM_MBUTTONDOWN);
    EXPECT_TRUE(inputtest::events.empty());
    pointAt(4, 5);
    send(WM_LBUTTONDBLCLK, MK_LBUTTON);
    EXPECT_EQ(inputtest::described(),
              (std::vector<std::string>{"100 phase=0 at=4,5 prev=-1,-1", "3 b=1 at=4,5", "1 b=0 at=4,5"}));
}

} // namespace
