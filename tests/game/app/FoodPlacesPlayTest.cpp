// The diner and the restaurant played on the staged data in both layouts:
// the menu's cards are drawn, no text shows an unfilled slot, a chosen dish
// is shown and eating it charges and feeds the player; a player who works
// there is asked to work or eat once, and the row does not repeat the
// question's two buttons meanwhile.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/InterfaceFood.h"
#include "game/ui/panels/InterfaceWork.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuildingFood.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "tests/game/app/CityScreensPlay.h"
#include "tests/game/app/GoldenPicture.h"
#include "tests/support/TestSupport.h"

namespace {

class FoodPlacesPlayTest : public cityplay::CityScreensPlay {
protected:
    // Into the place from the map; its screen once its panel has settled.
    ViewBuildingFood *Enter(const std::string &place) {
        EXPECT_TRUE(Visit(place));
        auto *screen = dynamic_cast<ViewBuildingFood *>(TopView());
        if (!screen) return nullptr;
        StepUntil([screen] { return screen->currentPanel && !screen->currentPanel->isAnimating(); }, kScreenFrames);
        Step(10);
        return screen;
    }
    void LeaveToMap() {
        ASSERT_TRUE(ClickTab(TabController::kTabLeave));
        ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    }
    // Texts of the panel that still show a slot of their string.
    static std::vector<std::string> RawSlots(KUIElement *panel) {
        std::vector<std::string> raw;
        for (const std::string &text : ShownTexts(panel))
            if (text.find('{') != std::string::npos) raw.push_back(text);
        return raw;
    }
    static Datum *Record(GuiItemButton *card) { return g_database->GetDatum(card->GetItemRecord().id); }
    // The element is a picture of the dish, shown whole inside the frame
    // (a card's face, or the panel for the box of the chosen dish).
    static void ExpectDishShown(KUIElement *frame, KUIElement *element, const std::string &id) {
        SCOPED_TRACE(id);
        auto *picture = dynamic_cast<GuiItem *>(element);
        ASSERT_NE(picture, nullptr) << "no dish picture";
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(picture->visible);
        EXPECT_EQ(picture->GetItemID(), id);
        ASSERT_TRUE(picture->GetBase() || picture->GetDetail()) << "the dish has no picture of its own";
        int32_t left = 0, top = 0, right = 0, bottom = 0, frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
        WindowPoint(picture, 0.0f, 0.0f, left, top);
        WindowPoint(picture, picture->getWidth(), picture->getHeight(), right, bottom);
        WindowPoint(frame, 0.0f, 0.0f, frameLeft, frameTop);
        WindowPoint(frame, frame->getWidth(), frame->getHeight(), frameRight, frameBottom);
        EXPECT_GT(right - left, 40) << "the dish is drawn too small to tell";
        EXPECT_TRUE(left >= frameLeft && top >= frameTop && right <= frameRight && bottom <= frameBottom)
            << "the dish at " << left << "," << top << ".." << right << "," << bottom << " leaves " << frameLeft
            << "," << frameTop << ".." << frameRight << "," << frameBottom;
    }
    // The last frame under test-output/food/, for a person to look at.
    void WritePicture(const std::string &name) const {
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return;
        const std::string folder = std::string(testsupport::programFolder()) + "/test-output";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/food").c_str(), 0755);
        const auto &frame = frames.back();
        goldenpicture::WriteRgbPng(folder + "/food/" + std::string(GetParam() ? "wide" : "narrow") + "_" + name +
                                       ".png",
                                   frame.width, frame.height, frame.pixels);
    }
    static std::vector<int32_t> OfferedTabs(const ViewBuilding *screen) {
        std::vector<int32_t> ids;
        for (const GuiTab *tab : screen->tabRow->tabBar->tabs)
            ids.push_back(tab->tabId);
        return ids;
    }
};

TEST_P(FoodPlacesPlayTest, TheMenuIsDrawnAndEatingChargesAndFeedsOncePerDay) {
    ASSERT_TRUE(StartOnTheMap("Ann", [] { g_player->SetMoney("onhand", 200.0f); }));

    struct Place {
        const char *id;
        int32_t menu;
        // Whether the player is still hungry on arrival.
        bool hungry;
    };
    const Place places[] = {{"bldg_diner", DATUM_TYPE_MENU1, true}, {"bldg_restaurant", DATUM_TYPE_MENU2, false}};
    for (const Place &place : places) {
        SCOPED_TRACE(place.id);
        ViewBuildingFood *screen = Enter(place.id);
        ASSERT_NE(screen, nullptr) << Describe();
        InterfaceFood *panel = screen->foodPanel;
        ASSERT_EQ(screen->currentPanel, panel);
        ASSERT_EQ(panel->foodButtons.size(), g_database->recordsByType[place.menu].size());
        ASSERT_FALSE(panel->foodButtons.empty());
        EXPECT_EQ(RawSlots(panel), std::vector<std::string>{});

        // Each card is drawn: its face differs from the bare panel beside
        // the list, where nothing stands before a dish is chosen.
        for (GuiItemButton *card : panel->foodButtons) {
            int32_t x = 0, y = 0, besideX = 0, besideY = 0;
            // The grid's cell is larger than the card's face: probe the face.
            const float faceRight = float(InterfaceFood::kCardWidth) - 20.0f;
            const float faceBottom = float(InterfaceFood::kCardHeight) - 12.0f;
            WindowPoint(card, faceRight, faceBottom, x, y);
            WindowPoint(card, card->getWidth() + 300.0f, faceBottom, besideX, besideY);
            EXPECT_NE(Pixel(x, y), Pixel(besideX, besideY)) << card->GetItemRecord().id << " is not drawn";
            ExpectDishShown(card->GetElement("background"), card->GetElement("ITEM_ICON"), card->GetItemRecord().id);
        }

        WritePicture(std::string(place.id) + "_menu");

        // The cheapest dish: the costs are stored as negative money.
        GuiItemButton *cheapest = panel->foodButtons.front();
        for (GuiItemButton *card : panel->foodButtons)
            if (Record(card)->money > Record(cheapest)->money) cheapest = card;
        Datum *food = Record(cheapest);
        const std::string dish = food->GetName();
        ASSERT_TRUE(Click(cheapest));
        Step(30);
        ASSERT_EQ(panel->selectedFood, food);
        const std::vector<std::string> shown = ShownTexts(panel);
        EXPECT_NE(std::find(shown.begin(), shown.end(), dish), shown.end()) << dish << " is not shown";
        ExpectDishShown(panel->element("main", "SPR_PANEL"), panel->element("food_info", "ITEM_ICON"), food->id);
        WritePicture(std::string(place.id) + "_chosen");
        EXPECT_EQ(RawSlots(panel), std::vector<std::string>{});

        const float before = g_player->GetMoney("onhand");
        ASSERT_TRUE(ClickShown("BTN_EAT"));
        Step(10);
        auto *eat = dynamic_cast<GuiButton *>(panel->element("food_info", "BTN_EAT"));
        ASSERT_NE(eat, nullptr);
        EXPECT_TRUE(eat->GetElement("not_hungry_txt")->visible);
        if (place.hungry) {
            EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), before + float(SaleManager::getSalePrice(food)));
            EXPECT_TRUE(g_player->hasEaten);
            EXPECT_EQ(g_player->lastThingEaten, dish);
        } else {
            EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), before) << "a second meal on one day is not charged";
        }
        LeaveToMap();
    }
}

