// GuiText: mark-up into colour runs and inline sprites, the style from the
// string table, the value forms, XML and auto size, and the path from a
// typed profile name through a placeholder into the mark-up.
#include "game/ui/widgets/GuiText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/text/KTrueText.h"
#include "game/framework/ProfileManager.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiSprite.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

struct ColourRun {
    int32_t first, end;
    float r, g, b;
    bool operator==(const ColourRun &other) const = default;
};

std::ostream &operator<<(std::ostream &out, const ColourRun &run) {
    return out << "[" << run.first << "," << run.end << ") " << run.r << " " << run.g << " " << run.b;
}

std::vector<ColourRun> runsOf(const GuiText &label) {
    std::vector<ColourRun> runs;
    for (const KUIText::ColorRun &run : label.colourRuns)
        runs.push_back(ColourRun{run.first, run.end, run.r, run.g, run.b});
    return runs;
}

class GuiTextTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        writeImage("images/a.png", 4, 2);
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_other.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        const std::string text =
            R"(<strings>)"
            R"(<string name="PLAIN">Plain text</string>)"
            R"(<string name="STYLED" font="font_other.ttf" size="20" color="#ff8000" outlineColor="#0000ff" )"
            R"(outlineThickness="2" dropShadowX="3" dropShadowY="-4" letterSpacing="1" lineSpacing="5">Styled</string>)"
            R"(<string name="HALF_SHADOW" dropShadowX="3" size="0">Half</string>)"
            R"(<string name="NEGATIVE_SIZE" size="-3">Small</string>)"
            R"(<string name="VALUES">{0}|{1}|{2}</string>)"
            R"(<string name="GREETING">Hello {0}</string>)"
            R"(</strings>)";
        ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&strings);
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        FontSystem::Release();
        FontSystem::Init(nullptr);
        guitest::GuiWidgetTest::TearDown();
    }
    static KTextFace *face(const char *file, int32_t size) { return FontSystem::GetFontWithSize(file, size); }
    // The inline sprites of the label, in order.
    static std::vector<GuiSprite *> sprites(const GuiText &label) {
        std::vector<GuiSprite *> out;
        for (const KUIText::InlineObject &object : label.inlineObjects)
            out.push_back(dynamic_cast<GuiSprite *>(object.element));
        return out;
    }

    XMLData strings;
};

// [SECTION] Mark-up

TEST_F(GuiTextTest, ColourMarkupBecomesRunsBrokenAfterSpacesAndHyphens) {
    struct Case {
        const char *marked;
        const char *cleaned;
        std::vector<ColourRun> runs;
    };
    const Case cases[] = {
        {"Cost: [color:FF0000]12 coins[/color]", "Cost: 12 coins", {{6, 9, 1, 0, 0}, {9, 14, 1, 0, 0}}},
        {"[color:00ff00]well-known[/color]!", "well-known!", {{0, 5, 0, 1, 0}, {5, 10, 0, 1, 0}}},
        {"[color:0000FF]a[/color] [color:0000FF]b[/color]", "a b", {{0, 1, 0, 0, 1}, {2, 3, 0, 0, 1}}},
        {"[color:0000FF][/color]x", "x", {{0, 0, 0, 0, 1}}},
        // Malformed digits are read up to the first non-digit: black here.
        {"[color:zz]x[/color]", "x", {{0, 1, 0, 0, 0}}},
        {"[color:F]x[/color]", "x", {{0, 1, 0, 0, 15.0f / 255}}},
        {"no tags at all", "no tags at all", {}},
        // Tags are matched exactly.
        {"[COLOR:FF0000]x[/COLOR]", "[COLOR:FF0000]x[/COLOR]", {}},
        // Unclosed mark-up stops the parse; the rest stays as it is.
        {"a [color:FF0000]b", "a [color:FF0000]b", {}},
        {"a [color:FF0000", "a [color:FF0000", {}},
        {"[color:FF0000]a[/color] [color:00FF00]b", "a [color:00FF00]b", {{0, 1, 1, 0, 0}}},
    };
    for (const Case &c : cases) {
        GuiText label(nullptr);
        label.SetText(c.marked);
        EXPECT_STREQ(label.getText(), c.cleaned) << c.marked;
        EXPECT_EQ(runsOf(label), c.runs) << c.marked;
        EXPECT_TRUE(label.inlineObjects.empty()) << c.marked;
    }
}

