// KUIButton: presses, clicks and double clicks through the real input path,
// the per-state looks, the smooth scale, the face's pixel test and copying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIImage.h"
#include "engine/ui/KUIScript.h"
#include "engine/ui/KUIText.h"
#include "tests/support/UITestSupport.h"

namespace {

std::vector<std::string> heard;

std::string codeName(uint32_t code) {
    std::string name;
    name += char(code >> 24);
    name += char(code >> 16);
    name += char(code >> 8);
    return name + " " + std::to_string(code & 0xFF);
}

// Messages about buttons only, with the button's state when it was sent.
void record(KUIMessage *message) {
    if (!message->element->hasClassTag("KUIButton")) return;
    heard.push_back(codeName(message->code) + " state " + std::to_string(message->element->getState()));
}

std::vector<std::string> buttonMessages() {
    std::vector<std::string> out;
    for (const std::string &line : heard)
        if (line.rfind("kbt", 0) == 0) out.push_back(line);
    return out;
}

class HookedButton : public KUIButton {
public:
    using KUIButton::KUIButton;
    void onClick() override {
        hooks.push_back("click");
        KUIButton::onClick();
        if (deleteOnClick) delete this;
    }
    void onDoubleClick() override {
        hooks.push_back("double");
        KUIButton::onDoubleClick();
    }
    void onFirstDown() override {
        hooks.push_back("first down");
        KUIButton::onFirstDown();
    }
    std::vector<std::string> hooks;
    bool deleteOnClick = false;
};

class ScriptLog : public KUIScript {
public:
    bool onMessage(const char *messageName, int32_t, const char *, void *, int32_t, const char *,
                   void *) override {
        if (std::string(messageName) != "onHit") names.push_back(messageName);
        return false;
    }
    std::vector<std::string> names;
};

// Every pixel set but column 3, bit (y * 8 + x), least significant first.
const uint8_t kMask[4] = {0xF7, 0xF7, 0xF7, 0xF7};

KWindowEvent pointerEvent(int32_t type, int32_t x, int32_t y, int32_t button = 1) {
    KWindowEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

class ButtonTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        heard.clear();
        KUIElement::s_root->setMessageCallback(record);
        button = new HookedButton(KUIElement::s_root);
        button->setPosition(100, 100);
        button->setSize(80, 40);
        KUIElement::updateAll();
    }
    static bool send(KWindowEvent event) { return KUIElement::dispatchEvent(&event); }
    static void move(int32_t x, int32_t y) { send(pointerEvent(KWindowEvent::kMouseMove, x, y)); }
    static void press(int32_t x, int32_t y, int32_t which = 1) {
        send(pointerEvent(KWindowEvent::kButtonDown, x, y, which));
    }
    static void release(int32_t x, int32_t y, int32_t which = 1) {
        send(pointerEvent(KWindowEvent::kButtonUp, x, y, which));
    }

    HookedButton *button = nullptr;
};

TEST_F(ButtonTest, ChildrenAreMutedAndStackedImageIconText) {
    EXPECT_TRUE(button->hasClassTag("KUIButton"));
    EXPECT_TRUE(button->interactive);
    std::vector<KUIElement *> kids;
    for (KUIElement *child = button->children.head; child; child = KList<KUIElement>::nextOf(child))
        kids.push_back(child);
    EXPECT_EQ(kids, (std::vector<KUIElement *>{button->getImage(), button->getIcon(), button->getText()}));
    for (KUIElement *child : kids) {
        EXPECT_TRUE(child->muted);
        EXPECT_EQ(child->getWidth(), 80);
        EXPECT_EQ(child->getHeight(), 40);
    }
    EXPECT_EQ(button->getText()->alignment, 2);
    EXPECT_EQ(button->getText()->verticalAlignment, 2);
    EXPECT_EQ(button->looks[3].textOffsetX, 1);
    EXPECT_EQ(button->looks[2].textOffsetX, 0);

    button->setLayer(3);
    for (KUIElement *child : kids)
        EXPECT_EQ(child->layer, 3);
}

