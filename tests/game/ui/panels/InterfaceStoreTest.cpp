// The mall's item grid: floors shown by their icon record, cheapest first,
// happiness and tooltips on the cards, the sale banner per store, the pet
// walking in and out, buying a pet, the pet limit, and animations of other
// elements that the panel must leave alone.
#include "game/ui/panels/InterfaceStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "tests/game/ui/panels/StoreFixture.h"

namespace {

using chartest::Record;

class InterfaceStoreTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        g_widescreen = false;
    }
    // A pet store with DOG_A (200 x 300, price 100) and DOG_B (100 x 400,
    // price 50); the store's record gives happiness 4 and energy -3.
    InterfaceStore *PetStore(float onHand = 1000.0f, float inBank = 0.0f) {
        World(Record("building", "bldg_pets", {0, 4, -3}) + Record("building", "bldg_pawnshop", {}) +
                  Record("dog", "DOG_A", {-100, 7}) + Record("dog", "DOG_B", {-50, 2}),
              onHand, inBank);
        g_player->SetTrait("energymax", 1000.0f);
        g_player->SetTrait("happiness", 50.0f);
        writeImage("images/dog_a.png", 200, 300);
        writeImage("images/dog_b.png", 100, 400);
        Assets(storetest::PictureAsset("DOG_A", "images/dog_a.png", "#010203") +
               storetest::PictureAsset("DOG_B", "images/dog_b.png"));
        auto *store = new InterfaceStore(Owner(), "mall_store_pet", "bldg_mall");
        store->ShowStoreItems("bldg_pets", {DATUM_TYPE_DOG});
        return store;
    }
    static GuiItemButton *cardOf(InterfaceStore *store, const std::string &id) {
        for (KUIElement *entry : store->grid->GetItems())
            if (static_cast<GuiItemButton *>(entry)->GetItemRecord().id == id)
                return static_cast<GuiItemButton *>(entry);
        return nullptr;
    }
    // Runs the frames of one whole pet move.
    void finishMove() {
        step(300.0);
        step(300.0);
    }
    void accept(const std::string &subject) {
        EventHandler::TriggerEvents(new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", subject, Item()));
    }
};

// [SECTION] The grid

TEST_F(InterfaceStoreTest, FloorsShowTheirIconCheapestFirstWithHappinessAndTips) {
    World(Record("floor", "FLOOR_A", {-250}) + Record("floor", "FLOOR_A_FLOORICON", {-250}) +
          Record("couch", "COUCH_300", {-300, 3}) + Record("couch", "COUCH_100", {-100, 0}) +
          Record("couch", "COUCH_200", {-1200, 2}));
    auto *store = new InterfaceStore(Owner(), "mall_store_furniture", "bldg_mall");
    ASSERT_TRUE(store->grid);
    store->ShowStoreItems("bldg_furniture", {DATUM_TYPE_COUCH, DATUM_TYPE_FLOOR});
    EXPECT_EQ(store->buildingId, "bldg_furniture");
    EXPECT_EQ(idsOf(store->grid),
              (std::vector<std::string>{"COUCH_100", "FLOOR_A_FLOORICON", "COUCH_300", "COUCH_200"}));

    struct Case {
        const char *shownId;
        const char *selects;
        bool tip;
        const char *bonus; // null: the bonus and its sprite are hidden
        const char *price;
    };
    for (const Case &c : {Case{"COUCH_100", "COUCH_100", true, nullptr, "100"},
                          Case{"FLOOR_A_FLOORICON", "FLOOR_A", false, nullptr, ""},
                          Case{"COUCH_200", "COUCH_200", true, "2", "1,200"}}) {
        SCOPED_TRACE(c.shownId);
        GuiItemButton *card = cardOf(store, c.shownId);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetElement("TXT_SLEEP_BONUS")->visible, c.bonus != nullptr);
        EXPECT_EQ(card->GetElement("happy")->visible, c.bonus != nullptr);
        if (c.bonus) {
            EXPECT_EQ(shown(card->GetElement("TXT_SLEEP_BONUS")), c.bonus);
        }

        events->Clear();
        card->OnRollOut();
        auto *tip = events->Last<EEventTip>("EVENT_TOOLTIP_HIDE");
        ASSERT_EQ(tip != nullptr, c.tip);
        if (tip) {
            const NotificationText text = tip->GetText();
            EXPECT_EQ(text.titleId, "TIP_ITEM_WITH_RELAX");
            EXPECT_EQ(text.bodyId, c.shownId);
            EXPECT_EQ(text.values, (std::vector<std::string>{std::string(c.shownId) + " name", c.price,
                                                             c.bonus ? c.bonus : "0"}));
        }
        card->click();
        auto *selected = events->Last<EEventElementString>("EVENT_STORE_ITEM_SELECT");
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->GetString(), c.selects);
        EXPECT_EQ(store->selectedId, c.selects);
    }
    delete store;
}

TEST_F(InterfaceStoreTest, TheSaleBannerBelongsToTheStoreOnSale) {
    World(Record("building", "bldg_pets", {}) + Record("dog", "DOG_A", {-100}));
    startSale("bldg_pets", 25.9f);
    struct Case {
        const char *layout;
        const char *storeId;
        std::vector<int32_t> types;
        bool banner;
    };
    for (const Case &c : {Case{"mall_store_pet", "bldg_pets", {DATUM_TYPE_DOG}, true},
                          Case{"mall_store_pet", "bldg_pets", {}, true},
                          Case{"mall_store_furniture", "bldg_furniture", {DATUM_TYPE_DOG}, false}}) {
        SCOPED_TRACE(c.storeId + std::to_string(c.types.size()));
        auto *store = new InterfaceStore(Owner(), c.layout, "bldg_mall");
        store->ShowStoreItems(c.storeId, c.types);
        EXPECT_EQ(store->grid->GetNumItems(), static_cast<int32_t>(c.types.size()));
        auto *banner = static_cast<GuiButton *>(store->element("main", "sale"));
        EXPECT_EQ(banner->visible, c.banner);
        if (c.banner) {
            EXPECT_EQ(shown(banner->GetElement("saleAmount")), "25");
            EXPECT_FALSE(banner->enabled);
        }
        delete store;
    }
}

// [SECTION] Selecting

TEST_F(InterfaceStoreTest, FurnitureGoesToThePreviewAndTheChooser) {
    World(Record("couch", "COUCH_A", {-100}));
    Assets(storetest::PictureAsset("COUCH_A", "images/icon.png", "#0a0b0c"));
    auto *store = new InterfaceStore(Owner(), "mall_store_furniture", "bldg_mall");
    store->ShowStoreItems("bldg_furniture", {DATUM_TYPE_COUCH});
    cardAt(store->grid, 0)->click();
    auto *added = events->Last<EEventIntItem>("EVENT_MALL_UPDATE_ROOM_ADD_ITEM");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetInt(), -1);
    EXPECT_EQ(added->GetItem(), Item("COUCH_A", RGB4(RGB(10, 11, 12), RGB(), RGB(), RGB())));
    EXPECT_EQ(events->Last<EEventString>("EVENT_ITEM_CHANGE")->GetString(), "COUCH_A");
    EXPECT_EQ(events->Last<EEventString>("EVENT_MALL_COLORIZE")->GetString(), "bldg_furniture");
    EXPECT_EQ(store->petPicture, nullptr);

    // Only the store's own chooser counts.
    accept("bldg_electronics");
    EXPECT_TRUE(heard("EVENT_MALL_COLOR_PICKED").empty());
    accept("bldg_furniture");
    EXPECT_EQ(heard("EVENT_MALL_COLOR_PICKED").size(), 1u);

    // An exhausted player is sent to bed and nothing is previewed.
    events->Clear();
    log.clear();
    g_player->SetTrait("energy", 0.0f);
    cardAt(store->grid, 0)->click();
    EXPECT_EQ(logged("EVENT_SET_ONLY_NOTIFICATION"),
              std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"});
    EXPECT_TRUE(heard("EVENT_ITEM_CHANGE").empty());
    delete store;
}

TEST_F(InterfaceStoreTest, PetsWalkInAndTheNextWaitsUntilTheFirstHasLeft) {
    InterfaceStore *store = PetStore();
    cardOf(store, "DOG_A")->click();
    ASSERT_TRUE(store->petPicture);
    GuiItem *first = store->petPicture;
    EXPECT_EQ(first->getX(), 1200.0f);
    EXPECT_EQ(first->GetColors(), RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()));
    EXPECT_TRUE(heard("EVENT_MALL_UPDATE_ROOM_ADD_ITEM").empty()) << "pets stay out of the room preview";
    finishMove();
    EXPECT_EQ(first->getX(), 581.0f);
    EXPECT_EQ(first->getY(), 93.0f);

    // The chooser recolours the pet on show.
    const RGB4 picked(RGB(9, 9, 9), RGB(), RGB(), RGB());
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_CHANGE", "bldg_pets", picked));
    EXPECT_EQ(first->GetColors(), picked);
    EXPECT_EQ(store->previewItem.colors, picked);

    cardOf(store, "DOG_B")->click();
    EXPECT_EQ(store->pendingItem.id, "DOG_B");
    EXPECT_EQ(store->petPicture, first) << "the first pet is on show until it has left";
    step(300.0);
    EXPECT_LT(first->getX(), 581.0f);
    step(300.0);
    EXPECT_TRUE(PendingGarbage::Marked().count(first));
    GuiItem *second = store->petPicture;
    ASSERT_TRUE(second && second != first);
    EXPECT_GT(second->getX(), 631.0f) << "it comes from the right";
    EXPECT_TRUE(store->pendingItem.id.empty());
    finishMove();
    // A tall pet stands on the line without the small pets' drop; having
    // walked in, it stays.
    EXPECT_EQ(second->getX(), 631.0f);
    EXPECT_EQ(second->getY(), 18.0f);
    EXPECT_EQ(store->petPicture, second);
    EXPECT_FALSE(PendingGarbage::Marked().count(second));

    // A cancelled chooser sends the pet away without another.
    EventHandler::TriggerEvents(new EEventStringItem("EVENT_CANCEL_COLOR_FOR_ITEM", "bldg_pets", Item()));
    finishMove();
    EXPECT_EQ(store->petPicture, nullptr);
    EXPECT_TRUE(store->leavingPictures.empty());
    delete store;
}

