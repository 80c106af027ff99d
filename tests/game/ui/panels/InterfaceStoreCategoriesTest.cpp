// The furniture and electronics stores' category panel and cart: the
// categories of the store, walls against the other categories, the cart's
// colours, one floor and one wall paint at most, removing and clearing, and
// the checkout with the store's effects per item.
#include "game/ui/panels/InterfaceStoreCategories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "tests/game/ui/panels/StoreFixture.h"

namespace {

using chartest::Record;

const RGB4 kNoColour(RGB(-1, -1, -1), RGB(-1, -1, -1), RGB(-1, -1, -1), RGB(-1, -1, -1));
const RGB4 kOldWalls(RGB(1, 1, 1), RGB(), RGB(), RGB());
const RGB4 kRed(RGB(200, 0, 0), RGB(), RGB(), RGB());
const RGB4 kBlue(RGB(0, 0, 200), RGB(), RGB(), RGB());

class InterfaceStoreCategoriesTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        World(Record("building", "bldg_furniture", {0, 5, -2}) +
              Record("category", "CATEGORY_COUCHES", {}, "couch\tbldg_furniture") +
              Record("category", "CATEGORY_TVS", {}, "tv\tbldg_electronics") +
              Record("category", "CATEGORY_FLOOR", {}, "floor\tBLDG_Furniture") +
              Record("category", "CATEGORY_WALLS", {}, "paintwall\tbldg_furniture") +
              Record("couch", "COUCH_A", {-100}) + Record("couch", "COUCH_B", {-200}) +
              Record("floor", "FLOOR_A", {-50}) + Record("floor", "FLOOR_B", {-60}) +
              Record("wall", "WALL_PAINT", {-30}));
        g_player->SetTrait("energymax", 1000.0f);
        g_player->SetTrait("happiness", 50.0f);
        g_player->walls = kOldWalls;
        Assets(storetest::PictureAsset("COUCH_A", "images/icon.png", "#0a0b0c"));
        EventHandler::appendMemberCallback("EVENT_GUIITEMBUTTON_NEEDS_A_KEY_ID", this,
                                           &InterfaceStoreCategoriesTest::GiveKey);
        panel = new InterfaceStoreCategories(Owner(), "store_category_furniture", "bldg_mall");
        panel->ShowCategories("bldg_furniture");
    }
    void TearDown() override {
        delete panel;
        StoreTest::TearDown();
    }
    // The mall's answer: each card entering the cart gets the next key.
    void GiveKey(EEvent *event) {
        auto *card = dynamic_cast<GuiItemButton *>(static_cast<EEventElement *>(event)->GetElement());
        ASSERT_TRUE(card);
        card->key = nextKey++;
    }
    void accept(const std::string &id, RGB4 colours, const std::string &subject = "bldg_furniture") {
        EventHandler::TriggerEvents(
            new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", subject, Item(id, colours)));
    }
    GuiItemButton *category(const std::string &id) {
        for (KUIElement *entry : panel->categoryGrid->GetItems())
            if (static_cast<GuiItemButton *>(entry)->GetItemRecord().id == id)
                return static_cast<GuiItemButton *>(entry);
        return nullptr;
    }
    std::vector<int32_t> removedKeys() const {
        std::vector<int32_t> keys;
        for (EEvent *event : heard("EVENT_MALL_UPDATE_ROOM_REMOVE_ITEM"))
            keys.push_back(static_cast<EEventInt *>(event)->GetInt());
        return keys;
    }
    RGB4 lastWalls(const char *name) const {
        RGB4 colours;
        if (auto *event = events->Last<EEventRGB4>(name)) event->GetColors(colours);
        return colours;
    }
    bool cartControlsShown() { return panel->element("main", "BTN_BUY")->visible; }

    InterfaceStoreCategories *panel = nullptr;
    int32_t nextKey = 10;
};

// [SECTION] Categories

TEST_F(InterfaceStoreCategoriesTest, TheStoresCategoriesLeadToGridsOrToWallPaint) {
    ASSERT_TRUE(panel->categoryGrid && panel->cart && panel->totalText);
    EXPECT_EQ(panel->buildingId, "bldg_furniture");
    EXPECT_EQ(idsOf(panel->categoryGrid),
              (std::vector<std::string>{"CATEGORY_COUCHES", "CATEGORY_FLOOR", "CATEGORY_WALLS"}));
    EXPECT_EQ(shown(panel->totalText), "0");
    EXPECT_FALSE(cartControlsShown());
    category("CATEGORY_FLOOR")->OnRollOut();
    auto *tip = events->Last<EEventTip>("EVENT_TOOLTIP_HIDE");
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->GetText().titleId, "TIP_ITEM_CATEGORY");
    EXPECT_EQ(tip->GetText().values, std::vector<std::string>{"CATEGORY_FLOOR name"});

    struct Case {
        const char *id;
        std::vector<int32_t> types; // empty: the walls
    };
    for (const Case &c : {Case{"CATEGORY_WALLS", {}}, Case{"CATEGORY_FLOOR", {DATUM_TYPE_FLOOR}},
                          Case{"CATEGORY_COUCHES", {DATUM_TYPE_COUCH}}}) {
        SCOPED_TRACE(c.id);
        events->Clear();
        category(c.id)->click();
        EXPECT_EQ(panel->wallsSelected, c.types.empty());
        if (c.types.empty()) {
            auto *added = events->Last<EEventIntItem>("EVENT_MALL_UPDATE_ROOM_ADD_ITEM");
            ASSERT_TRUE(added);
            EXPECT_EQ(added->GetInt(), -1);
            EXPECT_EQ(added->GetItem(), Item("WALL_PAINT", RGB4()));
            EXPECT_EQ(events->Last<EEventString>("EVENT_ITEM_CHANGE")->GetString(), "WALL_PAINT");
            EXPECT_EQ(events->Last<EEventString>("EVENT_MALL_COLORIZE")->GetString(), "bldg_furniture");
            EXPECT_TRUE(heard("EVENT_MALL_STORE_TYPE").empty());
        } else {
            auto *types = events->Last<EEventDatumTypes>("EVENT_MALL_STORE_TYPE");
            ASSERT_TRUE(types);
            EXPECT_EQ(types->GetTypes(), c.types);
            EXPECT_TRUE(heard("EVENT_ITEM_CHANGE").empty());
        }
    }
}

TEST_F(InterfaceStoreCategoriesTest, ShowingTheCategoriesAgainStartsAnEmptyCart) {
    category("CATEGORY_WALLS")->click();
    accept("WALL_PAINT", kRed);
    accept("COUCH_A", RGB4());
    panel->ShowCategories("bldg_furniture");
    EXPECT_EQ(panel->cart->GetNumItems(), 0);
    EXPECT_EQ(panel->wallCard, nullptr);
    EXPECT_EQ(panel->total, 0);
    EXPECT_EQ(panel->categoryGrid->GetNumItems(), 3);
    events->Clear();
    category("CATEGORY_COUCHES")->click();
    EXPECT_EQ(heard("EVENT_MALL_STORE_TYPE").size(), 1u) << "one listener however often it is filled";
}

// [SECTION] The cart

