// GuiTextExtendedMultiline: the height follows a new string id, not new
// values alone; DejaVu Sans stands in as the data folder's title font.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/text/KTextFace.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiTextExtendedMultiline.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

class GrowingTextTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        std::error_code failed;
        std::filesystem::create_directories(dataFile(""), failed);
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        const std::string text = R"(<strings>)"
                                 R"(<string name="LONG">one two three four five six seven {0}</string>)"
                                 R"(<string name="SHORT">one</string>)"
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
    static float expectedHeight(GuiTextExtendedMultiline &label) {
        KTextFace *face = label.getFont();
        return float(face->getMultilineHeight(label.getText(), 0, int32_t(label.getWidth()), 0, 4, 0.0f, -1.0f) +
                     face->getLineHeight());
    }

    XMLData strings;
};

TEST_F(GrowingTextTest, HeightIsWrappedTextPlusOneLine) {
    GuiTextExtendedMultiline label(KUIElement::s_root);
    label.setSize(70, 5);
    ASSERT_TRUE(label.SetStringID("SHORT"));
    ASSERT_NE(label.getFont(), nullptr);
    const int32_t line = label.getFont()->getLineHeight();
    EXPECT_EQ(label.getWidth(), 70);
    EXPECT_EQ(label.getHeight(), expectedHeight(label));
    EXPECT_EQ(label.getHeight(), float(2 * line)); // one line of text + one more

    ASSERT_TRUE(label.SetStringID("LONG", {"eight"}));
    EXPECT_EQ(label.getWidth(), 70);
    EXPECT_EQ(label.getHeight(), expectedHeight(label));
    EXPECT_GE(label.getHeight(), float(4 * line)); // wraps to three lines at least

    // New values alone keep the height.
    const float before = label.getHeight();
    label.SetStringValues({"x"});
    EXPECT_EQ(label.getHeight(), before);
    label.SetStringID("SHORT");
    EXPECT_EQ(label.getHeight(), float(2 * line));
}

TEST_F(GrowingTextTest, FactoryRowBuildsItLikeText) {
    GuiTextExtendedMultiline::RegisterFactoryRow();
    XMLData node;
    parse(node, "<text_dynamic_height name=\"t\" offsetX=\"3\" width=\"90\" height=\"10\"/>");
    KUIElement *built = GuiFactory::Create(&node, KUIElement::s_root, nullptr);
    ASSERT_NE(dynamic_cast<GuiTextExtendedMultiline *>(built), nullptr);
    EXPECT_STREQ(built->getName(), "t");
    GuiFactory::Register("text_dynamic_height", nullptr);
}

} // namespace
