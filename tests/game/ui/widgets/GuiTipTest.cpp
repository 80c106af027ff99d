// GuiTip: the frame layout, growing upwards, following the pointer and the
// shown-tip slot.
#include "game/ui/widgets/GuiTip.h"

#include <gtest/gtest.h>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTipContent.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"
#include "tests/game/ui/widgets/TipFixture.h"

namespace {

class GuiTipTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        EventHandler::reset();
    }
    void TearDown() override {
        guitest::GuiWidgetTest::TearDown();
        EventHandler::reset();
    }
    static void Raise(const char *name, GuiTip *tip, const std::string &record = "") {
        EventHandler::TriggerEvents(new EEventTip(name, tip, NotificationText("TIP_A", record)));
    }
    GuiTip *fromNode(const std::string &text) {
        parse(holder, text);
        return new GuiTip(nullptr, &holder);
    }
    XMLData holder;
};

TEST_F(GuiTipTest, FrameIsLaidOutForTheSize) {
    auto *tip = new GuiTip(nullptr);
    EXPECT_TRUE(tip->hasClassTag("GuiTip"));
    EXPECT_FALSE(tip->visible);
    tip->setSize(200.0f, 100.0f);
    EXPECT_EQ(tip->getWidth(), 200.0f);
    EXPECT_EQ(tip->getHeight(), 100.0f);
    GuiSprite *background = tip->GetBackground();
    EXPECT_EQ(background->getX(), 18.0f);
    EXPECT_EQ(background->getY(), 16.0f);
    EXPECT_EQ(background->getWidth(), 162.0f);
    EXPECT_EQ(background->getHeight(), 67.0f);
    EXPECT_EQ(tip->GetCorners()[0]->getX(), 0.0f);
    EXPECT_EQ(tip->GetCorners()[2]->getX(), 180.0f);
    EXPECT_EQ(tip->GetCorners()[2]->getY(), 83.0f);
    EXPECT_EQ(tip->GetSides()[1]->getX(), 180.0f);
    EXPECT_EQ(tip->GetSides()[1]->getHeight(), 67.0f);
    EXPECT_EQ(tip->GetSides()[2]->getY(), 83.0f);
    EXPECT_EQ(tip->GetSides()[2]->getWidth(), 162.0f);
    // Drawing order inside the frame, bottom to top.
    const KUIElement *expected[] = {tip->GetCorners()[0], tip->GetSides()[0],   tip->GetCorners()[1],
                                    tip->GetSides()[3],   tip->GetBackground(), tip->GetSides()[1],
                                    tip->GetCorners()[3], tip->GetSides()[2],   tip->GetCorners()[2]};
    const KUIElement *child = tip->GetFrame()->children.head;
    for (const KUIElement *piece : expected) {
        ASSERT_EQ(child, piece);
        child = static_cast<const KUIElement *>(child->next);
    }
}

TEST_F(GuiTipTest, BottomAlignedTooltipGrowsUpwards) {
    GuiTip *tip =
        fromNode(R"(<tooltip name="tip" fixed="true" offsetX="40" offsetY="400" valign="BOTTOM"/>)");
    EXPECT_STREQ(tip->getName(), "tip");
    EXPECT_EQ(tip->GetBaseY(), 400);
    tip->setSize(120.0f, 100.0f);
    EXPECT_EQ(tip->getY(), 300.0f);
    tip->setSize(120.0f, 150.0f);
    EXPECT_EQ(tip->getY(), 250.0f);
    EXPECT_EQ(tip->getX(), 40.0f);
}

