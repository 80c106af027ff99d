// GuiTextbox: the constructor's font and outline, placement and style from
// XML and the string table, the character filters with the key click, and
// the narrow caret; DejaVu Sans stands in as the data folder's title font.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/text/KTrueText.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIImage.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTextbox.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/support/SoundTestEnvironment.h"
#include "tests/support/UITestSupport.h"

namespace {

class CaretLog : public GuiTextbox {
public:
    using GuiTextbox::GuiTextbox;
    // Records the rectangle the text box hands to the edit field's drawing.
    void drawCaret(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override {
        drawn.push_back({x1, y1, x2, y2});
        GuiTextbox::drawCaret(x1, y1, x2, y2, r, g, b, a);
    }
    struct Box {
        float x1, y1, x2, y2;
    };
    std::vector<Box> drawn;
};

class TextboxTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        KTrueText::resetCharacters();
        sound = std::make_unique<testsupport::SoundTestEnvironment>();
        SoundSystem::Init();
        ASSERT_TRUE(sound->writeSample("sounds/sfx/old/keyClick.wav"));
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   sound->dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        const std::string text = "<data><strings>"
                                 "<string name=\"PLAIN\">Name</string>"
                                 "<string name=\"ZERO\" size=\"0\" color=\"#ff0000\">Name</string>"
                                 "<string name=\"STYLED\" size=\"22\" outlineColor=\"#336699\" "
                                 "outlineThickness=\"3\" letterSpacing=\"2\">Name</string>"
                                 "</strings></data>";
        ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.dat"));
        FontSystem::Init(strings.GetChild("strings"));
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        Draw::ReleaseAll();
        FontSystem::Init(nullptr);
        FontSystem::Release();
        SoundSystem::ResetState();
        sound.reset();
        KTrueText::resetCharacters();
        testsupport::UITest::TearDown();
    }
    XMLData *node(const std::string &text) {
        auto parsed = std::make_unique<XMLData>();
        EXPECT_TRUE(parsed->LoadFromMemory(text.data(), text.size(), false, "box.xml"));
        nodes.push_back(std::move(parsed));
        return nodes.back().get();
    }
    static void type(int32_t c) {
        KWindowEvent event;
        event.type = KWindowEvent::kCharacter;
        event.character = c;
        KUIElement::dispatchEvent(&event);
    }
    // Makes the box the keyboard focus.
    static void focus(KUIElement *box) {
        KUIElement::s_focusElement = box;
        box->setFocus(true);
    }

    std::unique_ptr<testsupport::SoundTestEnvironment> sound;
    XMLData strings;
    std::vector<std::unique_ptr<XMLData>> nodes;
};

TEST_F(TextboxTest, TheConstructorSetsTheTitleFontAndAFaintOutline) {
    auto *box = new GuiTextbox(KUIElement::s_root);
    EXPECT_TRUE(box->hasClassTag("GuiTextbox"));
    EXPECT_TRUE(box->hasClassTag("KUIEditField"));
    EXPECT_EQ(box->font, FontSystem::GetFontWithSize("font_title.ttf", 15));
    EXPECT_EQ(box->outlineThickness, 2);
    EXPECT_EQ(box->outlineColour[0], 0.0f);
    EXPECT_EQ(box->outlineColour[3], 0.125f);
    EXPECT_NE(box->keyClick, nullptr);
    EXPECT_NE(box->keyClick, SoundSystem::GetFallbackSound());
    EXPECT_TRUE(box->allowNumbers && box->allowUppercase && box->allowLowercase && box->allowSpecial);
    // No size in the node: 0 x 0.
    auto *bare = new GuiTextbox(KUIElement::s_root, node("<textbox name=\"nameBox\" offsetX=\"12\" />"));
    EXPECT_STREQ(bare->getName(), "nameBox");
    EXPECT_EQ(bare->getX(), 12);
    EXPECT_EQ(bare->getY(), 0);
    EXPECT_EQ(bare->getWidth(), 0);
    EXPECT_EQ(bare->getHeight(), 0);
}

TEST_F(TextboxTest, TheFactoryBuildsATextboxFromItsTag) {
    GuiTextbox::RegisterFactoryRow();
    GuiOrderTable order;
    KUIElement *made = GuiFactory::Create(node("<textbox name=\"who\" width=\"90\" order=\"3\" />"),
                                          KUIElement::s_root, &order);
    GuiFactory::Register("textbox", nullptr);
    auto *box = dynamic_cast<GuiTextbox *>(made);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), KUIElement::s_root);
    EXPECT_STREQ(box->getName(), "who");
    EXPECT_EQ(box->getWidth(), 90);
    EXPECT_EQ(order[3], std::vector<KUIElement *>{box});
}

