// The item card and the swatch row: the picture fitted and centred in its
// box, the texts and the sale price, colours without a price refresh, the
// done event, the swatch layout and both factory rows.
#include "game/ui/panels/GuiItemButton.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiItemSwatch.h"
#include "tests/game/ui/panels/InterfaceFixture.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<KUIElement *> g_done;
void RecordDone(EEvent *event) {
    if (auto *element = dynamic_cast<EEventElement *>(event)) g_done.push_back(element->GetElement());
}

// An asset of one colourable layer showing the picture, with a palette.
std::string AssetItemButton(const std::string &name, const std::string &picture, const std::string &palette = "") {
    return "<asset name=\"" + name + "\"><sprites><spritecolor name=\"base\"><file>" + picture +
           "</file></spritecolor></sprites>" + palette + "</asset>";
}

const char *const kCardTemplate = R"(<button name="CARD">)"
                                  R"(<item name="ITEM_ICON" offsetX="10" offsetY="20"/>)"
                                  R"(<text name="TXT_NAME" stringID="VALUE"/>)"
                                  R"(<text name="TXT_DESCRIPTION" stringID="VALUE"/>)"
                                  R"(<text name="TXT_COST" stringID="VALUE"/>)"
                                  R"(</button>)";

class GuiItemButtonTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        paneltest::PanelTest::SetUp();
        savedFactory = GuiButton::GetElementFactory();
        GuiButton::SetElementFactory(GuiFactory::Create);
        GuiItem::RegisterFactoryRow();
        GuiItemButton::RegisterFactoryRow();
        GuiItemSwatch::RegisterFactoryRow();
        Datum::ResetGlobals();
        writeImage("images/wide.png", 140, 70);
        writeImage("images/swatch.png", 20, 10);
        ASSERT_TRUE(testsupport::writeFile(
            dataFile("database.txt"),
            "category\tCAT_FURN\t1\tFurniture\t\t0\t0\t0\t0\t0\t0\t0\tcouch\tbldg_furniture\n"
            "couch\tCOUCH_A\t1\tBig couch\tSoft and wide\t-1250\n"));
        g_database = new Database();
        const std::string assets =
            "<assets>" +
            AssetItemButton("COUCH_A", "images/wide.png",
                  R"(<palette numColors="1"><color name="pick1" rgb0="#000001"/>)"
                  R"(<color name="pick0" rgb0="#ff8040" rgb1="#80ff8040" rgb2="ff8040" rgb3="#000010"/>)"
                  R"(</palette>)") +
            AssetItemButton("ITEM_SWATCH", "images/swatch.png") + "</assets>";
        ASSERT_TRUE(assetData.LoadFromMemory(assets.data(), assets.size(), false, "assets.dat"));
        g_database->LoadAssets(&assetData);
        g_done.clear();
    }
    void TearDown() override {
        PendingGarbage::Flush();
        KUIElement::resetToolkit();
        for (const char *tag : {"item", "item_button", "swatch"})
            GuiFactory::Register(tag, nullptr);
        GuiButton::SetElementFactory(savedFactory);
        delete g_database;
        g_database = nullptr;
        Datum::ResetGlobals();
        paneltest::PanelTest::TearDown();
    }
    GuiItemButton *makeCard(const std::string &text) {
        XMLData &node = nodes.emplace_back();
        return new GuiItemButton(KUIElement::s_root, parse(node, text));
    }
    static std::string textOf(GuiItemButton *card, const char *child) {
        auto *label = static_cast<GuiText *>(card->GetElement(child));
        return label && label->getText() ? label->getText() : "";
    }

    GuiButton::ElementFactory savedFactory = nullptr;
    XMLData assetData;
    std::list<XMLData> nodes;
};

TEST_F(GuiItemButtonTest, CardShowsTheRecordInItsPaletteColoursWithAFittedPicture) {
    GuiItemButton *card = makeCard(kCardTemplate);
    EXPECT_TRUE(card->hasClassTag("GuiItemButton"));
    EXPECT_EQ(card->key, -1);
    EXPECT_EQ(card->iconSize, 70);
    EXPECT_EQ(card->iconX, 10.0f);
    EXPECT_EQ(card->iconY, 20.0f);
    EXPECT_EQ(card->GetItemRecord(), Item());

    card->SetItem("COUCH_A");
    const RGB4 pick0(RGB(255, 128, 64), RGB(255, 128, 64), RGB(0, 0, 0), RGB(0, 0, 16));
    EXPECT_EQ(card->GetItemRecord(), Item("COUCH_A", pick0));
    auto *icon = static_cast<GuiItem *>(card->GetElement("ITEM_ICON"));
    ASSERT_TRUE(icon && icon->hasClassTag("GuiItem"));
    EXPECT_TRUE(icon->Matches("COUCH_A", pick0));
    EXPECT_EQ(icon->getWidth(), 140.0f);
    EXPECT_EQ(icon->scaleX, 0.5f);
    EXPECT_EQ(icon->getX(), 10.0f) << "flush with iconX";
    EXPECT_EQ(icon->getY(), 37.5f) << "17.5 below iconY";
    EXPECT_EQ(textOf(card, "TXT_NAME"), "Big couch");
    EXPECT_EQ(textOf(card, "TXT_DESCRIPTION"), "Soft and wide");
    EXPECT_EQ(textOf(card, "TXT_COST"), "1,250");

    const RGB4 red(RGB(255, 0, 0), RGB(), RGB(), RGB());
    card->SetItem("COUCH_A", red);
    EXPECT_EQ(card->GetItemRecord(), Item("COUCH_A", red));
    Item adjusted("COUCH_A", red);
    adjusted.adjustedCost = -7;
    card->SetItemTexts(adjusted);
    EXPECT_EQ(card->GetItemRecord(), adjusted);
    EXPECT_EQ(textOf(card, "TXT_COST"), "1,250") << "the adjusted cost is kept, not shown";

    card->SetItem("NO_SUCH_ITEM");
    EXPECT_EQ(card->GetItemRecord(), Item("NO_SUCH_ITEM", RGB4())) << "no palette: black";
    EXPECT_EQ(textOf(card, "TXT_NAME"), "Big couch") << "an unknown record leaves the texts";
}

