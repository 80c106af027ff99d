// The clothes shop played by input, in both layouts: a row holding more
// clothes than it shows scrolls to the rest with the wheel over it and
// with its bar's arrows, so that every piece can be reached and bought; a
// card's hover look and its tooltip go once the pointer leaves it; a
// hovered card's tooltip is drawn over the cards beside it; every
// card shows its garment whole, at a size to read, in its own cut and
// colour, with its price under it (measured in the frame presented; the
// shop's picture is kept as test-output/clothes/<layout>_shop.png beside
// the test program).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIText.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbar.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAvatar.h"
#include "tests/game/app/CityScreensPlay.h"
#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/GoldenPicture.h"
#include "tests/support/TestSupport.h"
#include "tests/game/app/SmokeWalk.h"

namespace {

class ClothesShopPlayTest : public cityplay::CityScreensPlay {
protected:
    using Box = drawcheck::Box;

    static KUIElement *FindTagged(KUIElement *root, const std::string &name, const char *classTag) {
        for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (child->getName() && name == child->getName() && child->hasClassTag(classTag)) return child;
            if (KUIElement *found = FindTagged(child, name, classTag)) return found;
        }
        return nullptr;
    }

    // The card lies wholly inside the row's window.
    static bool Shown(KUIElement *card, const Box &window) {
        const Box box = drawcheck::ElementBox(card);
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

    // From the map into the mall and on into the clothes shop, its rows
    // built and the panel at rest.
    ::testing::AssertionResult OpenTheShop() {
        if (auto started = StartOnTheMap("Ann"); !started) return started;
        if (auto visited = Visit("bldg_mall"); !visited) return visited;
        // The clothes shop is the mall's first store. Its button answers
        // once the mall's announcement of newly opened stores is over.
        if (!StepUntil([] {
                KUIElement *button = FindShown("BTN_STORE0");
                return button && button->getState() != 0;
            }, 600))
            return ::testing::AssertionFailure() << "no store button: " << Describe();
        if (auto clicked = ClickShown("BTN_STORE0"); !clicked) return clicked;
        KUIElement *root = KUIElement::s_root;
        if (!StepUntil([root] { return FindTagged(root, "TOPS", "GuiScrollbox") != nullptr; }, 600))
            return ::testing::AssertionFailure() << "no tops row: " << Top();
        Step(30);
        return ::testing::AssertionSuccess();
    }

    static GuiGridArea *Grid(const char *name) {
        return static_cast<GuiGridArea *>(FindTagged(KUIElement::s_root, name, "GuiGridArea"));
    }

    // The window rectangle the garment's pieces cover on the card's preview.
    static Box GarmentOnScreen(GuiAvatar *preview) {
        Box drawn{1e9f, 1e9f, -1e9f, -1e9f};
        for (int32_t part : {GuiAvatar::SHIRT, GuiAvatar::SLEEVELEFT, GuiAvatar::SLEEVERIGHT, GuiAvatar::PANTS,
                             GuiAvatar::SHOELEFT, GuiAvatar::SHOERIGHT}) {
            GuiItem *item = preview->GetPart(part);
            if (!item || !item->GetBase()) continue;
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            item->localToWindow(0, 0, &x0, &y0);
            item->localToWindow(item->getWidth(), item->getHeight(), &x1, &y1);
            drawn.x0 = std::min({drawn.x0, x0, x1});
            drawn.y0 = std::min({drawn.y0, y0, y1});
            drawn.x1 = std::max({drawn.x1, x0, x1});
            drawn.y1 = std::max({drawn.y1, y0, y1});
        }
        return drawn;
    }

    // The content moves over 250 ms.
    static constexpr int32_t kSettleFrames = 20;
};

TEST_P(ClothesShopPlayTest, TheWheelAndTheArrowsBringEveryTopIntoView) {
    ASSERT_TRUE(OpenTheShop());
    KUIElement *root = KUIElement::s_root;
    auto *box = static_cast<GuiScrollbox *>(FindTagged(root, "TOPS", "GuiScrollbox"));
    auto *grid = static_cast<GuiGridArea *>(FindTagged(root, "tops_gridarea", "GuiGridArea"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(box->GetMask(), nullptr);
    const std::vector<KUIElement *> cards = grid->GetItems();
    // More tops than one row shows: the case the shop must scroll for.
    const size_t columns = size_t(grid->numVisibleCols);
    ASSERT_GT(cards.size(), columns);
    const int32_t rows = int32_t((cards.size() + columns - 1) / columns);
    const Box rowWindow = drawcheck::ElementBox(box->GetMask());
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

TEST_P(ClothesShopPlayTest, ACardsHoverAndTooltipGoWhenThePointerLeavesIt) {
    ASSERT_TRUE(OpenTheShop());
    // A card of each row, and off the cards: the heading above the tops,
    // the gap between two rows, the map left of the panel.
    for (const char *gridName : {"tops_gridarea", "bottoms_gridarea", "shoes_gridarea"}) {
        SCOPED_TRACE(gridName);
        GuiGridArea *grid = Grid(gridName);
        ASSERT_NE(grid, nullptr);
        ASSERT_FALSE(grid->GetItems().empty());
        KUIElement *card = grid->GetItems().front();
        const Box box = drawcheck::ElementBox(card);
        const int32_t midX = int32_t((box.x0 + box.x1) / 2), midY = int32_t((box.y0 + box.y1) / 2);
        const int32_t offs[][2] = {{midX, int32_t(box.y0) - 24}, {midX, int32_t(box.y1) + 12}, {40, midY}};
        for (const auto &off : offs) {
            SCOPED_TRACE(testing::Message() << "off at " << off[0] << "," << off[1]);
            MoveTo(midX, midY);
            ASSERT_TRUE(StepUntil([card] { return GuiTip::s_shownTip && card->getState() == 2; }, 300))
                << "no tooltip over the card; its state " << card->getState();
            MoveTo(off[0], off[1]);
            EXPECT_TRUE(StepUntil([card] { return !GuiTip::s_shownTip && card->getState() != 2; }, 120))
                << "still shown: tooltip " << (GuiTip::s_shownTip != nullptr) << ", card state "
                << card->getState();
        }
    }
}

TEST_P(ClothesShopPlayTest, AHoveredCardsTooltipLiesOverTheCardsBesideIt) {
    ASSERT_TRUE(OpenTheShop());
    GuiGridArea *grid = Grid("tops_gridarea");
    ASSERT_NE(grid, nullptr);
    const std::vector<KUIElement *> cards = grid->GetItems();
    const size_t columns = size_t(grid->numVisibleCols);
    ASSERT_GE(cards.size(), columns);
    // The row's last shown card hovered: its tooltip floats left of the
    // pointer, over the card before it, and reaches down to the next row.
    KUIElement *hovered = cards[columns - 1];
    MoveOnto(hovered);
    ASSERT_TRUE(StepUntil([] { return GuiTip::s_shownTip && GuiTip::s_shownTip->effectiveAlpha >= 0.99f; }, 300))
        << "no tooltip over the card";
    Step(20);
    GuiTip *tip = GuiTip::s_shownTip;
    ASSERT_NE(tip, nullptr);
    const Box face = drawcheck::ElementBox(tip);
    const auto &frames = testsupport::headless().frames;
    ASSERT_FALSE(frames.empty());
    const auto &frame = frames.back();
    const auto at = [&frame](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < frame.width && y < frame.height
                   ? frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)] & 0xFFFFFF
                   : 0u;
    };
    // The tooltip's paper, inside its frame's top corner.
    const uint32_t paper = at(int32_t(face.x0) + 8, int32_t(face.y0) + 8);
    const auto near = [paper](uint32_t pixel) {
        for (int32_t shift : {0, 8, 16})
            if (std::abs(int32_t((pixel >> shift) & 0xFF) - int32_t((paper >> shift) & 0xFF)) > 24) return false;
        return true;
    };

    // Where the tooltip meets another card's plate (the row below reaches
    // up to it), the tooltip is what shows: its paper around its words.
    size_t met = 0, paperShown = 0;
    for (const char *gridName : {"tops_gridarea", "bottoms_gridarea", "shoes_gridarea"})
        for (KUIElement *card : Grid(gridName)->GetItems()) {
            KUIElement *plate = card == hovered ? nullptr : static_cast<GuiButton *>(card)->GetElement("background");
            if (!plate || !plate->visible) continue;
            const Box box = drawcheck::ElementBox(plate);
            for (int32_t y = int32_t(std::max(box.y0, face.y0)) + 2; y < int32_t(std::min(box.y1, face.y1)) - 2; ++y)
                for (int32_t x = int32_t(std::max(box.x0, face.x0)) + 2; x < int32_t(std::min(box.x1, face.x1)) - 2;
                     ++x) {
                    ++met;
                    if (near(at(x, y))) ++paperShown;
                }
        }
    ASSERT_GT(met, 500u) << "the tooltip meets no other card";
    EXPECT_GT(paperShown, met / 2) << paperShown << " of " << met << " pixels show the tooltip's paper";
    // Nor does the draw check find any of its words covered.
    for (const drawcheck::Finding &finding : DrawFindings())
        EXPECT_FALSE(finding.kind == "covered" && finding.element.find("TIP_ITEM") != std::string::npos)
            << finding.Line();
}

TEST_P(ClothesShopPlayTest, EveryCardShowsItsOwnGarmentWholeAndLarge) {
    ASSERT_TRUE(OpenTheShop());
    // The pointer away from the cards, so that none shows its hover look.
    MoveTo(10, 890);
    Step(5);
    const auto &frames = testsupport::headless().frames;
    ASSERT_FALSE(frames.empty());
    const auto &frame = frames.back();
    {
        const std::string folder = std::string(testsupport::programFolder()) + "/test-output";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/clothes").c_str(), 0755);
        goldenpicture::WriteRgbPng(folder + "/clothes/" + std::string(GetParam() ? "wide" : "narrow") + "_shop.png",
                                   frame.width, frame.height, frame.pixels);
    }
    for (const char *gridName : {"tops_gridarea", "bottoms_gridarea", "shoes_gridarea"}) {
        SCOPED_TRACE(gridName);
        GuiGridArea *grid = Grid(gridName);
        ASSERT_NE(grid, nullptr);
        const std::vector<KUIElement *> cards = grid->GetItems();
        const size_t shown = std::min(cards.size(), size_t(grid->numVisibleCols));
        ASSERT_GE(shown, 2u);
        // The card pictures' pixels, to tell the garments apart.
        std::vector<std::vector<uint32_t>> pictures;
        for (size_t i = 0; i < shown; ++i) {
            auto *card = static_cast<GuiButton *>(cards[i]);
            SCOPED_TRACE(card->getName() ? card->getName() : "");
            auto *preview = dynamic_cast<GuiAvatar *>(card->GetElement("AVATAR_PLAYERPARTS"));
            KUIElement *plate = card->GetElement("background");
            ASSERT_TRUE(preview && plate);
            const Box face = drawcheck::ElementBox(plate);
            const Box drawn = GarmentOnScreen(preview);
            // Whole on the card's plate...
            EXPECT_GE(drawn.x0, face.x0);
            EXPECT_GE(drawn.y0, face.y0);
            EXPECT_LE(drawn.x1, face.x1);
            EXPECT_LE(drawn.y1, face.y1);
            // ...and filling most of its width or its height.
            const float cover = std::max((drawn.x1 - drawn.x0) / (face.x1 - face.x0),
                                         (drawn.y1 - drawn.y0) / (face.y1 - face.y0));
            EXPECT_GE(cover, 0.75f) << "the garment covers " << cover << " of the card";
            // Its price reads under the plate, inside the card's row.
            auto *price = dynamic_cast<KUIText *>(card->GetElement("TXT_COST"));
            ASSERT_NE(price, nullptr);
            const std::string priceText = price->getText() ? price->getText() : "";
            EXPECT_TRUE(price->visible);
            EXPECT_TRUE(priceText.size() > 1 && priceText[0] == '$' && priceText.find('{') == std::string::npos)
                << priceText;
            const Box priceBox = drawcheck::ElementBox(price);
            EXPECT_GE(priceBox.y0, face.y1);
            EXPECT_LE(priceBox.y1, drawcheck::ElementBox(grid).y0 + float(grid->rowHeight));
            std::vector<uint32_t> pixels;
            for (int32_t y = int32_t(face.y0); y < int32_t(face.y1); ++y)
                for (int32_t x = int32_t(face.x0); x < int32_t(face.x1); ++x)
                    pixels.push_back(x >= 0 && y >= 0 && x < frame.width && y < frame.height
                                         ? frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)] & 0xFFFFFF
                                         : 0);
            pictures.push_back(std::move(pixels));
        }
        // Two garments of a row never look alike: hundreds of pixels differ
        // clearly between any two cards.
        for (size_t a = 0; a < pictures.size(); ++a)
            for (size_t b = a + 1; b < pictures.size(); ++b) {
                size_t differing = 0;
                for (size_t i = 0; i < pictures[a].size() && i < pictures[b].size(); ++i)
                    for (int32_t shift : {0, 8, 16})
                        if (std::abs(int32_t((pictures[a][i] >> shift) & 0xFF) -
                                     int32_t((pictures[b][i] >> shift) & 0xFF)) > 48) {
                            ++differing;
                            break;
                        }
                EXPECT_GT(differing, 300u) << "cards " << a << " and " << b;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ClothesShopPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace

