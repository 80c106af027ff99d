// GuiTicker: symbols from templates, the scroll steps (target, speed,
// recycling, the row that never moves) and sizing to the children.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/Orvanta2.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTicker.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

// Templates "S400" and "S700": symbols of that width with a label, and a
// part whose tag builds nothing.
const std::string kTemplates = R"(<symbol name="S400" width="400" height="30">)"
                               R"(<text name="TXT_NAME" offsetX="5" width="100" height="20"/>)"
                               R"(<nothing name="GONE"/></symbol>)"
                               R"(<symbol name="S700" width="700" height="30"/>)"
                               R"(<symbol width="50"/><symbol name="" width="60"/>)";

class GuiTickerTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        GuiWidgetTest::SetUp();
        GuiGenericFactory::RegisterWithFactory();
        savedWidescreen = g_widescreen;
        g_widescreen = false;
        // One update is one second.
        setFrameTime(1000.0);
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        g_widescreen = savedWidescreen;
        GuiWidgetTest::TearDown();
    }

    GuiTicker *makeTicker(const std::string &attributes = "") {
        parse(definition, "<ticker" + attributes + ">" + kTemplates + "</ticker>");
        return new GuiTicker(KUIElement::s_root, &definition);
    }
    static std::vector<GuiTickerSymbol *> fill(GuiTicker *ticker, const std::string &name, int count) {
        std::vector<GuiTickerSymbol *> symbols;
        for (int i = 0; i < count; ++i)
            symbols.push_back(ticker->CreateTickerSymbol(name));
        return symbols;
    }
    static std::vector<KUIElement *> row(GuiTicker *ticker) {
        std::vector<KUIElement *> order;
        for (KUIElement *child = ticker->children.head; child; child = KList<KUIElement>::nextOf(child))
            order.push_back(child);
        return order;
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            KUIElement::updateAll();
    }

    XMLData definition;
    bool savedWidescreen = false;
};

