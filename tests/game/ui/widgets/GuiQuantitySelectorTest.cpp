// GuiQuantitySelector: range and page fraction, whole amounts from the
// slider, the buttons of one selector, the shown amount and total, and the
// result events.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiQuantitySelector.h"
#include "game/ui/widgets/GuiSlider.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

std::vector<std::pair<std::string, float>> g_results;

void Hear(EEvent *event) {
    auto *result = dynamic_cast<EEventStringFloat *>(event);
    ASSERT_NE(result, nullptr);
    g_results.emplace_back(result->GetString(), result->value);
}

constexpr const char *kSelector =
    "<quantity_select name=\"q\" offsetX=\"5\" offsetY=\"6\">"
    "<text name=\"current_amt\" stringID=\"AMOUNT\" width=\"80\" height=\"20\"/>"
    "<text name=\"amt_label2\" width=\"80\" height=\"20\"/>"
    "<text name=\"current_amt2\" stringID=\"AMOUNT\" width=\"80\" height=\"20\"/>"
    "<slider name=\"slider_amt\"/>"
    "<button name=\"more\"/><button name=\"less\"/><button name=\"ok\"/><button name=\"back_cancel\"/>"
    "</quantity_select>";

class QuantitySelectorTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        GuiWidgetTest::SetUp();
        std::error_code failed;
        std::filesystem::create_directories(dataFile(""), failed);
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        const std::string text = R"(<strings><string name="AMOUNT">{0}</string></strings>)";
        ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&strings);
        UtilsFormat::ResetStringSource();
        EventHandler::reset();
        g_results.clear();
        EventHandler::appendStaticCallback("EVENT_RESULT", Hear);
        GuiGenericFactory::RegisterWithFactory();
        GuiSlider::RegisterFactoryRow();
        GuiQuantitySelector::RegisterFactoryRow();
    }
    void TearDown() override {
        GuiFactory::Register("slider", nullptr);
        GuiFactory::Register("quantity_select", nullptr);
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        KUIElement::resetToolkit();
        EventHandler::reset();
        UtilsFormat::ResetStringSource();
        FontSystem::Release();
        FontSystem::Init(nullptr);
        GuiWidgetTest::TearDown();
    }
    GuiQuantitySelector *make() {
        XMLData node;
        parse(node, kSelector);
        auto *selector =
            dynamic_cast<GuiQuantitySelector *>(GuiFactory::Create(&node, KUIElement::s_root, nullptr));
        EXPECT_NE(selector, nullptr);
        selector->SetResultEvent(new EEventStringFloat("EVENT_RESULT", "deposit", -1.0f));
        return selector;
    }
    static void click(GuiButton *button) {
        ASSERT_NE(button, nullptr);
        KUIElement::sendMessageCode(button, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    }
    static void releaseAnySlider() {
        EventHandler::TriggerEvents(new EEventElement("EVENT_SCROLLBAR_SLIDER_ON_UP", nullptr));
    }
    static std::string shown(GuiText *text) { return text && text->getText() ? text->getText() : "<none>"; }

    XMLData strings;
};

TEST_F(QuantitySelectorTest, BuildsFromXmlAndSetsThePageFraction) {
    GuiQuantitySelector *selector = make();
    EXPECT_STREQ(selector->getName(), "q");
    EXPECT_EQ(selector->getX(), 5);
    EXPECT_EQ(selector->getWidth(), 1);
    ASSERT_NE(selector->slider, nullptr);
    ASSERT_NE(selector->currentAmount, nullptr);
    ASSERT_NE(selector->total, nullptr);
    EXPECT_TRUE(selector->slider->stretchThumbX[2]);
    EXPECT_FALSE(selector->slider->stretchThumbX[0]);
    EXPECT_EQ(shown(selector->total), " ");

    selector->SetRange(0, 250);
    EXPECT_FLOAT_EQ(selector->slider->pageFraction, 0.0725f);
    selector->SetRange(0, 4.7f);
    EXPECT_EQ(selector->maximum, 4.0f);
    EXPECT_FLOAT_EQ(selector->slider->pageFraction, 0.25f);
}