TEST_P(FoodPlacesPlayTest, AWorkerIsAskedWorkOrEatOnceAndTheRowDoesNotRepeatTheQuestion) {
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        g_player->SetMoney("onhand", 200.0f);
        g_player->SetJob(g_database->GetDatum("JOB_COOK"));
    }));
    ASSERT_EQ(g_player->GetJobBuildingID(), "bldg_restaurant");
    ViewBuildingFood *screen = Enter("bldg_restaurant");
    ASSERT_NE(screen, nullptr) << Describe();
    ASSERT_NE(screen->choicePanel, nullptr);
    ASSERT_EQ(screen->currentPanel, static_cast<Interface *>(screen->choicePanel));
    EXPECT_EQ(OfferedTabs(screen), std::vector<int32_t>{TabController::kTabLeave});
    // Where the question's two answers stand once it has settled.
    Step(kScreenFrames);
    int32_t workX = 0, workY = 0, shopX = 0, shopY = 0;
    ASSERT_NE(FindShown("BTN_CHOOSE_WORK"), nullptr);
    WindowPoint(FindShown("BTN_CHOOSE_WORK"), 0.0f, 0.0f, workX, workY);
    WindowPoint(FindShown("BTN_CHOOSE_SHOP"), 0.0f, 0.0f, shopX, shopY);

    ASSERT_TRUE(ClickShown("BTN_CHOOSE_SHOP"));
    ASSERT_TRUE(StepUntil([screen] { return screen->currentPanel == screen->foodPanel; }, kScreenFrames));
    EXPECT_EQ(OfferedTabs(screen),
              (std::vector<int32_t>{TabController::kTabLeave, TabController::kTabWork, TabController::kTabMain}));
    // The row's Work and Eat tabs stand where the question's answers stood:
    // the two keep their places from one visit to the next.
    Step(kScreenFrames);
    for (const auto &[tabId, x, y] : {std::tuple{TabController::kTabWork, workX, workY},
                                      std::tuple{TabController::kTabMain, shopX, shopY}}) {
        GuiTab *tab = screen->tabRow->tabBar->FindTab(tabId);
        ASSERT_NE(tab, nullptr) << tabId;
        // Where the tab rests in the row, less the lift of the chosen one.
        int32_t tabX = 0, tabY = 0;
        WindowPoint(tab, 0.0f, -tab->getY(), tabX, tabY);
        EXPECT_EQ(tabX, x) << "tab " << tabId;
        EXPECT_EQ(tabY, y) << "tab " << tabId;
    }
    ASSERT_TRUE(ClickTab(TabController::kTabWork));
    EXPECT_TRUE(StepUntil([screen] { return screen->currentPanel == screen->workPanel; }, kScreenFrames));
}

INSTANTIATE_TEST_SUITE_P(Layouts, FoodPlacesPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
