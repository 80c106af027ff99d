// GuiPalette: the template, the pointer clamped into the picture, the pixel
// read, the marker and one event per pick.
#include "game/ui/widgets/GuiPalette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

std::vector<RGB> g_picked;
void RecordPalette(EEvent *event) {
    g_picked.push_back(static_cast<EEventRGB *>(event)->GetColor());
}

// The colour picture: each pixel's red is its x, green its y.
uint32_t At(int32_t x, int32_t y) {
    return uint32_t(x) | (uint32_t(y) << 8) | 0xff000000u;
}

const char *const kTemplate =
    R"(<palette name="pal" offsetX="30" offsetY="40">)"
    R"(<spritecolor name="frameColor"><file>images/fill.png</file></spritecolor>)"
    R"(<sprite name="colors"><file makecopy="true">images/colors.png</file></sprite>)"
    R"(<sprite name="colorChoiceFrame"><file>images/marker.png</file></sprite>)"
    R"(</palette>)";

class GuiPaletteTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        EventHandler::reset();
        g_picked.clear();
        EventHandler::appendStaticCallback("EVENT_PALETTE_PICK", RecordPalette);
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 200; ++x)
                pixels.push_back(At(x, y));
        pixels[0] = 0xff302010u; // bytes 0x10 0x20 0x30 0xff
        ASSERT_TRUE(guitest::WritePng(dataFile("images/colors.png"), 200, 100, pixels));
        writeImage("images/marker.png", 12, 12);
        writeImage("images/fill.png", 8, 12, 0xff0000ffu);
    }
    void TearDown() override {
        EventHandler::reset();
        guitest::GuiWidgetTest::TearDown();
    }
    GuiPalette *Make(const char *text = kTemplate) {
        XMLData node;
        return new GuiPalette(nullptr, parse(node, text));
    }
};

TEST_F(GuiPaletteTest, TheTemplateGivesSizeAndHiddenMarkers) {
    GuiPalette *palette = Make();
    EXPECT_STREQ(palette->getName(), "pal");
    EXPECT_FLOAT_EQ(palette->getX(), 30.0f);
    EXPECT_FLOAT_EQ(palette->getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(palette->getHeight(), 100.0f);
    ASSERT_TRUE(palette->GetChoiceFrame() && palette->GetFrameColor());
    EXPECT_FALSE(palette->GetChoiceFrame()->visible);
    EXPECT_FALSE(palette->GetFrameColor()->visible);
    EXPECT_EQ(palette->GetPickedColor(), RGB(0, 0, 0));
}

TEST_F(GuiPaletteTest, PickingReadsThePixelMovesAndTintsTheMarker) {
    GuiPalette *palette = Make();
    palette->PickColor(0, 0);
    EXPECT_EQ(palette->GetPickedColor(), RGB(16, 32, 48));
    palette->PickColor(50, 40);
    palette->PickColor(50, 40);
    EXPECT_EQ(g_picked, (std::vector<RGB>{RGB(16, 32, 48), RGB(50, 40, 0), RGB(50, 40, 0)}));
    EXPECT_TRUE(palette->GetChoiceFrame()->visible);
    EXPECT_FLOAT_EQ(palette->GetChoiceFrame()->getX(), 50.0f);
    EXPECT_FLOAT_EQ(palette->GetChoiceFrame()->getY(), 28.0f);
    EXPECT_FLOAT_EQ(palette->GetFrameColor()->getX(), 50.0f);
    EXPECT_FLOAT_EQ(palette->GetFrameColor()->getY(), 28.0f);
    EXPECT_TRUE(palette->GetFrameColor()->visible);
}

TEST_F(GuiPaletteTest, ThePointerIsClampedIntoThePicture) {
    GuiPalette *palette = Make();
    KUIElement::updateAll();
    const struct {
        int32_t mouseX, mouseY;
        RGB picked;
    } cases[] = {
        {30 + 5, 40 + 6, RGB(5, 6, 0)},     {30 - 10, 40 + 7, RGB(0, 7, 0)},
        {30 + 200, 40 + 3, RGB(199, 3, 0)}, {30 + 260, 40 + 100, RGB(199, 99, 0)},
        {30 + 1, 40 + 150, RGB(1, 99, 0)},
    };
    for (const auto &c : cases) {
        setMouse(c.mouseX, c.mouseY);
        palette->onCurrentlyDown();
        EXPECT_EQ(palette->GetPickedColor(), c.picked) << c.mouseX << "," << c.mouseY;
    }
    EXPECT_EQ(g_picked.size(), 5u);
}

TEST_F(GuiPaletteTest, APaletteWithoutPixelsOrPartsIgnoresPresses) {
    const char *const texts[] = {
        R"(<palette><sprite name="colors"><file>images/colors.png</file></sprite>)"
        R"(<sprite name="colorChoiceFrame"><file>images/marker.png</file></sprite>)"
        R"(<spritecolor name="frameColor"><file>images/fill.png</file></spritecolor></palette>)",
        R"(<palette><sprite name="colors"><file makecopy="true">images/colors.png</file></sprite></palette>)",
        "<palette/>",
    };
    for (const char *text : texts) {
        GuiPalette *palette = Make(text);
        palette->PickColor(1, 1);
        palette->onCurrentlyDown();
        EXPECT_TRUE(g_picked.empty()) << text;
        delete palette;
    }
}

} // namespace

namespace {

TEST_F(GuiPaletteTest, TheFactoryRowBuildsPalettes) {
    GuiPalette::RegisterFactoryRow();
    XMLData node;
    KUIElement *element = GuiFactory::Create(parse(node, kTemplate), nullptr, nullptr);
    GuiFactory::Register("palette", nullptr);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->hasClassTag("GuiPalette"));
    EXPECT_STREQ(element->getName(), "pal");
}

} // namespace