TEST_F(TextboxTest, AStringStylesTheBox) {
    struct Case {
        const char *id;
        int32_t size;
        float colour[4];
        float outline[4];
        float thickness;
        float spacing;
    };
    const Case cases[] = {
        {"PLAIN", 14, {1, 1, 1, 1}, {0, 0, 0, 0.3f}, 1, 0},
        {"ZERO", 14, {1, 0, 0, 1}, {0, 0, 0, 0.3f}, 1, 0},
        {"STYLED", 22, {1, 1, 1, 1}, {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0.3f}, 3, 2},
    };
    for (const Case &c : cases) {
        const std::string xml =
            std::string("<textbox width=\"200\" height=\"30\" stringID=\"") + c.id + "\" />";
        auto *box = new GuiTextbox(KUIElement::s_root, node(xml));
        EXPECT_EQ(box->getWidth(), 200) << c.id;
        EXPECT_EQ(box->getBackground()->getWidth(), 200) << c.id;
        EXPECT_EQ(box->font, FontSystem::GetFontWithSize("font_title.ttf", c.size)) << c.id;
        for (int i = 0; i < 4; i++) {
            EXPECT_FLOAT_EQ(box->textColour[i], c.colour[i]) << c.id << " " << i;
            EXPECT_FLOAT_EQ(box->outlineColour[i], c.outline[i]) << c.id << " " << i;
        }
        EXPECT_EQ(box->outlineThickness, c.thickness) << c.id;
        EXPECT_EQ(box->spacing, c.spacing) << c.id;
        EXPECT_EQ(box->getText()[0], '\0') << c.id; // the string's text is not taken
    }

    // An id the table lacks leaves the constructor's style.
    auto *unknown = new GuiTextbox(KUIElement::s_root, node("<textbox stringID=\"NOPE\" />"));
    EXPECT_EQ(unknown->font, FontSystem::GetFontWithSize("font_title.ttf", 15));
    EXPECT_EQ(unknown->outlineThickness, 2);
    EXPECT_EQ(unknown->outlineColour[3], 0.125f);
}

TEST_F(TextboxTest, AcceptedCharactersClickAndFilteredOnesDoNot) {
    auto *box = new GuiTextbox(KUIElement::s_root);
    box->setSize(200, 30);
    focus(box);
    sound->played.take();
    const std::vector<std::string> click{"sounds/sfx/old/keyclick.ogg"};

    for (int32_t c : {'a', 'Z', '7', '-', ' '}) {
        type(c);
        EXPECT_EQ(sound->played.take(), click) << c;
    }
    EXPECT_STREQ(box->getText(), "aZ7- ");

    box->AllowNumbers(false);
    box->AllowUppercase(false);
    box->AllowLowercase(false);
    box->AllowSpecial(false); // stored only
    EXPECT_FALSE(box->allowSpecial);
    for (int32_t c : {'7', 'Q', 'q'}) {
        type(c);
        EXPECT_TRUE(sound->played.take().empty()) << c;
    }
    type('_');
    EXPECT_EQ(sound->played.take(), click);
    EXPECT_STREQ(box->getText(), "aZ7- _");
}

TEST_F(TextboxTest, ANewBackgroundReplacesTheOldOneBehindTheOtherChildren) {
    ASSERT_TRUE(guitest::WritePng(sound->dataFile("images/field.png"), 6, 4, 0xff0000ffu));
    auto *box = new GuiTextbox(KUIElement::s_root, node("<textbox width=\"200\" height=\"30\" />"));
    box->SetBackground("images/field.png", 3, 4);
    GuiSprite *first = box->backgroundSprite;
    ASSERT_NE(first, nullptr);
    box->SetBackground("images/field.png", 5, 6);
    GuiSprite *second = box->backgroundSprite;
    ASSERT_NE(second, nullptr);
    std::vector<KUIElement *> kids;
    for (KUIElement *child = box->children.head; child; child = KList<KUIElement>::nextOf(child))
        kids.push_back(child);
    EXPECT_EQ(kids, (std::vector<KUIElement *>{second, box->getBackground()}));
    EXPECT_EQ(second->getX(), 5);
    EXPECT_EQ(second->getY(), 6);
    EXPECT_EQ(second->frameCount, 1);
    EXPECT_EQ(second->frames[0].sourceX2, 6);
}

TEST_F(TextboxTest, TheCaretIsThreePixelsWideBesideTheCell) {
    auto *box = new CaretLog(KUIElement::s_root, node("<textbox width=\"200\" height=\"30\" />"));
    box->setPosition(100, 100);
    box->setText("ab");
    box->setOutlineThickness(0);
    // Only the caret shows: the text is fully transparent, the caret opaque red.
    box->setTextColor(0, 0, 0, 0);
    box->caretCharColour[3] = 0;
    box->caretBoxColour[0] = 1;
    box->caretBoxColour[2] = 0;
    box->caretBoxColour[3] = 1;
    focus(box);
    box->caret = 1;
    KUIElement::updateAll();
    clearBackBuffer(0x000000);
    KUIElement::drawLayer(0);
    ASSERT_EQ(box->drawn.size(), 1u);
    const CaretLog::Box &cell = box->drawn[0];
    EXPECT_GT(cell.x2 - cell.x1, 5.0f); // a cell wider than the caret
    EXPECT_EQ(cell.y1, 0);
    EXPECT_EQ(cell.y2, 30);

    const size_t w = size_t(window->getWidth());
    const std::vector<uint32_t> shown = readBackBuffer();
    std::vector<int32_t> redColumns;
    for (int32_t x = 100; x < 300; x++)
        if (shown[115 * w + size_t(x)] == 0xFF0000u) redColumns.push_back(x - 100);
    const int32_t left = int32_t(cell.x1) + 2;
    EXPECT_EQ(redColumns, (std::vector<int32_t>{left, left + 1, left + 2}));
}

} // namespace