TEST_F(GuiTextTest, ImageMarkupBecomesAHiddenInlineSprite) {
    auto *label = new GuiText(nullptr);
    label->SetText("[image]images/a.png[/image] x");
    EXPECT_STREQ(label->getText(), " x");
    ASSERT_EQ(label->inlineObjects.size(), 1u);
    EXPECT_EQ(label->inlineObjects[0].charIndex, 0);
    GuiSprite *sprite = sprites(*label)[0];
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), label);
    EXPECT_FALSE(sprite->visible);
    EXPECT_EQ(sprite->GetFrameCount(), 1);
    EXPECT_EQ(references("images/a.png"), 1);

    // The next text deletes the old sprite, which returns its image.
    label->SetText("[image]images/missing.png[/image]");
    EXPECT_STREQ(label->getText(), "");
    EXPECT_EQ(Draw::FindData("images/a.png"), nullptr);
    ASSERT_EQ(label->inlineObjects.size(), 1u);
    EXPECT_EQ(sprites(*label)[0]->GetFrameCount(), 0);

    // The earlier tag goes first; positions are those of the moment.
    label->SetText("[image]images/a.png[/image][color:FF0000]ab[/color]");
    EXPECT_STREQ(label->getText(), "ab");
    EXPECT_EQ(label->inlineObjects[0].charIndex, 0);
    EXPECT_EQ(runsOf(*label), (std::vector<ColourRun>{{0, 2, 1, 0, 0}}));
    label->SetText("[color:FF0000]a [image]images/a.png[/image]b[/color]");
    EXPECT_STREQ(label->getText(), "a b");
    EXPECT_EQ(label->inlineObjects[0].charIndex, 2);
    EXPECT_EQ(runsOf(*label), (std::vector<ColourRun>{{0, 2, 1, 0, 0}, {2, 30, 1, 0, 0}}));

    label->SetText("x [image]images/a.png");
    EXPECT_STREQ(label->getText(), "x [image]images/a.png");
    EXPECT_TRUE(label->inlineObjects.empty());
    delete label;
    EXPECT_EQ(Draw::FindData("images/a.png"), nullptr);
}

// [SECTION] Style