TEST_F(GuiItemButtonTest, CardWithoutAPictureShowsTextsOnly) {
    GuiItemButton *card = makeCard(R"(<button offsetX="5" offsetY="6">)"
                                   R"(<text name="TXT_NAME" stringID="VALUE"/></button>)");
    EXPECT_EQ(card->iconX, 0.0f);
    EXPECT_EQ(card->iconY, 0.0f);
    const int32_t childrenBefore = card->children.count;
    card->SetItem("COUCH_A");
    EXPECT_EQ(card->children.count, childrenBefore);
    EXPECT_EQ(textOf(card, "TXT_NAME"), "Big couch");
    card->SetIcon("COUCH_A", RGB4());
    card->SetColors(RGB4());
    EXPECT_EQ(card->GetItemRecord().colors, RGB4());
}

TEST_F(GuiItemButtonTest, ColoursKeepThePriceTextsRefreshIt) {
    GuiItemButton *card = makeCard(kCardTemplate);
    card->SetItem("COUCH_A");
    startSale("bldg_furniture", 50.0f);
    const RGB4 blue(RGB(0, 0, 255), RGB(), RGB(), RGB());
    card->SetColors(blue);
    EXPECT_EQ(card->GetItemRecord().colors, blue);
    EXPECT_EQ(static_cast<GuiItem *>(card->GetElement("ITEM_ICON"))->GetColors(), blue);
    EXPECT_EQ(textOf(card, "TXT_COST"), "1,250");
    card->SetItemTexts(card->GetItemRecord());
    EXPECT_EQ(textOf(card, "TXT_COST"), "625");
}

// While a sale lowers the price, a card with a list-price line shows the
// price it was beside the sale price; without a sale, or once the sale is
// over, the line is hidden.
TEST_F(GuiItemButtonTest, ASalePriceShowsWhatThePriceWas) {
    GuiItemButton *card = makeCard(R"(<button><text name="TXT_COST" stringID="VALUE"/>)"
                                   R"(<text name="TXT_WAS" stringID="VALUE"/></button>)");
    KUIElement *was = card->GetElement("TXT_WAS");
    ASSERT_NE(was, nullptr);
    EXPECT_FALSE(was->visible) << "hidden before the card shows a record";
    card->SetItem("COUCH_A");
    EXPECT_EQ(textOf(card, "TXT_COST"), "1,250");
    EXPECT_FALSE(was->visible);

    startSale("bldg_furniture", 25.0f);
    card->SetItem("COUCH_A");
    EXPECT_EQ(textOf(card, "TXT_COST"), "938");
    EXPECT_TRUE(was->visible);
    EXPECT_EQ(textOf(card, "TXT_WAS"), "1,250");

    startSale("bldg_electronics", 25.0f);
    card->SetItem("COUCH_A");
    EXPECT_EQ(textOf(card, "TXT_COST"), "1,250") << "a sale in another shop";
    EXPECT_FALSE(was->visible);
}

TEST_F(GuiItemButtonTest, FinishedMoveRaisesAnimationDoneWithTheCard) {
    EventHandler::appendStaticCallback("EVENT_ANIMATION_DONE", RecordDone);
    GuiItemButton *card = makeCard(kCardTemplate);
    card->animatePositionTo(100.0f, 0.0f, 0.0, 50.0, 0);
    step(20.0);
    EXPECT_TRUE(g_done.empty());
    step(40.0);
    EXPECT_EQ(g_done, std::vector<KUIElement *>{card});
}

TEST_F(GuiItemButtonTest, SwatchesStandSideBySide) {
    struct Case {
        const char *node;
        float rowX, rowWidth;
        std::vector<float> xs;
    } cases[] = {
        {R"(<swatch offsetX="3" offsetY="4" width="90" height="10" spacing="4"/>)", 3, 90, {0, 24, 48, 72}},
        {R"(<swatch/>)", 0, 0, {0, 20, 40, 60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node);
        XMLData &node = nodes.emplace_back();
        KUIElement *built = GuiFactory::Create(parse(node, c.node), KUIElement::s_root, nullptr);
        ASSERT_TRUE(built && built->hasClassTag("GuiItemSwatch"));
        auto *row = static_cast<GuiItemSwatch *>(built);
        EXPECT_EQ(row->getX(), c.rowX);
        EXPECT_EQ(row->getWidth(), c.rowWidth);
        ASSERT_EQ(row->swatches.size(), 4u);
        std::vector<float> xs;
        for (GuiItem *swatch : row->swatches) {
            EXPECT_EQ(swatch->getParent(), row);
            EXPECT_EQ(swatch->GetItemID(), "ITEM_SWATCH");
            xs.push_back(swatch->getX());
        }
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(GuiItemButtonTest, FactoryBuildsCards) {
    XMLData &node = nodes.emplace_back();
    std::string text = kCardTemplate;
    text.replace(1, 6, "item_button");
    text.replace(text.size() - 7, 6, "item_button");
    KUIElement *built = GuiFactory::Create(parse(node, text), KUIElement::s_root, nullptr);
    ASSERT_TRUE(built && built->hasClassTag("GuiItemButton"));
    EXPECT_EQ(static_cast<GuiItemButton *>(built)->iconY, 20.0f);
}

} // namespace
