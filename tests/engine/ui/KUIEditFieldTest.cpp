// KUIEditField with DejaVu Sans: typing and its filters and messages, the
// editing keys, validation and the focus, the length limit, the caret
// scroll, masking, and the outline and caret drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/text/KTrueText.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIEditField.h"
#include "engine/ui/KUIImage.h"
#include "engine/ui/KUIScript.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/support/UITestSupport.h"

namespace {

constexpr const char *kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::string> heardEditField;
// The answer the handler gives to 'kef' 1; -1 keeps the character.
int32_t inputAnswer = -1;

void recordEditField(KUIMessage *message) {
    const uint32_t code = message->code;
    if ((code >> 8) != (KUIEditField::kMessageInput >> 8)) return;
    std::string line = "kef " + std::to_string(code & 0xFF);
    if (code == KUIEditField::kMessageInput) {
        line += " " + std::to_string(message->value1);
        if (inputAnswer >= 0) message->result = inputAnswer;
    }
    heardEditField.push_back(line);
}

class EditFieldScriptLog : public KUIScript {
public:
    bool onMessage(const char *messageName, int32_t, const char *, void *arguments, int32_t, const char *,
                   void *) override {
        std::string name = messageName;
        if (name == "onHit") return false;
        names.push_back(name);
        if (name == "onInput" && replacement >= 0) {
            *static_cast<int32_t *>(arguments) = replacement;
            return true;
        }
        return false;
    }
    std::vector<std::string> names;
    int32_t replacement = -1;
};

class CaretRecorder : public KUIEditField {
public:
    using KUIEditField::KUIEditField;
    void drawCaret(float x1, float y1, float x2, float y2, float, float, float, float a) override {
        carets.push_back({x1, y1, x2, y2, a});
    }
    struct Box {
        float x1, y1, x2, y2, a;
    };
    std::vector<Box> carets;
};

class EditFieldTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        KTrueText::resetCharacters();
        heardEditField.clear();
        inputAnswer = -1;
        face = std::make_unique<KTrueText>(kFontPath);
        face->setHeightPix(20);
        KUIElement::s_root->setMessageCallback(recordEditField);
        field = new CaretRecorder(KUIElement::s_root);
        field->setPosition(100, 100);
        field->setSize(300, 30);
        field->setFont(face.get());
        KUIElement::updateAll();
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        face.reset();
        KTrueText::resetCharacters();
        testsupport::UITest::TearDown();
    }
    static bool send(KWindowEvent event) { return KUIElement::dispatchEvent(&event); }
    static bool type(int32_t c) {
        KWindowEvent event;
        event.type = KWindowEvent::kCharacter;
        event.character = c;
        return send(event);
    }
    static void typeText(const std::string &text) {
        for (char c : text)
            type(uint8_t(c));
    }
    static void key(int32_t code) {
        KWindowEvent event;
        event.type = KWindowEvent::kKeyDown;
        event.keyCode = code;
        send(event);
    }
    void press(int32_t x, int32_t y) {
        setMouse(x, y);
        KWindowEvent event;
        event.type = KWindowEvent::kButtonDown;
        event.x = x;
        event.y = y;
        event.button = 1;
        holdLeftButton(true);
        send(event);
        event.type = KWindowEvent::kButtonUp;
        holdLeftButton(false);
        send(event);
    }
    // Presses the field to give it the keyboard focus.
    void focus() {
        press(390, 115);
        ASSERT_EQ(KUIElement::s_focusElement, field);
        heardEditField.clear();
    }

    std::unique_ptr<KTrueText> face;
    CaretRecorder *field = nullptr;
};

TEST_F(EditFieldTest, DefaultsAndAPressGivesTheFocus) {
    EXPECT_TRUE(field->hasClassTag("KUIEditField"));
    EXPECT_EQ(field->maxLength, 260);
    EXPECT_EQ(field->bufferSize, 1305);
    EXPECT_EQ(field->maskChar, uint32_t('*'));
    EXPECT_EQ(field->caretBoxColour[2], 1.0f);
    EXPECT_EQ(field->caretBoxColour[3], 0.3f);
    EXPECT_TRUE(field->getBackground()->muted);
    EXPECT_EQ(field->getBackground()->getWidth(), 300);
    focus();
    EXPECT_TRUE(field->focused);
}

