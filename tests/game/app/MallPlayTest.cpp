// The mall played by input, in both layouts: its welcome tip leaves the
// shop fronts it speaks of as bright as they are without it, while the rest
// of the screen dims; and on a sale day a shop's cards show what each price
// was beside the sale price; the general store's list scrolls by both its
// arrows (the pictures are kept as
// test-output/mall/<layout>_tip.png and _sale.png beside the test program).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/UtilsFormat.h"
#include "game/sim/city/SaleManager.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbar.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/CityScreensPlay.h"
#include "tests/game/app/GoldenPicture.h"
#include "tests/support/TestSupport.h"

namespace {

class MallPlayTest : public cityplay::CityScreensPlay {
protected:
    // Into the mall from the map, its shop fronts open and at rest.
    ::testing::AssertionResult EnterTheMall() {
        if (auto visited = Visit("bldg_mall"); !visited) return visited;
        if (!StepUntil([] {
                KUIElement *front = FindShown("BTN_STORE0");
                return front && front->getState() != 0;
            }, 600))
            return ::testing::AssertionFailure() << "no open shop front: " << Describe();
        return ::testing::AssertionSuccess();
    }

    // The colour channels of two pixels differ by at most this much.
    static bool Alike(uint32_t a, uint32_t b, int32_t by) {
        for (int32_t shift : {0, 8, 16})
            if (std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)) > by) return false;
        return true;
    }

    // The last frame kept as test-output/mall/<layout>_<what>.png.
    void KeepPicture(const std::string &what) const {
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return;
        const auto &frame = frames.back();
        const std::string folder = std::string(testsupport::programFolder()) + "/test-output";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/mall").c_str(), 0755);
        goldenpicture::WriteRgbPng(folder + "/mall/" + std::string(GetParam() ? "wide" : "narrow") + "_" + what +
                                       ".png",
                                   frame.width, frame.height, frame.pixels);
    }

    // The dimming's fade and the panels' moves are long over.
    static constexpr int32_t kRestFrames = 40;
};

// The welcome tip speaks of the mall's shops: their open fronts show under
// it as they do once it is answered; what it does not speak of, the scene
// beside the panel, is dimmed while it shows.
TEST_P(MallPlayTest, TheWelcomeTipLeavesTheOpenShopFrontsUndimmed) {
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        // Skips the guide's earlier steps: only the mall's welcome is left.
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            if (id != "MALL") g_tutorial->setShown(id, true, true);
    }));
    ASSERT_TRUE(EnterTheMall());
    ASSERT_TRUE(WaitForTip("MALL"));
    Step(kRestFrames);
    // The middle of each front's picture, and a point of the scene left of
    // the panel, below the sidebar.
    std::vector<std::pair<int32_t, int32_t>> fronts;
    for (int32_t i = 0; i < 6; ++i) {
        KUIElement *front = FindShown("BTN_STORE" + std::to_string(i));
        ASSERT_NE(front, nullptr) << i;
        int32_t x = 0, y = 0;
        WindowPoint(front, front->getWidth() / 2, front->getHeight() / 3, x, y);
        fronts.emplace_back(x, y);
    }
    const int32_t sceneX = 300, sceneY = 780;
    std::vector<uint32_t> underTip;
    for (const auto &[x, y] : fronts) underTip.push_back(Pixel(x, y));
    const uint32_t sceneUnderTip = Pixel(sceneX, sceneY);
    KeepPicture("tip");

    ASSERT_TRUE(AnswerTip("MALL"));
    Step(kRestFrames);
    for (size_t i = 0; i < fronts.size(); ++i)
        EXPECT_TRUE(Alike(underTip[i], Pixel(fronts[i].first, fronts[i].second), 2))
            << "front " << i << " under the tip " << std::hex << underTip[i] << ", after it "
            << Pixel(fronts[i].first, fronts[i].second);
    EXPECT_FALSE(Alike(sceneUnderTip, Pixel(sceneX, sceneY), 8))
        << "the scene is dimmed under the tip: " << std::hex << sceneUnderTip;
}

