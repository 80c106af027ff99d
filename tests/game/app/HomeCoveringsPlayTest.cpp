// The furniture store's wall paint and carpet played by input on the
// shipped data, in both layouts: each has a category of its own; a paint
// and a carpet chosen in colours the home does not have yet, bought in one
// checkout, leave the home's walls in the paint's colours, drawn so on the
// home's screen, and its floor covered by the new carpet alone. (A paint
// sold among the pieces of furniture was paid for and then shown nowhere.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/RGB.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/ui/panels/GuiRoomItem.h"
#include "game/ui/panels/InterfaceMall.h"
#include "game/ui/panels/InterfaceStoreCategories.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/sim/city/SaleManager.h"
#include "game/ui/screens/city/ViewBuildingMall.h"
#include "game/ui/widgets/GuiButton.h"
#include "tests/game/app/SmokeQuestActs.h"
#include "tests/support/TestSupport.h"

namespace {

class HomeCoveringsPlayTest : public smoke::SmokeQuestActs {
protected:
    // The colour chooser's last shown pick of the palette unlike `unlike`
    // (the first ones are the homes' own colours), clicked; its colours.
    RGB4 PickOtherThan(ViewBuilding *store, const std::string &palette, const RGB4 &unlike) {
        for (int32_t pick = g_database->GetNumColors(palette) - 1; pick >= 0; --pick) {
            const RGB4 colours = g_database->GetPaletteColor(palette, pick);
            const std::string name = "BTN_PICK" + std::to_string(pick);
            if (colours == unlike || !smokedays::FindShown(store->currentPanel, name)) continue;
            EXPECT_TRUE(ClickInPanel(store, name));
            return colours;
        }
        ADD_FAILURE() << "no other colour in " << palette;
        return unlike;
    }

    // The record ids of the furniture store's category cards.
    static std::vector<std::string> Categories(ViewBuildingMall *mall) {
        std::vector<std::string> ids;
        if (!mall->categoriesPanel || !mall->categoriesPanel->categoryGrid) return ids;
        for (KUIElement *entry : mall->categoriesPanel->categoryGrid->GetItems())
            if (auto *card = dynamic_cast<GuiItemButton *>(entry)) ids.push_back(card->GetItemRecord().id);
        return ids;
    }
};

TEST_P(HomeCoveringsPlayTest, PaintAndCarpetBoughtTogetherDressTheHome) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook, to skip days of work: the price of a paint and a carpet.
    GiveCash(200);
    const RGB4 wallsBefore = g_player->GetWallColors();
    std::vector<Item> room;
    g_player->GetRoomItems(room);
    RGB4 floorBefore;
    for (const Item &item : room)
        if (Datum *record = g_database->GetDatum(item.id); record && record->type == DATUM_TYPE_FLOOR)
            floorBefore = item.colors;

    auto *mall = dynamic_cast<ViewBuildingMall *>(Inside("bldg_mall"));
    ASSERT_NE(mall, nullptr) << Describe();
    ASSERT_TRUE(PanelIn(mall, "InterfaceMall"));
    GuiButton *shop = mall->mallPanel->getButtonForBuilding("bldg_furniture");
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(StepUntil([shop] { return shop->getState() != 0; }, 3000)) << "the furniture store stays shut";
    ASSERT_TRUE(Click(shop));
    ASSERT_TRUE(PanelIn(mall, "InterfaceStoreCategories"));
    const std::vector<std::string> categories = Categories(mall);
    for (const char *id : {"CATEGORY_FURNITURE", "CATEGORY_WALLS", "CATEGORY_FLOOR"})
        EXPECT_NE(std::find(categories.begin(), categories.end(), id), categories.end()) << id;

    // The paint: its category goes straight to the colours.
    ASSERT_TRUE(ClickCard(mall, "CATEGORY_WALLS"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceColor"));
    const RGB4 paint = PickOtherThan(mall, "WALL_PAINT", wallsBefore);
    ASSERT_TRUE(ClickInPanel(mall, "BTN_ACCEPT"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceStoreCategories"));

    // The carpet, from its category's cards.
    ASSERT_TRUE(ClickCard(mall, "CATEGORY_FLOOR"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceStore"));
    ASSERT_TRUE(ClickCard(mall, "FLOOR_CARPET_FLOORICON"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceColor"));
    const RGB4 carpet = PickOtherThan(mall, "FLOOR_CARPET", floorBefore);
    ASSERT_TRUE(ClickInPanel(mall, "BTN_ACCEPT"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceStoreCategories"));

    const float cashBefore = g_player->GetMoney("onhand");
    ASSERT_TRUE(ClickInPanel(mall, "BTN_BUY"));
    AcceptPopups();
    const int32_t price = SaleManager::getSalePrice(g_database->GetDatum("WALL_PAINT")) +
                          SaleManager::getSalePrice(g_database->GetDatum("FLOOR_CARPET"));
    EXPECT_EQ(g_player->GetMoney("onhand") - cashBefore, float(price));

    EXPECT_EQ(g_player->GetWallColors(), paint) << "the walls kept their colours";
    room.clear();
    g_player->GetRoomItems(room);
    std::vector<RGB4> floors;
    for (const Item &item : room)
        if (Datum *record = g_database->GetDatum(item.id); record && record->type == DATUM_TYPE_FLOOR)
            floors.push_back(item.colors);
    ASSERT_EQ(floors.size(), 1u) << "one floor covering in the room";
    EXPECT_EQ(floors.front(), carpet);

    // At home the band below the wall shows in the paint's second colour
    // (a point left of the panel that nothing stands in front of).
    ASSERT_TRUE(Out());
    ASSERT_NE(Inside(g_player->GetHome()), nullptr);
    Step(30);
    GuiRoomItem *wall = GuiRoomItem::FindPlace(g_player->GetHome() + "_wall");
    ASSERT_NE(wall, nullptr);
    float x = 0, y = 0;
    wall->localToWindow(400, 440, &x, &y);
    const auto &frames = testsupport::headless().frames;
    ASSERT_FALSE(frames.empty());
    const auto &frame = frames.back();
    ASSERT_TRUE(x >= 0 && y >= 0 && x < float(frame.width) && y < float(frame.height));
    const uint32_t shown = frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)];
    const RGB band = paint.rgb[1];
    EXPECT_NEAR(int((shown >> 16) & 0xFF), band.r, 6);
    EXPECT_NEAR(int((shown >> 8) & 0xFF), band.g, 6);
    EXPECT_NEAR(int(shown & 0xFF), band.b, 6);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HomeCoveringsPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