TEST_F(ButtonTest, PressAndReleaseInsideClick) {
    ScriptLog script;
    button->addScript(&script);
    move(120, 120);
    press(120, 120);
    release(120, 120);
    EXPECT_EQ(buttonMessages(), (std::vector<std::string>{"kbt 3 state 2", "kbt 1 state 3"}));
    std::vector<std::string> sequence;
    for (const std::string &line : heard)
        if (line.rfind("kel 12", 0) != 0) sequence.push_back(line); // leaves out the hit queries
    EXPECT_EQ(sequence, (std::vector<std::string>{"kel 1 state 2", "kbt 3 state 2", "kel 3 state 3",
                                                  "kbt 1 state 3", "kel 5 state 2"}));
    EXPECT_EQ(button->hooks, (std::vector<std::string>{"first down", "click"}));
    EXPECT_TRUE(button->clicked);
    EXPECT_EQ(button->getState(), 2);
    EXPECT_EQ(script.names,
              (std::vector<std::string>{"onMouseOver", "onFirstDown", "onDown", "onClick", "onUp"}));
    button->removeScript(&script);
}

TEST_F(ButtonTest, OtherButtonsAndReleasesElsewhereDoNotClick) {
    move(120, 120);
    heard.clear();
    press(120, 120, 2);
    EXPECT_TRUE(buttonMessages().empty());
    EXPECT_EQ(button->getState(), 2);

    press(120, 120);
    move(300, 300);
    release(300, 300);
    EXPECT_EQ(buttonMessages(), (std::vector<std::string>{"kbt 3 state 2"}));
    EXPECT_FALSE(button->clicked);
}

TEST_F(ButtonTest, ADoubleClickComesOnTopOfTheClicks) {
    move(120, 120);
    press(120, 120);
    release(120, 120);
    send(pointerEvent(KWindowEvent::kDoubleClick, 120, 120));
    press(120, 120);
    release(120, 120);
    EXPECT_EQ(buttonMessages(), (std::vector<std::string>{"kbt 3 state 2", "kbt 1 state 3", "kbt 2 state 2",
                                                          "kbt 3 state 2", "kbt 1 state 3"}));
    EXPECT_EQ(button->hooks[2], "double");
}

TEST_F(ButtonTest, FilteredPressAndReleaseClick) {
    window->setMouseFilter(true);
    KWindowEvent pressEvent;
    pressEvent.type = KWindowEvent::kFiltered;
    pressEvent.phase = KWindowEvent::kPress;
    pressEvent.filterX = 120;
    pressEvent.filterY = 120;
    send(pressEvent);
    KWindowEvent releaseEvent = pressEvent;
    releaseEvent.phase = KWindowEvent::kRelease;
    send(releaseEvent);
    KWindowEvent doubleEvent = pressEvent;
    doubleEvent.type = KWindowEvent::kFilteredDoublePress;
    send(doubleEvent);
    EXPECT_EQ(buttonMessages(),
              (std::vector<std::string>{"kbt 3 state 1", "kbt 1 state 3", "kbt 2 state 1"}));
}

TEST_F(ButtonTest, AButtonDeletedByItsClickHookIsLeftAlone) {
    button->deleteOnClick = true;
    move(120, 120);
    press(120, 120);
    release(120, 120);
    EXPECT_EQ(buttonMessages(), (std::vector<std::string>{"kbt 3 state 2"}));
    KUIElement::updateAll();
}

TEST_F(ButtonTest, TheDownStateOffsetMovesLabelAndIcon) {
    KGraphicD3D9 iconGraphic;
    button->setStateIcon(1, &iconGraphic, 0, 0, 20, 10);
    button->setStateIcon(3, &iconGraphic, 0, 0, 20, 10);
    EXPECT_EQ(button->getIcon()->getX(), 30);
    EXPECT_EQ(button->getIcon()->getY(), 15);
    EXPECT_EQ(button->getIcon()->getWidth(), 20);

    button->setState(3);
    EXPECT_EQ(button->getIcon()->getX(), 31);
    EXPECT_EQ(button->getIcon()->getY(), 16);
    EXPECT_EQ(button->getText()->getX(), 1);
    EXPECT_EQ(button->getText()->getY(), 1);
    button->setState(1);
    EXPECT_EQ(button->getText()->getX(), 0);
    EXPECT_EQ(button->getIcon()->getX(), 30);
}