TEST_F(QuantitySelectorTest, AmountsAreWholeAndClamped) {
    GuiQuantitySelector *selector = make();
    selector->SetRange(0, 4);
    selector->slider->setValueAndNotify(0.6f);
    EXPECT_EQ(selector->GetAmount(), 2.0f);
    EXPECT_EQ(shown(selector->currentAmount), "2");
    click(selector->moreButton);
    EXPECT_FLOAT_EQ(selector->slider->getValue(), 0.75f);
    EXPECT_EQ(selector->GetAmount(), 3.0f);
    click(selector->moreButton);
    click(selector->moreButton);
    EXPECT_EQ(selector->GetAmount(), 4.0f);
    selector->SetAmount(0);
    click(selector->lessButton);
    EXPECT_EQ(selector->GetAmount(), 0.0f);

    selector->slider->setValueAndNotify(0.55f);
    releaseAnySlider();
    EXPECT_FLOAT_EQ(selector->slider->getValue(), 0.5f);

    // No cash on hand: nothing to choose, never "nan".
    selector->SetRange(0, 0);
    EXPECT_EQ(selector->GetAmount(), 0.0f);
    EXPECT_EQ(selector->slider->getValue(), 0.0f);
    click(selector->moreButton);
    EXPECT_EQ(selector->GetAmount(), 0.0f);
    EXPECT_EQ(shown(selector->currentAmount), "0");
}

// A + held down counts on: after a pause a step every other frame, in tens
// after ten steps, in hundreds after twenty; the release that ends the hold
// adds nothing, a plain click adds one.
TEST_F(QuantitySelectorTest, AHeldButtonRepeatsFasterAndItsReleaseAddsNothing) {
    GuiQuantitySelector *selector = make();
    selector->SetRange(0, 5000);
    const auto hold = [selector](GuiButton *button, int32_t frames) {
        KUIElement::s_pressedElement = button;
        button->setState(3);
        for (int32_t frame = 0; frame < frames; ++frame)
            selector->update();
    };
    hold(selector->moreButton, 11);
    EXPECT_EQ(selector->GetAmount(), 0.0f) << "a press is not yet a hold";
    hold(selector->moreButton, 1);
    EXPECT_EQ(selector->GetAmount(), 1.0f);
    hold(selector->moreButton, 18);
    EXPECT_EQ(selector->GetAmount(), 10.0f);
    hold(selector->moreButton, 20);
    EXPECT_EQ(selector->GetAmount(), 110.0f);
    hold(selector->moreButton, 2);
    EXPECT_EQ(selector->GetAmount(), 210.0f);
    click(selector->moreButton);
    EXPECT_EQ(selector->GetAmount(), 210.0f) << "the release of a hold";
    KUIElement::s_pressedElement = nullptr;
    selector->moreButton->setState(1);
    selector->update();
    click(selector->moreButton);
    EXPECT_EQ(selector->GetAmount(), 211.0f);
    hold(selector->lessButton, 14);
    EXPECT_EQ(selector->GetAmount(), 209.0f);
    KUIElement::s_pressedElement = nullptr;
}

TEST_F(QuantitySelectorTest, ShowsAmountAndTotal) {
    UtilsFormat::SetStringSource(
        [](const char *id) { return std::string(id) == "FORMATTING_DELIMINATOR" ? "," : ""; });
    GuiQuantitySelector *selector = make();
    selector->SetRange(0, 5000);
    selector->SetAmount(3);
    EXPECT_EQ(shown(selector->total), " "); // unit 0: no total
    selector->SetTexts("Price", 15);
    EXPECT_EQ(shown(selector->total), "45");
    selector->SetAmount(1234);
    EXPECT_EQ(shown(selector->currentAmount), "1,234");
    EXPECT_EQ(shown(selector->total), "18,510");
}

TEST_F(QuantitySelectorTest, OkAndCancelRaiseCopiesOfTheResult) {
    GuiQuantitySelector *selector = make();
    selector->SetRange(0, 10);
    selector->SetAmount(7);
    click(selector->okButton);
    click(selector->cancelButton);
    EXPECT_EQ(g_results, (std::vector<std::pair<std::string, float>>{{"deposit", 7.0f}, {"deposit", 0.0f}}));
    ASSERT_NE(selector->resultEvent, nullptr);
    EXPECT_EQ(selector->resultEvent->value, -1.0f); // the stored one is untouched
}

TEST_F(QuantitySelectorTest, ButtonsActOnTheirOwnSelectorSliderReleasesOnAll) {
    GuiQuantitySelector *first = make();
    GuiQuantitySelector *second = make();
    first->SetRange(0, 4);
    second->SetRange(0, 4);
    click(first->moreButton);
    EXPECT_EQ(first->GetAmount(), 1.0f);
    EXPECT_EQ(second->GetAmount(), 0.0f);

    first->slider->setValueAndNotify(0.55f);
    second->slider->setValueAndNotify(0.3f);
    releaseAnySlider();
    EXPECT_FLOAT_EQ(first->slider->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(second->slider->getValue(), 0.25f);

    delete second;
    click(first->okButton);
    EXPECT_EQ(g_results.size(), 1u);
}

} // namespace
