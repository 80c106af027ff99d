// The clothes shop played by input, in both layouts: a row holding more
// clothes than it shows scrolls to the rest with the wheel over it and
// with its bar's arrows, so that every piece can be reached and bought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbar.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "tests/game/app/SmokeWalk.h"

namespace {

class ClothesShopPlayTest : public smoke::SmokeWalk {
protected:
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    static KUIElement *FindTagged(KUIElement *root, const std::string &name, const char *classTag) {
        for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (child->getName() && name == child->getName() && child->hasClassTag(classTag)) return child;
            if (KUIElement *found = FindTagged(child, name, classTag)) return found;
        }
        return nullptr;
    }

    static Box WindowBox(KUIElement *element) {
        Box box;
        element->localToWindow(0, 0, &box.x0, &box.y0);
        element->localToWindow(element->getWidth(), element->getHeight(), &box.x1, &box.y1);
        return box;
    }

    // The card lies wholly inside the row's window.
    static bool Shown(KUIElement *card, const Box &window) {
        const Box box = WindowBox(card);
        return box.x0 >= window.x0 - 0.5f && box.y0 >= window.y0 - 0.5f && box.x1 <= window.x1 + 0.5f &&
               box.y1 <= window.y1 + 0.5f;
    }

    // The wheel turned by `steps` notches (positive away from the player)
    // with the pointer at (x, y), and the frames the content takes to move.
    void Wheel(int32_t x, int32_t y, int32_t steps) {
        setMouse(x, y);
        KWindowSystem *system = KWindowSystem::get();
        system->postMessage(window->getWindowHandle(), WM_MOUSEMOVE, 0, kPackPoint(x, y));
        Step();
        const uint64_t delta = uint64_t(uint16_t(int16_t(steps * WHEEL_DELTA))) << 16;
        system->postMessage(window->getWindowHandle(), WM_MOUSEWHEEL, delta, kPackPoint(x, y));
        Step(kSettleFrames);
    }

    // The content moves over 250 ms.
    static constexpr int32_t kSettleFrames = 20;
};

TEST_P(ClothesShopPlayTest, TheWheelAndTheArrowsBringEveryTopIntoView) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_TRUE(Visit("bldg_mall"));
    // The clothes shop is the mall's first store.
    KUIElement *root = KUIElement::s_root;
    // Its button answers once the mall's announcement of newly opened
    // stores is over.
    ASSERT_TRUE(StepUntil([] {
        KUIElement *button = FindShown("BTN_STORE0");
        return button && button->getState() != 0;
    }, 600)) << Describe();
    ASSERT_TRUE(ClickShown("BTN_STORE0")) << Describe();
    ASSERT_TRUE(StepUntil([root] { return FindTagged(root, "TOPS", "GuiScrollbox") != nullptr; }, 600)) << Top();
    Step(30);
    auto *box = static_cast<GuiScrollbox *>(FindTagged(root, "TOPS", "GuiScrollbox"));
    auto *grid = static_cast<GuiGridArea *>(FindTagged(root, "tops_gridarea", "GuiGridArea"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(box->GetMask(), nullptr);
    const std::vector<KUIElement *> cards = grid->GetItems();
    // More tops than one row shows: the case the shop must scroll for.
    const size_t columns = size_t(grid->numVisibleCols);
    ASSERT_GT(cards.size(), columns);
    const int32_t rows = int32_t((cards.size() + columns - 1) / columns);
    const Box rowWindow = WindowBox(box->GetMask());
    EXPECT_LE(rowWindow.x1, float(LogicalWidth()));
    const int32_t overX = int32_t((rowWindow.x0 + rowWindow.x1) / 2), overY = int32_t((rowWindow.y0 + rowWindow.y1) / 2);

    KUIElement *first = cards.front(), *last = cards.back();
    EXPECT_TRUE(Shown(first, rowWindow));
    EXPECT_FALSE(Shown(last, rowWindow));

    // The wheel turned towards the player over the row shows the rest.
    Wheel(overX, overY, -(rows - 1));
    EXPECT_TRUE(Shown(last, rowWindow));
    EXPECT_FALSE(Shown(first, rowWindow));

    // The wheel away from the player comes back to the first row.
    Wheel(overX, overY, rows - 1);
    EXPECT_TRUE(Shown(first, rowWindow));

    // The bar's down arrow goes on a row at a time, to the last.
    GuiScrollbar *bar = box->GetScrollbar();
    ASSERT_NE(bar, nullptr);
    KUIElement *down = nullptr;
    for (KUIElement *child = bar->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (child->hasClassTag("GuiButton") && (!down || child->getY() > down->getY())) down = child;
    ASSERT_NE(down, nullptr);
    for (int32_t i = 1; i < rows; ++i) {
        ASSERT_TRUE(Click(down));
        Step(kSettleFrames);
    }
    EXPECT_TRUE(Shown(last, rowWindow));
    EXPECT_FALSE(Shown(first, rowWindow));

    // Over another place of the screen the wheel leaves the tops alone.
    Wheel(overX, overY, rows - 1);
    EXPECT_TRUE(Shown(first, rowWindow));
    Wheel(LogicalWidth() / 4, 450, -1);
    EXPECT_TRUE(Shown(first, rowWindow));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ClothesShopPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