// On a sale day in the electronics shop, each card of its department shows
// the sale price and, above it, the list price it was; the draw check of
// the walk finds no text cut or over another.
TEST_P(MallPlayTest, ASaleDayCardShowsWhatItsPriceWas) {
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        // Test hook: today's sale in the electronics shop, in place of the
        // days of waiting for the city's draw to fall on it.
        g_saleManager->currentSale = Sale{"bldg_electronics", 25.0f, 1};
    }));
    ASSERT_TRUE(EnterTheMall());
    // The shop's departments first; its one department's card opens its
    // list of cards.
    ASSERT_TRUE(ClickShown("BTN_STORE1"));
    ASSERT_TRUE(StepUntil([] {
        auto *departments = dynamic_cast<GuiGridArea *>(FindShown("GRID_BOXTYPE"));
        return departments && !departments->GetItems().empty();
    }, 600)) << Describe();
    Step(kRestFrames);
    ASSERT_TRUE(Click(static_cast<GuiGridArea *>(FindShown("GRID_BOXTYPE"))->GetItems().front()));
    KUIElement *root = KUIElement::s_root;
    ASSERT_TRUE(StepUntil([] { return FindShown("boxstore_gridarea") != nullptr; }, 600)) << Describe();
    Step(kRestFrames);
    MoveTo(10, 890);
    Step(5);
    KeepPicture("sale");
    auto *grid = dynamic_cast<GuiGridArea *>(FindShown("boxstore_gridarea", root));
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(grid->GetItems().empty());
    for (KUIElement *item : grid->GetItems()) {
        auto *card = dynamic_cast<GuiItemButton *>(item);
        ASSERT_NE(card, nullptr);
        Datum *record = g_database->GetDatum(card->GetItemRecord().id);
        ASSERT_NE(record, nullptr);
        SCOPED_TRACE(record->id);
        auto *was = dynamic_cast<GuiText *>(card->GetElement("TXT_WAS"));
        auto *cost = dynamic_cast<GuiText *>(card->GetElement("TXT_COST"));
        ASSERT_TRUE(was && cost);
        EXPECT_TRUE(was->visible);
        EXPECT_EQ(std::string(was->getText()), "was $" + FormatWithThousandsSeparator(-record->money));
        EXPECT_EQ(std::string(cost->getText()), "$" + FormatWithThousandsSeparator(-SaleManager::getSalePrice(record)));
    }
}

// The electronics and furniture shops name each thing they sell on its
// card, as the other shops do: the record's name under the price, on one
// line inside the card's column, over no other text of the card.
TEST_P(MallPlayTest, TheElectronicsAndFurnitureCardsNameTheirThings) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_TRUE(EnterTheMall());
    for (const char *front : {"BTN_STORE1", "BTN_STORE2"}) {
        SCOPED_TRACE(front);
        ASSERT_TRUE(ClickShown(front));
        ASSERT_TRUE(StepUntil([] {
            auto *departments = dynamic_cast<GuiGridArea *>(FindShown("GRID_BOXTYPE"));
            return departments && !departments->GetItems().empty();
        }, 600)) << Describe();
        Step(kRestFrames);
        ASSERT_TRUE(Click(static_cast<GuiGridArea *>(FindShown("GRID_BOXTYPE"))->GetItems().front()));
        ASSERT_TRUE(StepUntil([] { return FindShown("boxstore_gridarea") != nullptr; }, 600)) << Describe();
        Step(kRestFrames);
        KeepPicture(std::string("names_") + front);
        auto *grid = dynamic_cast<GuiGridArea *>(FindShown("boxstore_gridarea"));
        ASSERT_NE(grid, nullptr);
        ASSERT_FALSE(grid->GetItems().empty());
        for (KUIElement *item : grid->GetItems()) {
            auto *card = dynamic_cast<GuiItemButton *>(item);
            ASSERT_NE(card, nullptr);
            Datum *record = g_database->GetDatum(card->GetItemRecord().id);
            ASSERT_NE(record, nullptr);
            SCOPED_TRACE(record->id);
            auto *name = dynamic_cast<GuiText *>(card->GetElement("TXT_NAME"));
            auto *cost = dynamic_cast<GuiText *>(card->GetElement("TXT_COST"));
            ASSERT_TRUE(name && cost);
            EXPECT_TRUE(name->visible);
            EXPECT_EQ(std::string(name->getText()), record->GetName());
            EXPECT_LE(name->getTextHeight(), name->getHeight()) << "more than one line";
            EXPECT_LE(name->getLayoutWidth(), name->getWidth());
            EXPECT_GE(name->getY(), cost->getY() + cost->getTextHeight()) << "on the price";
            EXPECT_LE(name->getY() + name->getHeight(), float(grid->rowHeight)) << "into the next row";
        }
        ASSERT_TRUE(ClickTab(TabController::kTabMall));
        ASSERT_TRUE(StepUntil([] {
            KUIElement *shop = FindShown("BTN_STORE2");
            return shop && shop->getState() != 0;
        }, 600)) << Describe();
        Step(kRestFrames);
    }
}