TEST_F(ButtonTest, TheLabelScalesSmoothlyTowardsItsTarget) {
    setFrameTime(16);
    button->looks[3].textScaleTarget = 0.9f;
    button->setState(3);
    button->update();
    EXPECT_NEAR(button->textScale, 1.0f - 0.0096f, 1e-6f);
    int32_t frames = 1;
    while (button->textScale != 0.9f && frames < 100) {
        button->update();
        frames++;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(button->getText()->scaleX, 0.9f);
    EXPECT_EQ(button->getIcon()->scaleX, 0.9f);
    // Centred on the button, plus the down offset; sized to fill it unscaled.
    EXPECT_FLOAT_EQ(button->getText()->getX(), 40 - 40 / 0.9f + 1);
    EXPECT_FLOAT_EQ(button->getText()->getWidth(), 80 / 0.9f - 1);

    // The face follows its own target the same way.
    button->looks[3].imageScaleTarget = 1.2f;
    button->update();
    EXPECT_NEAR(button->imageScale, 1.0096f, 1e-6f);
    EXPECT_FLOAT_EQ(button->getImage()->getWidth(), 80 / button->imageScale);
}

TEST_F(ButtonTest, ATransparentPixelOfTheFaceIsNotTaken) {
    std::vector<uint32_t> pixels(8 * 4, 0xFFFFFFFFu);
    KGraphicD3D9 faceGraphic;
    ASSERT_TRUE(faceGraphic.makeFromPixels(pixels.data(), 8, 4, true, true));
    button->setSize(8, 4);
    for (int32_t s = 0; s < KUIButton::kStateCount; s++)
        button->setStateGraphic(s, &faceGraphic, 0, 0, 8, 4, kMask);
    KUIElement::updateAll();

    move(103, 101); // column 3: transparent
    press(103, 101);
    EXPECT_EQ(button->getState(), 1);
    EXPECT_TRUE(buttonMessages().empty());
    release(103, 101);

    move(102, 101);
    press(102, 101);
    EXPECT_EQ(button->getState(), 3);
    EXPECT_EQ(buttonMessages(), (std::vector<std::string>{"kbt 3 state 2"}));
}

TEST_F(ButtonTest, StateLooksShowOnlyInTheirState) {
    KGraphicD3D9 normal, over;
    button->setStateGraphic(1, &normal, 0, 0, 10, 10);
    button->setStateGraphic(2, &over, 1, 2, 3, 4);
    KUIImage *face = button->getImage();
    EXPECT_EQ(face->frames[0].graphic, &normal);

    button->looks[2].imageX = 5;
    button->looks[2].imagePivotX = 7;
    button->setStateSlicing(2, true, 2, 3, false, 0, 0);
    button->setStateColor(2, 0.5f, 0.25f, 1, 1);
    EXPECT_FALSE(face->frames[0].hSliced);
    EXPECT_EQ(face->tint.colour[0], 1.0f); // state 1's colour

    button->setState(2);
    EXPECT_EQ(face->frames[0].graphic, &over);
    EXPECT_EQ(face->frames[0].sourceY1, 2);
    EXPECT_TRUE(face->frames[0].hSliced);
    EXPECT_EQ(face->tint.colour[0], 0.5f);
    EXPECT_EQ(face->getX(), 5);
    EXPECT_EQ(face->pivotOffsetX, 7);

    // States outside 0..4 are ignored by the setters and by setState's look.
    button->setStateGraphic(5, &normal, 0, 0, 1, 1);
    button->setStateColor(-1, 0, 0, 0, 0);
    button->setState(7);
    EXPECT_EQ(face->frames[0].graphic, &over);
    EXPECT_EQ(button->getState(), 7);
}

TEST_F(ButtonTest, CopyTakesTheLooksAndTheChildren) {
    KGraphicD3D9 graphic, iconGraphic;
    auto *source = new KUIButton(KUIElement::s_root);
    source->setSize(60, 30);
    source->setStateGraphic(1, &graphic, 0, 0, 60, 30);
    source->setStateIcon(1, &iconGraphic, 0, 0, 10, 10);
    source->setStateColor(3, 0.5f, 0.5f, 0.5f, 1);
    source->looks[1].textScaleTarget = 0.8f;
    source->looks[1].imageScaleTarget = 1.1f;
    source->looks[1].imageX = 4;
    source->looks[2].textOffsetX = 3;

    button->setStateIconColor(1, 0, 1, 0, 1);
    button->copyFrom(source);
    EXPECT_EQ(button->looks[1].graphic, &graphic);
    EXPECT_EQ(button->looks[1].iconGraphic, &iconGraphic);
    EXPECT_EQ(button->looks[3].colour[0], 0.5f);
    EXPECT_TRUE(button->stateColorsOn);
    EXPECT_FALSE(button->iconColorsOn);
    EXPECT_EQ(button->looks[2].textOffsetX, 3);
    EXPECT_EQ(button->textScale, 0.8f);
    EXPECT_EQ(button->imageScale, 1.1f);
    EXPECT_EQ(button->getImage()->getX(), 4);
    EXPECT_EQ(button->getImage()->frames[0].graphic, &graphic);
    EXPECT_EQ(button->getWidth(), 60);
    EXPECT_EQ(button->getText()->getWidth(), 60);
    delete source;
}

} // namespace