TEST_F(InterfaceStoreCategoriesTest, AcceptedItemsFillTheCartAndClicksTakeThemOut) {
    accept("COUCH_A", kNoColour);
    accept("COUCH_B", RGB4());
    accept("COUCH_A", kRed, "bldg_electronics");
    ASSERT_EQ(idsOf(panel->cart), (std::vector<std::string>{"COUCH_A", "COUCH_B"}));
    EXPECT_EQ(cardAt(panel->cart, 0)->GetItemRecord().colors, RGB4(RGB(10, 11, 12), RGB(), RGB(), RGB()));
    EXPECT_EQ(cardAt(panel->cart, 1)->GetItemRecord().colors, RGB4());
    EXPECT_EQ(cardAt(panel->cart, 0)->key, 10);
    EXPECT_EQ(cardAt(panel->cart, 1)->key, 11);
    EXPECT_EQ(panel->total, -300);
    EXPECT_EQ(shown(panel->totalText), "300");
    EXPECT_TRUE(cartControlsShown());
    EXPECT_EQ(log.back(), "EVENT_CART_OCCUPIED");

    cardAt(panel->cart, 0)->click();
    EXPECT_EQ(idsOf(panel->cart), std::vector<std::string>{"COUCH_B"});
    EXPECT_EQ(removedKeys(), std::vector<int32_t>{10});
    EXPECT_EQ(panel->total, -200);

    // A card no longer in the cart does nothing.
    EventHandler::TriggerEvents(
        new EEventElementString("EVENT_STORE_ITEM_REMOVED", category("CATEGORY_FLOOR"), ""));
    EXPECT_EQ(removedKeys(), std::vector<int32_t>{10});
    cardAt(panel->cart, 0)->click();
    EXPECT_FALSE(cartControlsShown());
    EXPECT_EQ(panel->total, 0);
}

TEST_F(InterfaceStoreCategoriesTest, OneFloorAndOneWallPaintAtMost) {
    accept("FLOOR_A", RGB4());
    accept("COUCH_A", RGB4());
    accept("FLOOR_B", RGB4());
    EXPECT_EQ(idsOf(panel->cart), (std::vector<std::string>{"COUCH_A", "FLOOR_B"}));
    EXPECT_EQ(removedKeys(), std::vector<int32_t>{10});

    events->Clear();
    category("CATEGORY_WALLS")->click();
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_CHANGE", "bldg_furniture", kRed));
    EXPECT_EQ(lastWalls("EVENT_MALL_WALL_COLOR_CHANGE"), kRed);
    accept("WALL_PAINT", kRed);
    accept("WALL_PAINT", kBlue);
    EXPECT_EQ(idsOf(panel->cart), (std::vector<std::string>{"COUCH_A", "FLOOR_B", "WALL_PAINT"}));
    ASSERT_TRUE(panel->wallCard);
    EXPECT_EQ(panel->wallCard->GetItemRecord().colors, kBlue);
    EXPECT_EQ(heard("EVENT_INTERFACE_BACK").size(), 2u);
    EXPECT_TRUE(removedKeys().empty()) << "a replaced paint is no room piece";

    // Taking the paint out puts the walls back.
    panel->wallCard->click();
    EXPECT_EQ(panel->wallCard, nullptr);
    EXPECT_EQ(lastWalls("EVENT_MALL_WALL_COLOR_CHANGE"), kOldWalls);
    EXPECT_TRUE(removedKeys().empty());
    EXPECT_EQ(panel->total, -160);

    // Another category's chooser no longer paints the walls.
    category("CATEGORY_COUCHES")->click();
    events->Clear();
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_CHANGE", "bldg_furniture", kRed));
    EXPECT_TRUE(heard("EVENT_MALL_WALL_COLOR_CHANGE").empty());
}

