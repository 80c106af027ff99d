// GuiItem: layers from the asset entry (with the suffix), replaced layers to
// the deferred deletion, colours on the base layers only, alignment, the
// "item" node, matching, playing, the done event and the layer-only hit.
#include "game/ui/widgets/GuiItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/rendering/KGraphicD3D9.h"
#include "game/framework/EEvents.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "tests/game/ui/panels/ItemFixture.h"

namespace {

using itemtest::Asset;
using itemtest::Layer;

std::vector<KUIElement *> g_doneElements;
void RecordDoneItem(EEvent *event) {
    if (auto *element = dynamic_cast<EEventElement *>(event)) g_doneElements.push_back(element->element);
}

// The first pixel the graphic was last painted with; 0 when never painted.
uint32_t FirstPixel(KGraphic *graphic) {
    auto *d3d = dynamic_cast<KGraphicD3D9 *>(graphic);
    return d3d && d3d->pixelCopy ? d3d->pixelCopy[0] : 0u;
}

const RGB4 kColours(RGB(10, 20, 30), RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));

class GuiItemTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        LoadAssets(Asset("CHAIR", Layer("spritecolor", "base", 10, 4) + Layer("sprite", "detail", 2, 12)) +
                   Asset("CHAIR_b", Layer("spritecolor", "base") + Layer("sprite", "detail") +
                                        Layer("spritecolor", "base2") + Layer("sprite", "detail2")) +
                   Asset("BARE", "") +
                   Asset("ANIMATED",
                         "<sprite name=\"detail\" cyclesPerFrame=\"1\"><file>images/eyes1.png</file>"
                         "<file>images/eyes2.png</file><file>images/eyes3.png</file></sprite>"));
    }
    GuiItem *Make(const std::string &text) {
        XMLData node;
        return new GuiItem(KUIElement::s_root, parse(node, text));
    }
};

TEST_F(GuiItemTest, LayersComeFromTheAssetAndOldOnesGoToTheDeferredDeletion) {
    auto *item = new GuiItem(KUIElement::s_root, nullptr);
    EXPECT_TRUE(item->hasClassTag("GuiItem"));
    item->SetItemSprite("CHAIR");
    ASSERT_NE(item->GetBase(), nullptr);
    ASSERT_NE(item->GetDetail(), nullptr);
    EXPECT_EQ(item->GetBase2(), nullptr);
    EXPECT_EQ(item->GetDetail2(), nullptr);
    EXPECT_EQ(item->children.count, 2);
    EXPECT_FLOAT_EQ(item->getWidth(), 18.0f) << "fitted to the layers";
    EXPECT_FLOAT_EQ(item->getHeight(), 20.0f);

    GuiSpriteColor *oldBase = item->GetBase();
    item->SetItemSprite("CHAIR_b");
    EXPECT_NE(item->GetBase2(), nullptr);
    EXPECT_NE(item->GetDetail2(), nullptr);
    EXPECT_EQ(item->children.count, 4);
    ASSERT_EQ(PendingGarbage::Marked().count(oldBase), 1u);
    EXPECT_FALSE(oldBase->visible);
    EXPECT_EQ(PendingGarbage::Marked().size(), 2u);

    // An unknown id, or an asset without sprites, leaves no layers.
    for (const char *id : {"MISSING", "BARE"}) {
        item->SetItemSprite(id);
        EXPECT_EQ(item->children.count, 0) << id;
        EXPECT_EQ(item->GetItemID(), id);
    }
    item->ClearSprites();
    PendingGarbage::Flush();
    delete item;
    EXPECT_EQ(references("images/part.png"), 0);
}

TEST_F(GuiItemTest, ColoursGoToTheBaseLayersOnlyAndMustFollowANewItem) {
    auto *item = new GuiItem(KUIElement::s_root, nullptr);
    item->SetItemSprite("CHAIR_b");
    item->SetColors(kColours);
    EXPECT_EQ(item->GetColors(), kColours);
    EXPECT_EQ(FirstPixel(item->GetBase()->GetFrameGraphic(0)), itemtest::Rgba(10, 20, 30, 255));
    EXPECT_EQ(FirstPixel(item->GetBase2()->GetFrameGraphic(0)), itemtest::Rgba(10, 20, 30, 255));
    EXPECT_EQ(item->GetDetail()->GetFrameGraphic(0), Draw::FindImage("images/part.png"))
        << "the detail shows its file unchanged";

    item->SetItemSprite("CHAIR");
    EXPECT_EQ(FirstPixel(item->GetBase()->GetFrameGraphic(0)), 0u) << "not painted until SetColors";
    item->SetColors(kColours);
    EXPECT_EQ(FirstPixel(item->GetBase()->GetFrameGraphic(0)), itemtest::Rgba(10, 20, 30, 255));
}