TEST_F(GuiTipTest, FloatingTooltipFollowsThePointerInsideTheScreenAndAFixedOneNever) {
    struct Case {
        const char *mode;
        float x, y;
    };
    for (const Case &c : {Case{"above", 400.0f, 190.0f}, Case{"Below", 400.0f, 330.0f},
                          Case{"left", 270.0f, 330.0f}, Case{"right", 530.0f, 330.0f}}) {
        XMLData node;
        parse(node, std::string(R"(<tooltip floatmode=")") + c.mode + R"("/>)");
        auto *tip = new GuiTip(nullptr, &node);
        tip->setSize(200.0f, 80.0f);
        tip->FollowPointer(500, 300);
        EXPECT_EQ(tip->getX(), c.x) << c.mode;
        EXPECT_EQ(tip->getY(), c.y) << c.mode;
        delete tip;
    }
    // Near an edge of a 1600 x 900 screen the tip turns to the pointer's
    // other side, or is pushed inside when that side is short too.
    const bool layout = g_widescreen;
    g_widescreen = true;
    struct EdgeCase {
        const char *mode;
        int32_t mx, my;
        float x, y;
    };
    for (const EdgeCase &c : {EdgeCase{"right", 1500, 300, 1270.0f, 330.0f}, EdgeCase{"right", 500, 850, 530.0f, 740.0f},
                              EdgeCase{"left", 100, 300, 130.0f, 330.0f}, EdgeCase{"above", 500, 50, 400.0f, 80.0f},
                              EdgeCase{"below", 1580, 300, 1400.0f, 330.0f}, EdgeCase{"right", 10, 10, 40.0f, 40.0f}}) {
        XMLData node;
        parse(node, std::string(R"(<tooltip floatmode=")") + c.mode + R"("/>)");
        auto *tip = new GuiTip(nullptr, &node);
        tip->setSize(200.0f, 80.0f);
        tip->FollowPointer(c.mx, c.my, 1600, 900);
        EXPECT_EQ(tip->getX(), c.x) << c.mode << " at " << c.mx << "," << c.my;
        EXPECT_EQ(tip->getY(), c.y) << c.mode << " at " << c.mx << "," << c.my;
        delete tip;
    }
    g_widescreen = layout;
    GuiTip *fixedTip = fromNode(R"(<tooltip fixed="true" floatmode="above" offsetX="5" offsetY="6"/>)");
    EXPECT_TRUE(fixedTip->IsFixed());
    EXPECT_EQ(fixedTip->GetFloatMode(), GuiTip::kFloatAbove);
    fixedTip->setVisible(true, false);
    fixedTip->FollowPointer(500, 300);
    fixedTip->update();
    EXPECT_EQ(fixedTip->getX(), 5.0f);
    EXPECT_EQ(fixedTip->getY(), 6.0f);
}

TEST_F(GuiTipTest, ATooltipRaisedByAnElementStandsBesideItsBoxOnTheScreen) {
    const bool layout = g_widescreen;
    g_widescreen = true;
    struct Case {
        const char *mode;
        float itemX, itemWidth;
        int32_t mx;
        float x, y;
    };
    // The element is 80 high at y 200, the pointer at its middle height
    // (240); the tip is 200 x 80 on a 1600 x 900 screen.
    for (const Case &c : {Case{"right", 400, 200, 500, 608, 270}, Case{"left", 400, 200, 500, 192, 270},
                          Case{"below", 400, 200, 500, 400, 288}, Case{"above", 400, 200, 500, 400, 112},
                          // No room on its side: the element's other side.
                          Case{"right", 1300, 200, 1400, 1092, 270}, Case{"left", 100, 200, 150, 308, 270},
                          // No room on either side: under it.
                          Case{"left", 100, 1400, 800, 700, 288}}) {
        XMLData node;
        parse(node, std::string(R"(<tooltip floatmode=")") + c.mode + R"("/>)");
        auto *tip = new GuiTip(nullptr, &node);
        tip->setSize(200.0f, 80.0f);
        auto *item = new KUIElement(nullptr);
        item->setPosition(c.itemX, 200.0f);
        item->setSize(c.itemWidth, 80.0f);
        EventHandler::TriggerEvents(new EEventTip("EVENT_TOOLTIP_SHOW", tip, NotificationText("TIP_A", ""), item));
        EXPECT_TRUE(tip->HasAnchor());
        tip->FollowPointer(c.mx, 240, 1600, 900);
        EXPECT_EQ(tip->getX(), c.x) << c.mode << " beside " << c.itemX << "+" << c.itemWidth;
        EXPECT_EQ(tip->getY(), c.y) << c.mode << " beside " << c.itemX << "+" << c.itemWidth;
        // Raised with no element, it keeps its distance from the pointer.
        Raise("EVENT_TOOLTIP_SHOW", tip);
        EXPECT_FALSE(tip->HasAnchor());
        delete item;
        delete tip;
    }
    g_widescreen = layout;
}

TEST_F(GuiTipTest, ShowingASecondTooltipHidesTheFirstAndFadesIn) {
    auto *first = new GuiTip(nullptr);
    auto *second = new GuiTip(nullptr);
    first->Show();
    second->Show();
    EXPECT_EQ(GuiTip::s_shownTip, second);
    EXPECT_FALSE(first->visible);
    EXPECT_TRUE(second->visible);
    EXPECT_EQ(second->alpha, 0.0f);
    EXPECT_TRUE(second->isAnimating());
    delete second;
    EXPECT_EQ(GuiTip::s_shownTip, nullptr);
}

TEST_F(GuiTipTest, EventsShowAndHideOnlyTheTooltipTheyName) {
    auto *first = new GuiTip(nullptr);
    auto *second = new GuiTip(nullptr);
    Raise("EVENT_TOOLTIP_SHOW", first, "rec1");
    EXPECT_EQ(GuiTip::s_shownTip, first);
    EXPECT_EQ(first->GetText().bodyId, "rec1");
    EXPECT_FALSE(second->visible);

    Raise("EVENT_TOOLTIP_SHOW", second, "rec2");
    EXPECT_EQ(GuiTip::s_shownTip, second);
    EXPECT_FALSE(first->visible);
    EXPECT_TRUE(second->visible);
    EXPECT_EQ(GuiTip::GetShownText().bodyId, "rec2");

    // A hide for another tooltip leaves the slot.
    Raise("EVENT_TOOLTIP_HIDE", first);
    EXPECT_EQ(GuiTip::s_shownTip, second);
    EXPECT_TRUE(second->visible);
    Raise("EVENT_TOOLTIP_HIDE", second);
    EXPECT_EQ(GuiTip::s_shownTip, nullptr);
    EXPECT_FALSE(second->visible);

    // An event kept after its tooltip is gone names nothing left.
    Raise("EVENT_TOOLTIP_SHOW", second);
    delete second;
    EXPECT_EQ(GuiTip::s_shownTip, nullptr);
    Raise("EVENT_TOOLTIP_SHOW", second);
    Raise("EVENT_TOOLTIP_HIDE", second);
    EXPECT_EQ(GuiTip::s_shownTip, nullptr);
    EXPECT_FALSE(first->visible);
}

TEST_F(GuiTipTest, BoundButtonsRaiseTheirTooltipOnRolloverAndRollout) {
    auto *first = new GuiTip(nullptr);
    auto *second = new GuiTip(nullptr);
    auto *buttonA = new GuiButton(nullptr);
    auto *buttonB = new GuiButton(nullptr);
    first->AddTooltip(buttonA, NotificationText("TIP_A", "recA"));
    second->AddTooltip(buttonB, NotificationText("TIP_B", "recB"));
    first->AddTooltip(nullptr, NotificationText("TIP_A", "ignored"));
    auto send = [](GuiButton *button, uint32_t number) {
        KUIMessage message;
        message.code = KUIMessage::kel(number);
        message.element = button;
        GuiButton::HandleMessage(&message);
    };
    send(buttonA, 1);
    EXPECT_EQ(GuiTip::s_shownTip, first);
    send(buttonB, 1);
    EXPECT_EQ(GuiTip::s_shownTip, second);
    EXPECT_FALSE(first->visible);
    EXPECT_TRUE(second->visible);
    EXPECT_EQ(second->alpha, 0.0f);
    EXPECT_EQ(second->GetText().bodyId, "recB");

    // Rebinding for the shown record takes the new values at once.
    NotificationText updated("TIP_B", "recB");
    updated.values = {"7"};
    second->AddTooltip(buttonB, updated);
    EXPECT_EQ(second->GetText().values, std::vector<std::string>{"7"});

    send(buttonB, 2);
    EXPECT_EQ(GuiTip::s_shownTip, nullptr);
    EXPECT_FALSE(second->visible);
}

TEST_F(GuiTipTest, TheFactoryRowMakesATooltipFromItsNode) {
    GuiTip::RegisterFactoryRow();
    EXPECT_EQ(GuiTip::CreateTip(nullptr, nullptr), nullptr);
    parse(holder, R"(<tooltip name="shopTip" type="item" fixed="true" offsetX="3" offsetY="4"/>)");
    KUIElement *made = GuiFactory::Create(&holder, nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->hasClassTag("GuiTip"));
    EXPECT_STREQ(made->getName(), "shopTip");
    EXPECT_EQ(made->getX(), 3.0f);
    EXPECT_TRUE(LoadingIndicator::IsEnabled());
}

TEST_F(GuiTipTest, TheFadeRunsFromHalfASecondForTwoHundredSeventyMilliseconds) {
    auto *tip = new GuiTip(nullptr);
    tip->Show();
    // 10 ms frames; the frame that uses up a delay already counts.
    setFrameTime(10.0);
    auto run = [](int frames) {
        for (int i = 0; i < frames; i++)
            KUIElement::updateAll();
    };
    run(49);
    EXPECT_EQ(tip->alpha, 0.0f);
    EXPECT_TRUE(tip->visible);
    run(14);
    EXPECT_NEAR(tip->alpha, 0.5f, 0.05f);
    run(12);
    EXPECT_LT(tip->alpha, 1.0f);
    run(3);
    EXPECT_EQ(tip->alpha, 1.0f);
    EXPECT_FALSE(tip->isAnimating());
}

// [SECTION] Definitions

class TipDefinitionTest : public guitest::TipTest {
protected:
    void SetUp() override {
        TipTest::SetUp();
        Definitions(R"(<tooltip name="TIP_AUTO" width="200" height="0" autoheightPadding="10">)"
                    R"(<text name="TXT_A" stringID="TALL" offsetY="20" width="150" height="20"/>)"
                    R"(<text name="TXT_B" stringID="LINE" offsetY="4" width="150" height="20"/>)"
                    R"(<element name="BOX" width="5" height="5"/>)"
                    R"(<template name="TEMPLATE_ROW"><text name="label" stringID="REQ"/></template>)"
                    R"(</tooltip>)"
                    R"(<tooltip name="TIP_FIXED" width="180" height="90"><element name="ONLY"/></tooltip>)");
    }
    static NotificationText Text(const char *definition, std::vector<std::string> values) {
        NotificationText text(definition, "");
        text.values = std::move(values);
        return text;
    }
};

TEST_F(TipDefinitionTest, ContentsComeFromTheNamedDefinition) {
    auto *tip = new GuiTip(nullptr);
    tip->SetText(Text("TIP_AUTO", {"one", "two", "three"}));
    ASSERT_NE(tip->GetContent(), nullptr);
    // Built after the frame, so drawn above it.
    EXPECT_EQ(tip->GetContent()->prev, tip->GetFrame());
    ASSERT_EQ(tip->GetTexts().size(), 2u);
    auto *tall = dynamic_cast<GuiText *>(tip->GetElement("TXT_A"));
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tip->GetTexts()[0], tall);
    EXPECT_NE(tip->GetElement("BOX"), nullptr);
    EXPECT_EQ(tip->GetElement("TEMPLATE_ROW"), nullptr);
    EXPECT_NE(tip->GetTemplate("TEMPLATE_ROW"), nullptr);
    EXPECT_EQ(std::string(tall->getText()), "one\ntwo\nthree");
    EXPECT_EQ(tip->GetText().values.size(), 3u);

    // Auto height: the lowest text's bottom, truncated, plus the padding.
    EXPECT_TRUE(tip->IsAutoHeight());
    const float measured = tall->getTextHeight();
    ASSERT_GT(measured, 30.0f);
    EXPECT_EQ(tip->getWidth(), 200.0f);
    EXPECT_EQ(tip->getHeight(), static_cast<float>(static_cast<int32_t>(20.0f + measured) + 10));
    EXPECT_EQ(tip->GetBackground()->getHeight(), tip->getHeight() - 33.0f);

    // The same definition again keeps the contents; values and height change.
    KUIElement *content = tip->GetContent();
    const int32_t builds = tip->GetContentBuilds();
    tip->SetText(Text("TIP_AUTO", {"one", "", ""}));
    EXPECT_EQ(tip->GetContent(), content);
    EXPECT_EQ(tip->GetContentBuilds(), builds);
    EXPECT_LT(tall->getTextHeight(), measured + 0.001f);
    EXPECT_EQ(tip->getHeight(), static_cast<float>(static_cast<int32_t>(20.0f + tall->getTextHeight()) + 10));

    // Another definition rebuilds: nothing of the old one stays named.
    tip->SetText(Text("TIP_FIXED", {}));
    EXPECT_EQ(tip->GetContentBuilds(), builds + 1);
    EXPECT_EQ(tip->GetElement("TXT_A"), nullptr);
    EXPECT_EQ(tip->GetTemplate("TEMPLATE_ROW"), nullptr);
    EXPECT_TRUE(tip->GetTexts().empty());
    EXPECT_NE(tip->GetElement("ONLY"), nullptr);
    EXPECT_FALSE(tip->IsAutoHeight());
    EXPECT_EQ(tip->getWidth(), 180.0f);
    EXPECT_EQ(tip->getHeight(), 90.0f);

    // A name the data does not hold: empty contents, size unchanged.
    tip->SetText(Text("TIP_MISSING", {"x"}));
    ASSERT_NE(tip->GetContent(), nullptr);
    EXPECT_EQ(tip->GetContent()->children.head, nullptr);
    EXPECT_EQ(tip->GetElement("ONLY"), nullptr);
    EXPECT_EQ(tip->getHeight(), 90.0f);
    EXPECT_EQ(tip->GetText().titleId, "TIP_MISSING");
}

TEST_F(TipDefinitionTest, AScreenElementNamesTheDefinitionShownFromTheStart) {
    XMLData node;
    parse(node, R"(<tooltip fixed="true" offsetX="10" offsetY="300" valign="bottom" tipID="TIP_FIXED"/>)");
    auto *tip = new GuiTip(nullptr, &node);
    EXPECT_NE(tip->GetElement("ONLY"), nullptr);
    EXPECT_EQ(tip->GetText().titleId, "TIP_FIXED");
    // The base is read before the contents size the tooltip.
    EXPECT_EQ(tip->GetBaseY(), 300);
    EXPECT_EQ(tip->getY(), 210.0f);
    EXPECT_FALSE(tip->visible);
}

TEST_F(TipDefinitionTest, TheFactoryPicksTheClassByType) {
    struct Case {
        const char *type;
        bool (*is)(KUIElement *);
    };
    const Case cases[] = {
        {"item", [](KUIElement *e) { return dynamic_cast<GuiTipItem *>(e) != nullptr; }},
        {"course", [](KUIElement *e) { return dynamic_cast<GuiTipCourse *>(e) != nullptr; }},
        {"job", [](KUIElement *e) { return dynamic_cast<GuiTipJob *>(e) != nullptr; }},
        {"upgrade", [](KUIElement *e) { return dynamic_cast<GuiTipUpgrade *>(e) != nullptr; }},
        {"Item", [](KUIElement *e) { return typeid(*e) == typeid(GuiTip); }},
        {"", [](KUIElement *e) { return typeid(*e) == typeid(GuiTip); }},
    };
    LoadingIndicator::SetEnabled(false);
    for (const Case &c : cases) {
        XMLData node;
        parse(node, std::string(R"(<tooltip type=")") + c.type + R"("/>)");
        KUIElement *made = GuiTip::CreateTip(&node, nullptr);
        ASSERT_NE(made, nullptr) << c.type;
        EXPECT_TRUE(c.is(made)) << c.type;
        delete made;
    }
    // The indicator's state is put back as it was.
    EXPECT_FALSE(LoadingIndicator::IsEnabled());
    LoadingIndicator::SetEnabled(true);
}

} // namespace