TEST_F(InterfaceStoreCategoriesTest, ClearingRestoresTheWallsAndEmptiesThePreview) {
    accept("COUCH_A", RGB4());
    category("CATEGORY_WALLS")->click();
    accept("WALL_PAINT", kRed);
    category("CATEGORY_FLOOR")->click();
    accept("FLOOR_A", RGB4());
    events->Clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_STORE_CLEAR_CART_NOW"));
    EXPECT_EQ(lastWalls("EVENT_MALL_WALL_COLOR_CHANGE"), kOldWalls);
    EXPECT_EQ(removedKeys(), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(panel->cart->GetNumItems(), 0);
    EXPECT_EQ(panel->wallCard, nullptr);
    EXPECT_EQ(panel->total, 0);
    EXPECT_FALSE(cartControlsShown()) << "an emptied cart keeps no buy button";
}

// [SECTION] Checkout

TEST_F(InterfaceStoreCategoriesTest, CheckoutAppliesTheStoresEffectsPerItem) {
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_MALL_CHECKOUT"));
    EXPECT_TRUE(log.empty()) << "an empty cart does nothing";

    accept("COUCH_A", RGB4());
    accept("COUCH_B", RGB4());
    accept("FLOOR_A", RGB4());
    static_cast<GuiButton *>(panel->element("main", "BTN_BUY"))->click();
    EXPECT_EQ(g_player->GetTrait("energy"), 494.0f);
    EXPECT_EQ(g_player->GetTrait("happiness"), 65.0f);
    EXPECT_EQ(g_player->GetMoney("onhand"), 650.0f);
    EXPECT_EQ(
        logged("EVENT_CART_ITEM_ADDED"),
        (std::vector<std::string>{"EVENT_CART_ITEM_ADDED_TO_PLAYER 10", "EVENT_CART_ITEM_ADDED_TO_PLAYER 11",
                                  "EVENT_CART_ITEM_ADDED_TO_PLAYER 12"}));
    EXPECT_EQ(panel->cart->GetNumItems(), 0);
    EXPECT_FALSE(cartControlsShown()) << "a bought cart keeps no buy button";
    EXPECT_EQ(heard("EVENT_MALL_REGENERATE_PLAYER_ROOM_CONTENTS").size(), 1u);
    EXPECT_EQ(logged("EVENT_SET_ONLY_NOTIFICATION"),
              std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_ITEM_BUY"});
    EXPECT_TRUE(heard("EVENT_MALL_WALL_COLOR_BOUGHT").empty());
    EXPECT_EQ(log.back(), "EVENT_SET_ONLY_NOTIFICATION NOTIFY_ITEM_BUY");
}

TEST_F(InterfaceStoreCategoriesTest, ACompanionsCheckoutScoresTheVisit) {
    XMLData npcTemplate;
    const std::string npcText = R"(<npc id="npc_a" name="Ann"/>)";
    ASSERT_TRUE(npcTemplate.LoadFromMemory(npcText.data(), npcText.size(), false, "npc.xml"));
    NPC companion(&npcTemplate, nullptr);
    Owner()->buyer = &companion;
    accept("COUCH_A", RGB4());
    accept("COUCH_B", RGB4());
    EventHandler::TriggerEvents(new EEvent("EVENT_MALL_CHECKOUT"));
    EXPECT_TRUE(companion.HasItem("COUCH_A"));
    EXPECT_EQ(g_player->visitScore, 10);
    EXPECT_EQ(g_player->GetTrait("happiness"), 50.0f);
    EXPECT_EQ(g_player->GetTrait("energy"), 496.0f);
    Owner()->buyer = nullptr;
}

TEST_F(InterfaceStoreCategoriesTest, APaintInTheCartIsBoughtAfterAnotherCategory) {
    category("CATEGORY_WALLS")->click();
    accept("WALL_PAINT", kRed);
    category("CATEGORY_COUCHES")->click();
    accept("COUCH_A", RGB4());
    EventHandler::TriggerEvents(new EEvent("EVENT_MALL_CHECKOUT"));
    EXPECT_EQ(lastWalls("EVENT_MALL_WALL_COLOR_BOUGHT"), kRed);
    EXPECT_EQ(panel->wallColours, kRed);
    EXPECT_EQ(panel->wallCard, nullptr);
}

TEST_F(InterfaceStoreCategoriesTest, ACheckoutThePlayerCannotPayKeepsTheCart) {
    g_player->SetMoney("onhand", 250.0f);
    accept("COUCH_A", RGB4());
    accept("COUCH_B", RGB4());
    EventHandler::TriggerEvents(new EEvent("EVENT_MALL_CHECKOUT"));
    EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{"EVENT_POPUP COST_TOO_HIGH_BODY"});
    EXPECT_EQ(panel->cart->GetNumItems(), 2);
    EXPECT_EQ(g_player->GetTrait("energy"), 500.0f);
    EXPECT_TRUE(heard("EVENT_MALL_REGENERATE_PLAYER_ROOM_CONTENTS").empty());
}

} // namespace