TEST_F(GuiTickerTest, FiveSymbolsScrollEightHundredPixelsAndComeRound) {
    GuiTicker *ticker = makeTicker(" offsetY=\"870\" name=\"TICKER_STOCKS\"");
    EXPECT_EQ(ticker->getWidth(), 1200.0f);
    EXPECT_EQ(ticker->getHeight(), 30.0f);
    EXPECT_EQ(ticker->getY(), 870.0f);
    EXPECT_STREQ(ticker->getName(), "TICKER_STOCKS");
    std::vector<GuiTickerSymbol *> symbols = fill(ticker, "S400", 5);
    ticker->onDoneAnimating();

    // 800 px at 10 ms a pixel: 100 px a second.
    frames(1);
    EXPECT_EQ(ticker->getX(), -100.0f);
    frames(6);
    EXPECT_EQ(ticker->getX(), -700.0f);
    frames(1);
    // The first two moved to the end and the ticker jumped back to 0.
    EXPECT_EQ(ticker->getX(), 0.0f);
    EXPECT_EQ(row(ticker),
              (std::vector<KUIElement *>{symbols[2], symbols[3], symbols[4], symbols[0], symbols[1]}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(row(ticker)[i]->getX(), 400.0f * i);
    EXPECT_EQ(ticker->getY(), 870.0f);

    frames(8);
    EXPECT_EQ(ticker->getX(), 0.0f);
    EXPECT_EQ(row(ticker),
              (std::vector<KUIElement *>{symbols[4], symbols[0], symbols[1], symbols[2], symbols[3]}));
}

TEST_F(GuiTickerTest, ARowThatNeverReachesTheRightEdgeDoesNotMove) {
    GuiTicker *ticker = makeTicker(" autostart=\"TRUE\"");
    std::vector<GuiTickerSymbol *> symbols = fill(ticker, "S700", 2);
    ticker->onDoneAnimating();
    EXPECT_FALSE(ticker->isAnimating());
    frames(3);
    EXPECT_EQ(ticker->getX(), 0.0f);
    EXPECT_EQ(symbols[1]->getX(), 700.0f);
}

// Seen through a window narrower than the screen, the symbols beyond the
// window's end scroll in, though they start short of the screen's edge.
TEST_F(GuiTickerTest, ARowSeenThroughANarrowWindowScrollsPastItsEnd) {
    GuiTicker *ticker = makeTicker();
    ticker->windowWidth = 700.0f;
    std::vector<GuiTickerSymbol *> symbols = fill(ticker, "S400", 3);
    ticker->onDoneAnimating();
    EXPECT_TRUE(ticker->isAnimating());
    frames(3);
    EXPECT_EQ(ticker->getX(), -300.0f);
    // The first went out on the left and came round to the end.
    frames(1);
    EXPECT_EQ(ticker->getX(), 0.0f);
    EXPECT_EQ(row(ticker), (std::vector<KUIElement *>{symbols[1], symbols[2], symbols[0]}));
}

TEST_F(GuiTickerTest, MsPerPixelSetsTheSpeed) {
    GuiTicker *ticker = makeTicker(" msPerPixel=\"5\"");
    EXPECT_EQ(ticker->msPerPixel, 5);
    fill(ticker, "S400", 5);
    ticker->onDoneAnimating();
    frames(1);
    EXPECT_EQ(ticker->getX(), -200.0f);
    frames(3);
    EXPECT_EQ(ticker->getX(), 0.0f);
}

TEST_F(GuiTickerTest, WidescreenMakesTheStripWiderAndTheTargetFollows) {
    g_widescreen = true;
    GuiTicker *ticker = makeTicker();
    EXPECT_EQ(ticker->getWidth(), 1600.0f);
    // Symbols at 1600 and 2000 start at or beyond the edge.
    fill(ticker, "S400", 6);
    ticker->onDoneAnimating();
    frames(8);
    EXPECT_EQ(ticker->getX(), 0.0f);
    frames(1);
    EXPECT_EQ(ticker->getX(), -100.0f);
}

TEST_F(GuiTickerTest, SymbolsComeFromNamedTemplatesOnly) {
    GuiTicker *ticker = makeTicker();
    EXPECT_EQ(ticker->symbolTemplates.size(), 2u);
    EXPECT_EQ(ticker->CreateTickerSymbol("S999"), nullptr);
    EXPECT_EQ(ticker->CreateTickerSymbol(""), nullptr);
    EXPECT_EQ(ticker->children.count, 0);
    // Without symbols a step does nothing.
    ticker->onDoneAnimating();
    EXPECT_FALSE(ticker->isAnimating());

    GuiTickerSymbol *symbol = ticker->CreateTickerSymbol("S400");
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->hasClassTag("GuiTickerSymbol"));
    EXPECT_STREQ(symbol->getName(), "S400");
    EXPECT_EQ(symbol->getWidth(), 400.0f);
    KUIElement *name = symbol->GetElement("TXT_NAME");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->hasClassTag("GuiText"));
    EXPECT_EQ(name->getX(), 5.0f);
    // The part that built nothing is skipped.
    EXPECT_EQ(symbol->GetElement("GONE"), nullptr);
    EXPECT_EQ(symbol->children.count, 1);
}

TEST_F(GuiTickerTest, TheFactoryBuildsTheTickerRow) {
    GuiTicker::RegisterFactoryRow();
    parse(definition, "<ticker offsetY=\"12\">" + kTemplates + "</ticker>");
    KUIElement *built = GuiFactory::Create(&definition, KUIElement::s_root, nullptr);
    GuiFactory::Register("ticker", nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->hasClassTag("GuiTicker"));
    EXPECT_EQ(built->getY(), 12.0f);
}

TEST_F(GuiTickerTest, SizeToChildrenExtentTakesTheFarthestEdges) {
    KUIElement parent(KUIElement::s_root);
    parent.setSize(500.0f, 500.0f);
    SetSizeToChildrenExtent(&parent);
    EXPECT_EQ(parent.getWidth(), 0.0f);
    EXPECT_EQ(parent.getHeight(), 0.0f);

    auto *a = new KUIElement(&parent);
    a->setPosition(10.0f, 5.0f);
    a->setSize(100.0f, 20.0f);
    auto *b = new KUIElement(&parent);
    b->setPosition(0.5f, -50.0f);
    b->setSize(10.7f, 40.0f);
    auto *c = new KUIElement(&parent);
    c->setPosition(50.0f, 0.0f);
    c->setSize(30.0f, 40.9f);
    SetSizeToChildrenExtent(&parent);
    EXPECT_EQ(parent.getWidth(), 110.0f);
    EXPECT_EQ(parent.getHeight(), 40.0f);
    SetSizeToChildrenExtent(nullptr);
}

} // namespace