TEST_F(EditFieldTest, TypingInsertsAndReportsUpToTheLimit) {
    EditFieldScriptLog script;
    field->addScript(&script);
    field->setMaxLength(3);
    focus();
    typeText("abc");
    EXPECT_STREQ(field->getText(), "abc");
    EXPECT_EQ(field->caret, 3);
    heardEditField.clear();
    script.names.clear();
    EXPECT_TRUE(type('d'));
    EXPECT_STREQ(field->getText(), "abc");
    EXPECT_EQ(heardEditField, (std::vector<std::string>{"kef 1 100"}));
    EXPECT_EQ(script.names, (std::vector<std::string>{"onInput"}));
    field->removeScript(&script);
}

TEST_F(EditFieldTest, IgnoredCharactersAreConsumedAndChangeNothing) {
    focus();
    typeText("ab");
    heardEditField.clear();
    // Tab, Escape, delete, private use, and the one character the face never
    // draws (the byte-order mark).
    for (int32_t c : {9, 27, 127, 0xE123, 0xFEFF}) {
        EXPECT_TRUE(type(c)) << c;
    }
    EXPECT_STREQ(field->getText(), "ab");
    EXPECT_TRUE(heardEditField.empty());
}

TEST_F(EditFieldTest, ScriptsAndHandlersReplaceOrRefuseACharacter) {
    EditFieldScriptLog script;
    field->addScript(&script);
    focus();
    script.replacement = 'x';
    type('a');
    EXPECT_STREQ(field->getText(), "x");
    script.replacement = 0;
    type('a');
    EXPECT_STREQ(field->getText(), "x");
    script.replacement = -1;
    inputAnswer = 'Q';
    type('b');
    EXPECT_STREQ(field->getText(), "xQ");
    inputAnswer = 0;
    heardEditField.clear();
    type('b');
    EXPECT_STREQ(field->getText(), "xQ");
    EXPECT_EQ(heardEditField, (std::vector<std::string>{"kef 1 98"}));
    field->removeScript(&script);
}

TEST_F(EditFieldTest, EditingKeys) {
    focus();
    typeText("abc");
    key(KUIEditField::kKeyLeft);
    key(KUIEditField::kKeyLeft);
    EXPECT_EQ(field->caret, 1);
    key(KUIEditField::kKeyBackspace);
    EXPECT_STREQ(field->getText(), "bc");
    EXPECT_EQ(field->caret, 0);
    heardEditField.clear();
    key(KUIEditField::kKeyBackspace); // at the start: nothing, not even a message
    key(KUIEditField::kKeyLeft);
    EXPECT_TRUE(heardEditField.empty());
    EXPECT_EQ(field->caret, 0);
    key(KUIEditField::kKeyDelete);
    EXPECT_STREQ(field->getText(), "c");
    key(KUIEditField::kKeyRight);
    key(KUIEditField::kKeyRight);
    EXPECT_EQ(field->caret, 1);
    heardEditField.clear();
    key(KUIEditField::kKeyDelete); // at the end: reported, unchanged
    EXPECT_STREQ(field->getText(), "c");
    EXPECT_EQ(heardEditField, (std::vector<std::string>{"kef 2"}));
    key(KUIEditField::kKeyLeft);
    type('z');
    EXPECT_STREQ(field->getText(), "zc");
}

TEST_F(EditFieldTest, EnterValidatesAndGivesTheFocusToTheRoot) {
    focus();
    typeText("ab");
    heardEditField.clear();
    type(13);
    EXPECT_EQ(heardEditField, (std::vector<std::string>{"kef 1 13", "kef 3"}));
    EXPECT_TRUE(field->validated);
    EXPECT_FALSE(field->focused);
    EXPECT_NE(KUIElement::s_focusElement, field);
    type('c');
    EXPECT_STREQ(field->getText(), "ab");
    focus();
    type('c');
    EXPECT_STREQ(field->getText(), "abc");
}