// The way-to-work tip shows only to a player whose job is in one of the
// shops, and whatever becomes of it the Map tab leads out again: as a
// dishwasher (the diner) no tip comes and Map answers at once; as a store
// clerk (the general store) the tip comes and rings that shop, and once the
// settings opened over it are closed (which drops the tip), Map answers
// too, in the mall and in its shops.
TEST_P(MallPlayTest, TheWayToWorkTipComesOnlyForAShopJobAndNeverLeavesMapDead) {
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        // Test hook: hired on the first day; the guide's steps before the
        // way to work are done, the second challenge that ends them is not.
        g_player->SetJob(g_database->GetDatum("JOB_DISHWASHER"));
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            if (id != "GET_JOB_4" && id != "WORK_JOB_1" && id != "CHALLENGE_COMPLETE_2" &&
                id != "CHALLENGE_COMPLETE_4")
                g_tutorial->setShown(id, true, true);
    }));
    const auto leaveByMap = [this] {
        ASSERT_TRUE(ClickTab(TabController::kTabLeave));
        EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    };
    ASSERT_TRUE(EnterTheMall());
    Step(kRestFrames);
    ASSERT_FALSE(g_tutorial->isShown("CHALLENGE_COMPLETE_4"));
    EXPECT_FALSE(TopView()->IsTutorialPopupShown()) << TopView()->GetTutorialPopupID();
    leaveByMap();
    ASSERT_FALSE(HasFatalFailure());

    // Test hook: a new job in one of the shops, in place of a day's wait for
    // the job board.
    g_player->SetJob(g_database->GetDatum("JOB_CLERK"));
    ASSERT_TRUE(EnterTheMall());
    ASSERT_TRUE(WaitForTip("GET_JOB_4"));
    Step(kRestFrames);
    EXPECT_EQ(ArrowTarget(), FindShown("BTN_STORE3"));
    // Escape opens the settings over the mall; closing them drops the tip.
    ASSERT_TRUE(SettingsOpenedAndClosedOverTheBuilding());
    Step(kRestFrames);
    EXPECT_FALSE(TopView()->IsTutorialPopupShown());
    // Into a shop that is not the workplace: its tabs answer as well.
    ASSERT_TRUE(ClickShown("BTN_STORE0"));
    ASSERT_TRUE(StepUntil([] { return FindShown("TOPS") != nullptr; }, kScreenFrames))
        << Describe();
    Step(kRestFrames);
    leaveByMap();
}

// The general store's list scrolls a row at a time by its arrows, the up
// arrow as well as the down one.
TEST_P(MallPlayTest, TheGeneralStoresArrowsScrollItsList) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_TRUE(EnterTheMall());
    ASSERT_TRUE(ClickShown("BTN_STORE3"));
    GuiScrollbox *box = nullptr;
    ASSERT_TRUE(StepUntil([&box] {
        box = dynamic_cast<GuiScrollbox *>(FindShown("GENERAL_STORE_BOX"));
        return box && box->GetScrollbar() && box->GetScrollbar()->visible;
    }, 600)) << Describe();
    Step(kRestFrames);
    auto *grid = dynamic_cast<GuiGridArea *>(FindShown("boxstore_gridarea"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRow(), 0);
    ASSERT_TRUE(Click(box->GetScrollbar()->GetDownArrow()));
    Step(kRestFrames);
    ASSERT_EQ(grid->GetRow(), 1) << "the down arrow";
    ASSERT_TRUE(Click(box->GetScrollbar()->GetUpArrow()));
    Step(kRestFrames);
    EXPECT_EQ(grid->GetRow(), 0) << "the up arrow";
}

INSTANTIATE_TEST_SUITE_P(Layouts, MallPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
