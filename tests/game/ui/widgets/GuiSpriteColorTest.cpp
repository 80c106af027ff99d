// GuiSpriteColor: masks shared from the cache, private painted graphics,
// colours from XML or code, the bright set, shading and clean-up.
#include "game/ui/widgets/GuiSpriteColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/rendering/KGraphicD3D9.h"
#include "game/framework/XMLData.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The first pixel the graphic was last painted with; 0 when never painted.
uint32_t firstPixel(KGraphic *graphic) {
    auto *d3d = dynamic_cast<KGraphicD3D9 *>(graphic);
    return d3d && d3d->pixelCopy ? d3d->pixelCopy[0] : 0u;
}

class GuiSpriteColorTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        // Fully the first colour.
        writeImage("images/mask.png", 3, 2, rgba(255, 0, 0, 255));
        writeImage("images/mask1.png", 3, 2, rgba(255, 0, 0, 255));
        writeImage("images/mask2.png", 3, 2, rgba(255, 0, 0, 255));
    }
    static GuiSpriteColor *Make(const std::string &text, bool bright = false) {
        XMLData node;
        return new GuiSpriteColor(nullptr, 0, bright, parse(node, text));
    }
};

TEST_F(GuiSpriteColorTest, FramesStayBlankUntilColoursAreGiven) {
    GuiSpriteColor *sprite = Make(R"(<spritecolor><file count="2">images/mask.png</file></spritecolor>)");
    ASSERT_EQ(sprite->GetFrameCount(), 2);
    EXPECT_FLOAT_EQ(sprite->getWidth(), 3.0f);
    EXPECT_EQ(sprite->GetNormals()[0], sprite->GetNormals()[1]);
    EXPECT_NE(sprite->GetFrameGraphic(0), Draw::FindImage("images/mask.png"));
    EXPECT_EQ(firstPixel(sprite->GetFrameGraphic(0)), 0u);
    EXPECT_EQ(references("images/mask.png"), 1);
    ASSERT_NE(Draw::FindData("images/mask.png")->rawImage, nullptr);

    sprite->SetColor(10, 20, 30, 0);
    EXPECT_EQ(firstPixel(sprite->GetFrameGraphic(1)), rgba(10, 20, 30, 255));
    sprite->SetColor(RGB(40, 50, 60), 0);
    EXPECT_EQ(firstPixel(sprite->GetFrameGraphic(1)), rgba(40, 50, 60, 255));

    GuiSpriteColor *coloured =
        Make(R"(<spritecolor rgb0="#ff8000"><file>images/mask.png</file></spritecolor>)");
    EXPECT_EQ(firstPixel(coloured->GetFrameGraphic(0)), rgba(255, 128, 0, 255));
    EXPECT_EQ(references("images/mask.png"), 2);
    delete coloured;
    delete sprite;
    EXPECT_EQ(references("images/mask.png"), 0);
}

TEST_F(GuiSpriteColorTest, PatternsAddOneSlotPerFileAndAMissingMaskAddsNothing) {
    GuiSpriteColor *sprite = Make("<spritecolor/>");
    sprite->AddFramesByPattern("images/mask", 1, 2, ".png", 0, true, 0);
    EXPECT_EQ(sprite->GetFrameCount(), 2);
    sprite->AddFrame("images/missing.png", 3, false, 0);
    EXPECT_EQ(sprite->GetFrameCount(), 2);
    EXPECT_EQ(sprite->GetNormals().size(), 2u);
    EXPECT_EQ(references("images/mask1.png"), 1);
    EXPECT_EQ(references("images/missing.png"), 0);
}

TEST_F(GuiSpriteColorTest, TheBrightSetIsPaintedLighterAndShownOnRequest) {
    GuiSpriteColor *plain = Make(R"(<spritecolor><file>images/mask.png</file></spritecolor>)");
    KGraphic *shown = plain->GetFrameGraphic(0);
    plain->ShowBright(true);
    EXPECT_FALSE(plain->IsBrightShown());
    EXPECT_EQ(plain->GetFrameGraphic(0), shown);

    GuiSpriteColor *sprite = Make(R"(<spritecolor><file>images/mask.png</file></spritecolor>)", true);
    ASSERT_EQ(sprite->GetBrights().size(), 1u);
    sprite->SetColors(RGB4(RGB(200, 100, 0), RGB(), RGB(), RGB()), 0);
    EXPECT_EQ(firstPixel(sprite->GetNormals()[0]), rgba(200, 100, 0, 255));
    EXPECT_EQ(firstPixel(sprite->GetBrights()[0]), rgba(237, 118, 0, 255));
    EXPECT_EQ(sprite->GetFrameGraphic(0), sprite->GetNormals()[0]);
    sprite->ShowBright(true);
    sprite->ShowBright(true);
    EXPECT_TRUE(sprite->IsBrightShown());
    EXPECT_EQ(sprite->GetFrameGraphic(0), sprite->GetBrights()[0]);
    sprite->AddFrame("images/mask1.png", 1, false, 0); // new slots follow the shown set
    EXPECT_EQ(sprite->GetFrameGraphic(1), sprite->GetBrights()[1]);
    sprite->ShowBright(false);
    EXPECT_EQ(sprite->GetFrameGraphic(1), sprite->GetNormals()[1]);
}

TEST_F(GuiSpriteColorTest, ShadingKeepsTheHue) {
    const struct {
        RGB in;
        int32_t percent;
        RGB out;
    } cases[] = {
        {RGB(100, 50, 0), 50, RGB(226, 113, 0)},
        {RGB(255, 128, 0), 50, RGB(127, 64, 0)},
        {RGB(0, 0, 0), 50, RGB(0, 0, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GuiSpriteColor::ShadeColor(c.in, c.percent, 0, 0), c.out) << c.in.r;
    EXPECT_EQ(GuiSpriteColor::ShadeColor(RGB(0, 0, 0), 50, 0, 10), RGB(137, 137, 137));
    EXPECT_EQ(GuiSpriteColor::ShadeColor(RGB(0, 0, 0), 50, -1, 0), RGB(0, 0, 0));

    GuiSpriteColor *sprite = Make(R"(<spritecolor><file>images/mask.png</file></spritecolor>)");
    sprite->SetColor(100, 50, 0, 50);
    EXPECT_EQ(firstPixel(sprite->GetFrameGraphic(0)), rgba(226, 113, 0, 255));
    for (int32_t percent : {0, -20}) {
        sprite->SetColor(100, 50, 0, percent);
        EXPECT_EQ(firstPixel(sprite->GetFrameGraphic(0)), rgba(100, 50, 0, 255)) << percent;
    }
}

} // namespace