TEST_F(EditFieldTest, ASmallerLimitCutsTheTextAndTheCaret) {
    field->setText("abcdef");
    EXPECT_EQ(field->caret, 6);
    field->setMaxLength(4);
    EXPECT_STREQ(field->getText(), "abcd");
    EXPECT_EQ(field->length, 4);
    EXPECT_EQ(field->caret, 4);
    EXPECT_EQ(field->bufferSize, 1305);
    field->setMaxLength(400);
    EXPECT_EQ(field->bufferSize, 2005);
    EXPECT_STREQ(field->getText(), "abcd");
    field->setMaxLength(-5);
    EXPECT_STREQ(field->getText(), "");
    EXPECT_EQ(field->caret, 0);
}

TEST_F(EditFieldTest, SetTextCutsToTheLimitAndNeedsAFont) {
    field->setMaxLength(3);
    heardEditField.clear();
    field->setText("hello");
    EXPECT_STREQ(field->getText(), "hel");
    EXPECT_EQ(field->caret, 3);
    EXPECT_EQ(heardEditField, (std::vector<std::string>{"kef 2"}));
    field->setText(field->getText()); // its own text
    EXPECT_STREQ(field->getText(), "hel");

    imagetest::LogCapture log;
    field->setFont(nullptr);
    field->setText("other");
    EXPECT_STREQ(field->getText(), "hel");
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"UI: KUIEditField::setText() called without a font set"}));
}

TEST_F(EditFieldTest, TheCaretCellScrollsIntoTheTextArea) {
    field->setText("WWWWWWWWWW");
    float left = 0, right = 0;
    ASSERT_TRUE(face->getCaretPositionF(field->getText(), 0, 300, 0, 0, field->caret, &left, &right));
    field->customTextArea = true;
    field->textAreaX1 = 0;
    field->textAreaY1 = 0;
    field->textAreaX2 = right - 30;
    field->textAreaY2 = 30;

    const float expected[] = {18.0f, 19.5f, 19.5f + 1.3125f};
    for (float scroll : expected) {
        field->update();
        EXPECT_NEAR(field->scrollX, scroll, 1e-3);
    }
    // An eighth per frame until less than 8 pixels remain, then at once.
    float last = field->scrollX;
    for (int i = 0; i < 10 && field->scrollX < 30.0f - 1e-3f; i++) {
        field->update();
        float step = field->scrollX - last;
        float before = 30.0f - last;
        if (before < 8.0f)
            EXPECT_NEAR(step, before, 1e-3);
        else
            EXPECT_NEAR(step, before * 0.125f, 1e-3);
        last = field->scrollX;
    }
    EXPECT_NEAR(field->scrollX, 30.0f, 1e-3);

    // Back to the start: 30 - 12 first, then the same easing.
    field->caret = 0;
    field->update();
    EXPECT_GT(field->scrollX, 0.0f);
}

TEST_F(EditFieldTest, AMaskedTextShowsAndTakesPressesAsAsterisks) {
    field->masked = true;
    field->setText("WWWWW");
    field->update();
    EXPECT_STREQ(reinterpret_cast<const char *>(field->display.data()), "*****");

    float left = 0, right = 0;
    ASSERT_TRUE(face->getCaretPositionF("*****", 0, 300, 0, 0, 3, &left, &right));
    press(100 + int32_t((left + right) * 0.5f), 115);
    EXPECT_EQ(field->caret, 3);
    // The same point over the unmasked text lies in another character.
    EXPECT_NE(face->getCharIndexAtF("WWWWW", 0, 300, 0, 0, (left + right) * 0.5f, true), 3);
}

TEST_F(EditFieldTest, OutlineCopiesEachDrawTheCaretBoxWhileFocused) {
    field->setText("ab");
    field->setOutlineThickness(1);
    KUIElement::updateAll();
    KUIElement::drawLayer(0);
    EXPECT_TRUE(field->carets.empty()); // no caret without the focus

    focus();
    field->caret = 1;
    KUIElement::updateAll();
    KUIElement::drawLayer(0);
    ASSERT_EQ(field->carets.size(), 9u); // eight outline copies and the text
    for (const CaretRecorder::Box &box : field->carets) {
        EXPECT_EQ(box.y1, 0);
        EXPECT_EQ(box.y2, 30);
        EXPECT_EQ(box.a, 0.3f);
        EXPECT_LT(box.x1, box.x2);
        EXPECT_GE(box.x1, 0);
    }
}

} // namespace