TEST_F(InterfaceStoreTest, AnotherElementsAnimationDeletesNothing) {
    InterfaceStore *store = PetStore();
    cardOf(store, "DOG_A")->click();
    finishMove();
    EventHandler::TriggerEvents(new EEvent("EVENT_CHANGED_TAB"));
    ASSERT_EQ(store->leavingPictures.size(), 1u);

    // A card of another panel, and one of this panel's own cards.
    auto *other = new GuiItemButton(KUIElement::s_root, nullptr);
    other->onDoneAnimating();
    cardAt(store->grid, 0)->onDoneAnimating();
    EXPECT_TRUE(PendingGarbage::Marked().empty());
    EXPECT_EQ(store->grid->GetNumItems(), 2);
    other->SetItem("DOG_A");
    EXPECT_EQ(other->GetItemRecord().id, "DOG_A");
    finishMove();
    EXPECT_EQ(store->petPicture, nullptr);
    EXPECT_EQ(PendingGarbage::Marked().size(), 1u);
    delete store;
}

// [SECTION] Buying a pet

TEST_F(InterfaceStoreTest, AcceptingBuysThePetOnShowWithCash) {
    struct Case {
        float onHand;
        float inBank;
        const char *refusal; // null: bought
    };
    for (const Case &c : {Case{100.0f, 0.0f, nullptr}, Case{99.0f, 1.0f, "COST_TOO_HIGH_BUT_IN_BANK_BODY"},
                          Case{60.0f, 30.0f, "COST_TOO_HIGH_BODY"}}) {
        SCOPED_TRACE(c.onHand);
        InterfaceStore *store = PetStore(c.onHand, c.inBank);
        cardOf(store, "DOG_A")->click();
        finishMove();
        events->Clear();
        log.clear();
        accept("bldg_pets");
        EXPECT_EQ(g_player->HasItem("DOG_A"), c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(logged("EVENT_POPUP"),
                      std::vector<std::string>{std::string("EVENT_POPUP ") + c.refusal});
            EXPECT_EQ(g_player->GetMoney("onhand"), c.onHand);
            EXPECT_TRUE(store->leavingPictures.empty());
        } else {
            EXPECT_EQ(g_player->GetMoney("onhand"), 0.0f);
            EXPECT_EQ(g_player->GetTrait("happiness"), 54.0f) << "the store's happiness, not the pet's";
            EXPECT_EQ(g_player->GetTrait("energy"), 497.0f);
            EXPECT_EQ(logged("EVENT_CART_ITEM_ADDED"),
                      std::vector<std::string>{"EVENT_CART_ITEM_ADDED_TO_PLAYER 0"});
            EXPECT_EQ(heard("EVENT_INTERFACE_BACK").size(), 1u);
            EXPECT_EQ(store->leavingPictures.size(), 1u);
        }
        delete store;
    }
}

TEST_F(InterfaceStoreTest, ThePetLimitNamesThePawnShopExceptForACompanion) {
    InterfaceStore *store = PetStore();
    g_player->home = "bldg_apartment";
    g_player->AddItem(true, Item("DOG_B", RGB4()));
    ASSERT_TRUE(g_player->HasMaxPets());
    cardOf(store, "DOG_A")->click();
    EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{"EVENT_POPUP POPUP_TOO_MANY_PETS_BODY"});
    auto *popup = events->Last<EEventPopup>("EVENT_POPUP");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetTitle(), "POPUP_TOO_MANY_PETS_TITLE");
    EXPECT_EQ(popup->GetValues(), std::vector<std::string>{"bldg_pawnshop name"});
    EXPECT_EQ(store->petPicture, nullptr);
    EXPECT_TRUE(store->selectedId.empty());

    XMLData npcTemplate;
    const std::string npcText = R"(<npc id="npc_a" name="Ann"/>)";
    ASSERT_TRUE(npcTemplate.LoadFromMemory(npcText.data(), npcText.size(), false, "npc.xml"));
    NPC companion(&npcTemplate, nullptr);
    Owner()->buyer = &companion;
    log.clear();
    cardOf(store, "DOG_A")->click();
    EXPECT_TRUE(logged("EVENT_POPUP").empty());
    ASSERT_TRUE(store->petPicture);
    finishMove();
    accept("bldg_pets");
    EXPECT_TRUE(companion.HasItem("DOG_A"));
    EXPECT_EQ(g_player->GetItemCount("DOG_A"), 0);
    EXPECT_EQ(g_player->visitScore, 7) << "the pet's own happiness";
    EXPECT_EQ(g_player->GetMoney("onhand"), 900.0f);
    Owner()->buyer = nullptr;
    delete store;
}

} // namespace