TEST_F(GuiItemTest, AlignSpritesMovesTheCommonCornerToTheOriginAndScales) {
    auto *item = new GuiItem(KUIElement::s_root, nullptr);
    item->SetItemSprite("CHAIR");
    item->AlignSprites(40);
    EXPECT_FLOAT_EQ(item->GetBase()->getX(), 8.0f);
    EXPECT_FLOAT_EQ(item->GetBase()->getY(), 0.0f);
    EXPECT_FLOAT_EQ(item->GetDetail()->getX(), 0.0f);
    EXPECT_FLOAT_EQ(item->GetDetail()->getY(), 8.0f);
    EXPECT_FLOAT_EQ(item->getWidth(), 16.0f);
    EXPECT_FLOAT_EQ(item->getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(item->scaleX, 2.5f);
    EXPECT_FLOAT_EQ(item->scaleY, 2.5f);
}

TEST_F(GuiItemTest, TheItemNodeSetsSuffixPlaceScaleAndColours) {
    GuiItem *item = Make(R"(<item name="pic" offsetX="5" offsetY="-3" rotation="90" suffix="_b" itemID="CHAIR"
                               rgb0="#80ff8040" rgb1="#ff8040" rgb2="ff8040"/>)");
    EXPECT_STREQ(item->getName(), "pic");
    EXPECT_FLOAT_EQ(item->getX(), 5.0f);
    EXPECT_FLOAT_EQ(item->getY(), -3.0f);
    EXPECT_FLOAT_EQ(item->rotation, 90.0f);
    EXPECT_EQ(item->GetItemID(), "CHAIR");
    EXPECT_NE(item->GetDetail2(), nullptr) << "the suffixed asset CHAIR_b is shown";
    EXPECT_TRUE(item->Matches("CHAIR", item->GetColors()));
    EXPECT_FALSE(item->Matches("CHAIR_b", item->GetColors()));
    EXPECT_EQ(item->GetColors().rgb[0], RGB(255, 128, 64));
    EXPECT_EQ(item->GetColors().rgb[1], RGB(255, 128, 64));
    EXPECT_EQ(item->GetColors().rgb[2], RGB()) << "no '#': black";
    EXPECT_EQ(item->GetColors().rgb[3], RGB()) << "absent: black";

    GuiItem *both = Make(R"(<item scaleX="2" scaleToMax="50"/>)");
    EXPECT_FLOAT_EQ(both->scaleX, 2.0f);
    EXPECT_FLOAT_EQ(both->scaleY, 1.0f);
    EXPECT_FLOAT_EQ(both->getX(), 0.0f);

    // Without layers the picture is 1 x 1, so the scale is the size itself.
    GuiItem *fitted = Make(R"(<item scaleToMax="50.9" itemID="CHAIR"/>)");
    EXPECT_FLOAT_EQ(fitted->scaleX, 50.0f);
    EXPECT_EQ(fitted->GetColors(), RGB4());
}

TEST_F(GuiItemTest, MatchesComparesTheExactIdAndEveryComponent) {
    auto *item = new GuiItem(KUIElement::s_root, nullptr);
    item->SetItemSprite("CHAIR");
    item->SetColors(kColours);
    RGB4 oneOff = kColours;
    oneOff.rgb[3].b = 10;
    struct Case {
        const char *id;
        RGB4 colours;
        bool matches;
    } cases[] = {{"CHAIR", kColours, true}, {"chair", kColours, false}, {"CHAIR", oneOff, false}};
    for (const Case &c : cases)
        EXPECT_EQ(item->Matches(c.id, c.colours), c.matches) << c.id;
}

TEST_F(GuiItemTest, PlayStartsTheLayersAndStopRewindsThem) {
    auto *item = new GuiItem(KUIElement::s_root, nullptr);
    item->SetItemSprite("ANIMATED");
    GuiSprite *detail = item->GetDetail();
    ASSERT_NE(detail, nullptr);
    item->Play();
    EXPECT_TRUE(detail->IsPlaying());
    detail->update();
    detail->update();
    EXPECT_GT(detail->GetFrame(), 0);
    item->Stop();
    EXPECT_EQ(detail->GetFrame(), 0);
    EXPECT_TRUE(detail->IsPlaying()) << "the direction stays";
}

TEST_F(GuiItemTest, TheElementsOwnAnimationEndRaisesTheDoneEvent) {
    g_doneElements.clear();
    EventHandler::appendStaticCallback("EVENT_ANIMATION_DONE", RecordDoneItem);
    auto *item = new GuiItem(KUIElement::s_root, nullptr);
    item->onDoneAnimating();
    EXPECT_EQ(g_doneElements, std::vector<KUIElement *>{item});
}

TEST_F(GuiItemTest, OnlyALayerIsHit) {
    auto *item = new GuiItem(KUIElement::s_root, nullptr);
    item->setPosition(100.0f, 50.0f);
    EXPECT_FALSE(item->onHit(0.0f, 0.0f)) << "no layers";
    item->SetItemSprite("CHAIR");
    item->SetColors(kColours);
    item->setScale(2.0f);
    KUIElement::updateAll(); // the frame's pass brings the world matrices up to date
    EXPECT_TRUE(item->onHit(12.0f, 6.0f)) << "on base";
    EXPECT_TRUE(item->onHit(3.0f, 19.0f)) << "on detail";
    EXPECT_FALSE(item->onHit(1.0f, 1.0f)) << "inside the rectangle, on no layer";
    EXPECT_FALSE(item->onHit(17.0f, 19.0f)) << "inside the rectangle, on no layer";
}

TEST_F(GuiItemTest, TheFactoryBuildsTheItemTag) {
    GuiItem::RegisterFactoryRow();
    XMLData node;
    KUIElement *element =
        GuiFactory::Create(parse(node, R"(<item itemID="CHAIR"/>)"), KUIElement::s_root, nullptr);
    GuiFactory::Register("item", nullptr);
    auto *item = dynamic_cast<GuiItem *>(element);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->GetBase(), nullptr);
}

} // namespace