TEST_F(GuiTextTest, StyleComesFromTheStringNode) {
    GuiText label(nullptr);
    label.setShadowOffset(7, 8);
    ASSERT_TRUE(label.SetStringID("PLAIN"));
    EXPECT_STREQ(label.getText(), "Plain text");
    EXPECT_EQ(label.GetStringID(), "PLAIN");
    EXPECT_EQ(label.getFont(), face("font_title.ttf", 14));
    EXPECT_EQ(label.lineHeight, -1.0f);
    EXPECT_EQ(std::vector<float>(label.textColour, label.textColour + 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(std::vector<float>(label.outlineColour, label.outlineColour + 4),
              (std::vector<float>{0, 0, 0, 0.3f}));
    EXPECT_EQ(label.outlineThickness, 1.0f);
    EXPECT_EQ(label.charSpacing, 0.0f);
    EXPECT_EQ(label.lineSpacing, 0.0f);
    EXPECT_EQ(label.shadowOffsetX, 7.0f); // no shadow in the node: kept
    EXPECT_EQ(label.shadowOffsetY, 8.0f);

    ASSERT_TRUE(label.SetStringID("STYLED"));
    EXPECT_EQ(label.getFont(), face("font_other.ttf", 20));
    EXPECT_EQ(std::vector<float>(label.textColour, label.textColour + 4),
              (std::vector<float>{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(std::vector<float>(label.outlineColour, label.outlineColour + 4),
              (std::vector<float>{0, 0, 1, 0.3f}));
    EXPECT_EQ(label.outlineThickness, 2.0f);
    EXPECT_EQ(label.shadowOffsetX, 3.0f);
    EXPECT_EQ(label.shadowOffsetY, -4.0f);
    EXPECT_EQ(label.charSpacing, 1.0f);
    EXPECT_EQ(label.lineSpacing, 5.0f);

    // Values restore the whole style.
    label.setOutlineThickness(9);
    label.setTextColor(0, 0, 0, 1);
    ASSERT_TRUE(label.SetStringValues(std::vector<std::string>{}));
    EXPECT_EQ(label.outlineThickness, 2.0f);
    EXPECT_EQ(label.textColour[0], 1.0f);

    // One shadow coordinate is not enough; sizes of 0 or below are 14.
    ASSERT_TRUE(label.SetStringID("HALF_SHADOW"));
    EXPECT_EQ(label.shadowOffsetX, 3.0f);
    EXPECT_EQ(label.shadowOffsetY, -4.0f);
    EXPECT_EQ(label.getFont(), face("font_title.ttf", 14));
    ASSERT_TRUE(label.SetStringID("STYLED"));
    ASSERT_TRUE(label.SetStringID("NEGATIVE_SIZE"));
    EXPECT_EQ(label.getFont(), face("font_title.ttf", 14));
}

TEST_F(GuiTextTest, UnknownIdKeepsTextAndStyleButStoresTheId) {
    GuiText label(nullptr);
    ASSERT_TRUE(label.SetStringID("STYLED"));
    EXPECT_FALSE(label.SetStringID("NO_SUCH_ID", 1, 2, 3));
    EXPECT_EQ(label.GetStringID(), "NO_SUCH_ID");
    EXPECT_STREQ(label.getText(), "Styled");
    EXPECT_EQ(label.getFont(), face("font_other.ttf", 20));
    EXPECT_EQ(label.outlineThickness, 2.0f);
    EXPECT_FALSE(label.SetStringValues(std::string("a"), "", ""));
    EXPECT_STREQ(label.getText(), "Styled");
}

TEST_F(GuiTextTest, ValueForms) {
    GuiText label(nullptr);
    struct Case {
        bool (*show)(GuiText &);
        const char *text;
    };
    const Case cases[] = {
        {[](GuiText &l) { return l.SetStringID("VALUES", 1, -2, 30); }, "1|-2|30"},
        {[](GuiText &l) { return l.SetStringID("VALUES", 1.5f, 0.0f, 0.0f); }, "1.50|0.00|0.00"},
        {[](GuiText &l) { return l.SetStringID("VALUES", std::string("a"), "", "c"); }, "a|c|{2}"},
        {[](GuiText &l) { return l.SetStringID("VALUES", std::string("a"), "b", ""); }, "a|b|{2}"},
        {[](GuiText &l) {
             return l.SetStringID("VALUES", std::vector<std::string>{"x", "y", "z"});
         },
         "x|y|z"},
        {[](GuiText &l) { return l.SetStringValues(4, 5, 6); }, "4|5|6"},
        {[](GuiText &l) { return l.SetStringValues(0.125f, 2.0f, -1.0f); }, "0.12|2.00|-1.00"},
        {[](GuiText &l) { return l.SetStringValues(std::string(""), "", "q"); }, "|q|{2}"},
        {[](GuiText &l) { return l.SetStringValues(std::vector<std::string>{"m"}); }, "m|{1}|{2}"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.show(label)) << c.text;
        EXPECT_STREQ(label.getText(), c.text);
        EXPECT_EQ(label.GetStringID(), "VALUES");
    }
}

// [SECTION] XML and size

TEST_F(GuiTextTest, XmlPlacementAlignmentAndAutoSize) {
    XMLData holder;
    GuiText fixedWidth(nullptr, parse(holder, R"(<text name="t" offsetX="5" offsetY="6" width="200" )"
                                              R"(autoheightPadding="4" align="center" valign="bottom" )"
                                              R"(stringID="PLAIN" rotation="45"/>)"));
    EXPECT_STREQ(fixedWidth.getName(), "t");
    EXPECT_EQ(fixedWidth.x, 5.0f);
    EXPECT_EQ(fixedWidth.y, 6.0f);
    EXPECT_FALSE(fixedWidth.GetAutoWidth());
    EXPECT_TRUE(fixedWidth.GetAutoHeight());
    EXPECT_EQ(fixedWidth.getWidth(), 200.0f);
    EXPECT_GT(fixedWidth.getTextHeight(), 0.0f);
    EXPECT_EQ(fixedWidth.getHeight(), fixedWidth.getTextHeight() + 4);
    EXPECT_EQ(fixedWidth.alignment, 2);
    EXPECT_EQ(fixedWidth.verticalAlignment, 1);
    EXPECT_EQ(fixedWidth.rotation, 45.0f);
    EXPECT_STREQ(fixedWidth.getText(), "Plain text");

    XMLData grownHolder;
    GuiText grown(nullptr,
                  parse(grownHolder, R"(<text height="30" autowidthPadding="6" stringID="PLAIN"/>)"));
    EXPECT_TRUE(grown.GetAutoWidth());
    EXPECT_FALSE(grown.GetAutoHeight());
    EXPECT_EQ(grown.getHeight(), 30.0f);
    const float plainWidth = grown.getWidth() - 6;
    EXPECT_GT(plainWidth, 20.0f);
    grown.SetStringID("STYLED");
    EXPECT_NE(grown.getWidth() - 6, plainWidth);
    EXPECT_EQ(grown.getWidth(), grown.getLayoutWidth() + 6);

    struct Align {
        const char *attributes;
        int32_t alignment, vertical;
    };
    const Align aligns[] = {
        {"", 0, 0},
        {R"(align="left" valign="top")", 0, 0},
        {R"(align="right" valign="center")", 1, 2},
        {R"(align="justified")", 3, 0},
        {R"(align="wrap")", 4, 0},
        {R"(align="Center" valign="Bottom")", 0, 0},
    };
    for (const Align &a : aligns) {
        XMLData node;
        GuiText label(nullptr,
                      parse(node, std::string("<text width=\"10\" height=\"10\" ") + a.attributes + "/>"));
        EXPECT_EQ(label.alignment, a.alignment) << a.attributes;
        EXPECT_EQ(label.verticalAlignment, a.vertical) << a.attributes;
        EXPECT_EQ(label.getText(), nullptr);
        EXPECT_TRUE(label.hasClassTag("GuiText"));
    }

    // Set in code, the auto size waits for the next string id.
    GuiText manual(nullptr);
    manual.setSize(50, 50);
    manual.SetAutoHeight(true, 2);
    EXPECT_EQ(manual.getHeight(), 50.0f);
    manual.SetStringID("PLAIN");
    EXPECT_EQ(manual.getHeight(), manual.getTextHeight() + 2);
    EXPECT_EQ(manual.getWidth(), 50.0f);
}

// [SECTION] Typed names in the mark-up

// A profile name reaches a label as a placeholder value, before the mark-up
// is read. The name rule keeps brackets out, and even a value that got past
// it cannot make the cache open a file outside the data folder.
TEST_F(GuiTextTest, TypedValuesCannotReachFilesOutsideTheDataFolder) {
    writeImage("../x.png", 2, 2);
    ASSERT_TRUE(std::filesystem::exists(dir.file("x.png")));
    const std::string outside = dir.file("x.png");
    const std::string hostile[] = {"[image]../x.png[/image]", "[image]" + outside + "[/image]",
                                   "[image]images/../../x.png[/image]", "[image]/x[/image]"};
    for (const std::string &value : hostile) {
        EXPECT_FALSE(ProfileManager::IsValidPlayerName(value)) << value;

        GuiText label(nullptr);
        ASSERT_TRUE(label.SetStringID("GREETING", value, "", ""));
        EXPECT_STREQ(label.getText(), "Hello ") << value;
        ASSERT_EQ(label.inlineObjects.size(), 1u) << value;
        EXPECT_EQ(sprites(label)[0]->GetFrameCount(), 0) << value;
        // The file exists: a graphic would mean it was read.
        Draw::ImageData *record = Draw::FindData(value.substr(7, value.size() - 15).c_str());
        EXPECT_TRUE(!record || !record->graphic) << value;
    }

    // A name the rule accepts shows as it is; a picture inside the data
    // folder still loads through the same path.
    GuiText label(nullptr);
    ASSERT_TRUE(ProfileManager::IsValidPlayerName("Ann Lee"));
    ASSERT_TRUE(label.SetStringID("GREETING", std::string("Ann Lee"), "", ""));
    EXPECT_STREQ(label.getText(), "Hello Ann Lee");
    EXPECT_TRUE(label.inlineObjects.empty());
    ASSERT_TRUE(label.SetStringID("GREETING", std::string("[image]images/a.png[/image]"), "", ""));
    EXPECT_EQ(sprites(label)[0]->GetFrameCount(), 1);
}

} // namespace
