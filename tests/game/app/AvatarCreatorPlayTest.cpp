// The avatar creator's colour panel played by input from the main menu, in
// both layouts: under each present colour a label names the part it
// colours (all different, none the name of a strip of heads or bodies),
// inside the panel and clear of the swatches; the page of more colours is
// titled with the part it edits, which follows the swatch clicked, and the
// swatch of the picked colour stays clear of the labels; a quick click on
// the gradient, down and up in one frame, picks its colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/ui/panels/InterfaceColor.h"
#include "game/ui/screens/frontend/ViewAvatar.h"
#include "game/ui/widgets/GuiPalette.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/SmokeWalk.h"

namespace {

using drawcheck::Box;
using drawcheck::ElementBox;
using drawcheck::Inside;

class AvatarCreatorPlayTest : public smoke::SmokeWalk {
protected:
    static std::string TextOf(KUIElement *element) {
        auto *text = dynamic_cast<GuiText *>(element);
        return text && text->getText() ? std::string(text->getText()) : std::string();
    }
    static bool Shown(KUIElement *element) {
        for (KUIElement *up = element; up && up != KUIElement::s_root; up = up->getParent())
            if (!up->visible) return false;
        return element != nullptr;
    }
    // From the menu into the creator, its first tip answered, the colour
    // panel opened and at rest.
    ::testing::AssertionResult OpenTheColours() {
        if (auto named = StartAsNewPlayer("Ann", 2000); !named) return named;
        Step(15);
        if (auto clicked = ClickNamed("BTN_AVATAR"); !clicked) return clicked;
        if (auto open = WaitForScreen("ViewAvatar"); !open) return open;
        if (WaitForTip("AVATAR_CREATOR"))
            if (auto answered = AnswerTip("AVATAR_CREATOR"); !answered) return answered;
        if (auto clicked = ClickNamed("BTN_COLOR"); !clicked) return clicked;
        Step(30);
        return ::testing::AssertionSuccess();
    }
};

TEST_P(AvatarCreatorPlayTest, TheColourPanelNamesWhatEachColourIsFor) {
    ASSERT_TRUE(OpenTheColours());
    auto *creator = dynamic_cast<ViewAvatar *>(TopView());
    ASSERT_NE(creator, nullptr) << Describe();
    InterfaceColor *panel = creator->colorPanel;
    const int32_t page = panel->numColors;
    const std::string current = "COMMON_" + std::to_string(page), basic = "BASIC_" + std::to_string(page);
    KUIElement *frame = panel->element("FRAME", "SPR_FRAME");
    ASSERT_TRUE(Shown(frame));

    std::vector<KUIElement *> labels;
    std::vector<std::string> names;
    for (int32_t slot = 0; slot < page; ++slot) {
        const std::string suffix = std::to_string(slot) + "_" + std::to_string(page);
        KUIElement *label = panel->element(current, "LBL_CURRENT" + suffix);
        ASSERT_TRUE(Shown(label)) << "no label under colour " << slot;
        const Box box = ElementBox(label);
        EXPECT_TRUE(Inside(box, ElementBox(frame))) << "label " << slot << " " << box.Text() << " leaves the panel";
        for (const std::string &swatch : {"BTN_CURRENT" + suffix, std::string("BTN_PICK") + std::to_string(slot)}) {
            KUIElement *button = panel->element(swatch == "BTN_CURRENT" + suffix ? current : basic, swatch);
            ASSERT_NE(button, nullptr) << swatch;
            EXPECT_FALSE(box.Meets(ElementBox(button))) << "label " << slot << " over " << swatch;
        }
        labels.push_back(label);
        names.push_back(TextOf(label));
    }
    for (size_t a = 0; a < names.size(); ++a) {
        EXPECT_FALSE(names[a].empty());
        for (size_t b = a + 1; b < names.size(); ++b)
            EXPECT_NE(names[a], names[b]);
        for (const char *strip : {"TXT_PART_HEADS", "TXT_PART_BODIES"})
            EXPECT_NE(names[a], TextOf(creator->namedElements[strip])) << "a colour named as a strip";
    }

    // More colours: the gradient edits the first colour, then the one
    // clicked; the page says which.
    ASSERT_TRUE(Click(panel->element(basic, "BTN_MODE")));
    Step(10);
    EXPECT_EQ(TextOf(panel->element(current, "LBL_ITEM")), names[0]);
    ASSERT_TRUE(Click(panel->element(current, "BTN_CURRENT1_" + std::to_string(page))));
    Step(10);
    EXPECT_EQ(TextOf(panel->element(current, "LBL_ITEM")), names[1]);
    auto *gradient = dynamic_cast<GuiPalette *>(panel->element("ADVANCED", "HUE"));
    ASSERT_TRUE(gradient && Shown(gradient->GetFrameColor()));
    for (KUIElement *label : labels)
        EXPECT_FALSE(ElementBox(gradient->GetFrameColor()).Meets(ElementBox(label))) << "the picked colour over "
                                                                                     << TextOf(label);
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

TEST_P(AvatarCreatorPlayTest, AQuickClickOnTheGradientPicksItsColour) {
    ASSERT_TRUE(OpenTheColours());
    auto *creator = dynamic_cast<ViewAvatar *>(TopView());
    ASSERT_NE(creator, nullptr) << Describe();
    InterfaceColor *panel = creator->colorPanel;
    const std::string basic = "BASIC_" + std::to_string(panel->numColors);
    ASSERT_TRUE(Click(panel->element(basic, "BTN_MODE")));
    Step(10);
    auto *gradient = dynamic_cast<GuiPalette *>(panel->element("ADVANCED", "HUE"));
    ASSERT_TRUE(gradient && Shown(gradient));
    // Two points of the gradient far apart: a click on each moves the mark
    // there and changes the colour picked.
    RGB last = gradient->GetPickedColor();
    for (const float along : {0.2f, 0.8f}) {
        SCOPED_TRACE(along);
        float x = 0, y = 0;
        gradient->localToWindow(gradient->getWidth() * along, gradient->getHeight() / 2.0f, &x, &y);
        QuickClickWindow(int32_t(x), int32_t(y));
        Step(2);
        const RGB picked = gradient->GetPickedColor();
        EXPECT_FALSE(picked.r == last.r && picked.g == last.g && picked.b == last.b) << "no new colour picked";
        last = picked;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AvatarCreatorPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
