// InterfaceClothes: the catalogue per category and sex, trying on and
// replacing, colouring a tried piece, checkout for the player and for a
// companion, the empty checkout and abandoning the cart.
#include "game/ui/panels/InterfaceClothes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "tests/game/ui/panels/ClothesFixture.h"

namespace {

using clothestest::Catalogue;

std::string Category(const char *container, const char *box, const char *grid, const char *tryName) {
    std::string text = std::string("<container name=\"") + container + "\"><scrollbox name=\"" + box +
                       "\"/><gridarea name=\"" + grid +
                       "\"><inner_container numVisibleCols=\"3\" numVisibleRows=\"2\" columnWidth=\"100\""
                       " rowHeight=\"100\"/></gridarea>";
    for (int which = 0; which < 2; ++which)
        text += std::string("<button name=\"") + tryName + std::to_string(which) +
                "\"><position name=\"active\" offsetX=\"500\" offsetY=\"10\"/>"
                "<position name=\"inactive\" offsetX=\"900\" offsetY=\"10\"/>"
                "<avatar name=\"AVATAR_PLAYERPARTS\"/><text name=\"label\" stringID=\"VALUE\"/></button>";
    return text + "</container>";
}

std::string Layout() {
    return "<data><interfaces><interface name=\"clothes\">" +
           Category("shirts", "TOPS", "tops_gridarea", "BTN_TRYSHIRT") +
           Category("pants", "BOTTOMS", "bottoms_gridarea", "BTN_TRYPANTS") +
           Category("shoes", "SHOES", "shoes_gridarea", "BTN_TRYSHOES") +
           R"(<container name="main"><button name="BTN_COLOR_SHIRTS"/><button name="BTN_COLOR_PANTS"/>)"
           R"(<button name="BTN_COLOR_SHOES"/><button name="BTN_BUY"><text name="TOTAL" stringID="VALUE"/></button>)"
           R"(<tooltip name="TIP_ITEM"/><template name="TEMPLATE_BTN_CLOTHING"><text name="TXT_HAPPY" stringID="VALUE"/>)"
           R"(<avatar name="AVATAR_PLAYERPARTS"/><sprite name="selected"/></template></container>)"
           "</interface></interfaces></data>";
}

const Item kOldShirt("OLD_SHIRT", RGB4());
const Item kOldPants("OLD_PANTS", RGB4());
const Item kOldShoes("OLD_SHOES", RGB4());

class InterfaceClothesTest : public clothestest::ClothesTest {
protected:
    void SetUp() override {
        ClothesTest::SetUp();
        merge(Layout());
        World(Catalogue(), 1000.0f);
        g_player->SetTrait("happiness", 10.0f);
        avatar = AvatarWearing(kOldShirt, kOldPants, kOldShoes);
    }
    void select(const std::string &id) {
        EventHandler::TriggerEvents(new EEventDatum("EVENT_CLOTHES_SELECT", g_database->GetDatum(id)));
    }
    static void raise(const char *name, int32_t value) {
        EventHandler::TriggerEvents(new EEventInt(name, value));
    }
    static GuiItemButton *card(InterfaceClothes *panel, int32_t category, const std::string &id) {
        for (GuiItemButton *entry : panel->categoryCards[category])
            if (entry->GetItemRecord().id == id) return entry;
        return nullptr;
    }
    static std::string total(InterfaceClothes *panel) {
        return shown(static_cast<GuiButton *>(panel->element("BTN_BUY"))->GetElement("TOTAL"));
    }

    GuiAvatar *avatar = nullptr;
};

TEST_F(InterfaceClothesTest, TheBuyersSexChoosesTheRecordsAndGridsRunByListPrice) {
    startSale("bldg_clothes", 50.0f);
    auto *panel = new InterfaceClothes(Owner());
    EXPECT_EQ(IdsOf({panel->categoryCards[0].begin(), panel->categoryCards[0].end()}),
              (std::vector<std::string>{"SHIRT_A", "SHIRT_B", "DRESS_A"}))
        << "creation order: shirts, then dresses";
    EXPECT_EQ(IdsOf(panel->categoryGrids[0]->GetItems()),
              (std::vector<std::string>{"SHIRT_B", "DRESS_A", "SHIRT_A"}));
    EXPECT_EQ(IdsOf(panel->categoryGrids[1]->GetItems()), std::vector<std::string>{"PANTS_A"});
    EXPECT_EQ(IdsOf(panel->categoryGrids[2]->GetItems()), std::vector<std::string>{"SHOES_A"});
    GuiItemButton *dress = card(panel, 0, "DRESS_A");
    EXPECT_EQ(shown(dress->GetElement("TXT_HAPPY")), "4") << "the store's happiness";
    EXPECT_FALSE(Marked(dress));
    EXPECT_EQ(panel->wornItems[1], kOldPants);
    EXPECT_EQ(total(panel), "0");
    EXPECT_EQ(logged("EVENT_CART"), std::vector<std::string>{"EVENT_CART_EMPTY"});

    select("DRESS_A");
    const int32_t salePrice = -SaleManager::getSalePrice(g_database->GetDatum("DRESS_A"));
    EXPECT_LT(salePrice, 30);
    EXPECT_EQ(total(panel), std::to_string(salePrice)) << "the total is at sale prices";
    delete panel;

    g_player->male = true;
    panel = new InterfaceClothes(Owner());
    for (int32_t c = 0; c < InterfaceClothes::kCategoryCount; ++c)
        EXPECT_TRUE(panel->categoryGrids[c]->GetItems().empty()) << c;
    delete panel;
}

TEST_F(InterfaceClothesTest, ADressIsTriedOnAsATopAndColouredThroughTheShirtsButton) {
    auto *panel = new InterfaceClothes(Owner());
    static_cast<GuiButton *>(panel->element("main", "BTN_COLOR_PANTS"))->click();
    EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{"EVENT_POPUP SELECT_CLOTHES_BODY"});
    EXPECT_EQ(panel->colorCategory, 1);

    select("DRESS_A");
    EXPECT_EQ(avatar->GetShirtItem().id, "DRESS_A");
    EXPECT_EQ(avatar->GetPantsItem(), kOldPants);
    log.clear();
    static_cast<GuiButton *>(panel->element("main", "BTN_COLOR_SHIRTS"))->click();
    EXPECT_EQ(log,
              (std::vector<std::string>{"EVENT_ITEM_CHANGE DRESS_A", "EVENT_MALL_COLORIZE bldg_clothes"}));

    const RGB4 red(RGB(200, 0, 0), RGB(1, 2, 3), RGB(), RGB());
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_CHANGE", "bldg_clothes", red));
    EXPECT_EQ(panel->cartItems[0], Item("DRESS_A", red));
    EXPECT_EQ(avatar->GetShirtItem(), Item("DRESS_A", red));
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_CHANGE", "bldg_furniture", RGB4()));
    EXPECT_EQ(avatar->GetShirtItem(), Item("DRESS_A", red)) << "another store's colours";

    log.clear();
    EventHandler::TriggerEvents(
        new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", "bldg_furniture", Item()));
    EventHandler::TriggerEvents(new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", "bldg_clothes", Item()));
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_CLOTHING_COLOR_PICKED"});
    delete panel;
}

TEST_F(InterfaceClothesTest, ASecondTopReplacesTheFirstAndTheSameTopChangesNothing) {
    auto *panel = new InterfaceClothes(Owner());
    GuiButton *first = panel->tryCards[0];
    GuiButton *second = panel->tryCards[1];
    raise("EVENT_CLOTHES_DESELECT", 0);
    EXPECT_EQ(logged("EVENT_CART"), std::vector<std::string>{"EVENT_CART_EMPTY"}) << "nothing chosen yet";

    select("SHIRT_A");
    step(300.0);
    EXPECT_EQ(panel->activeTryCard[0], 1);
    EXPECT_EQ(second->getX(), 500.0f);
    EXPECT_TRUE(Marked(card(panel, 0, "SHIRT_A")));
    EXPECT_EQ(shown(second->GetElement("label")), "SHIRT_A name");
    EXPECT_EQ(total(panel), "40");

    select("SHIRT_B");
    step(300.0);
    EXPECT_EQ(panel->activeTryCard[0], 0);
    EXPECT_EQ(first->getX(), 500.0f);
    EXPECT_EQ(second->getX(), 900.0f);
    EXPECT_FALSE(Marked(card(panel, 0, "SHIRT_A")));
    EXPECT_TRUE(Marked(card(panel, 0, "SHIRT_B")));
    EXPECT_EQ(panel->selectedCards[0], card(panel, 0, "SHIRT_B"));
    EXPECT_EQ(avatar->GetShirtItem().id, "SHIRT_B");
    EXPECT_EQ(total(panel), "20");

    select("SHIRT_B");
    step(300.0);
    EXPECT_EQ(panel->activeTryCard[0], 0);
    EXPECT_EQ(first->getX(), 500.0f);
    EXPECT_EQ(total(panel), "20");

    first->click();
    step(300.0);
    EXPECT_EQ(first->getX(), 900.0f) << "the current try-on card leaves";
    EXPECT_EQ(avatar->GetShirtItem(), kOldShirt);
    EXPECT_FALSE(Marked(card(panel, 0, "SHIRT_B")));
    EXPECT_EQ(total(panel), "0");
    EXPECT_EQ(logged("EVENT_CART").back(), "EVENT_CART_EMPTY");
    delete panel;
}

TEST_F(InterfaceClothesTest, CheckoutDressesTheBuyerWhenTheCashCoversTheTotal) {
    struct Case {
        float onHand;
        float inBank;
        const char *refusal;
    };
    for (const Case &c :
         {Case{35.0f, 0.0f, nullptr}, Case{34.0f, 10.0f, "EVENT_POPUP COST_TOO_HIGH_BUT_IN_BANK_BODY"},
          Case{34.0f, 0.0f, "EVENT_POPUP COST_TOO_HIGH_BODY"}}) {
        SCOPED_TRACE(c.onHand + c.inBank);
        World(Catalogue(), c.onHand, c.inBank);
        g_player->SetTrait("happiness", 10.0f);
        g_player->SetShirt(kOldShirt);
        g_player->SetPants(kOldPants);
        avatar = AvatarWearing(kOldShirt, kOldPants, kOldShoes);
        auto *panel = new InterfaceClothes(Owner());
        select("SHIRT_B");
        select("SHOES_A");
        log.clear();
        EventHandler::TriggerEvents(new EEvent("EVENT_CLOTHES_CHECKOUT"));
        if (c.refusal) {
            EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{c.refusal});
            EXPECT_FALSE(g_player->HasItem("SHIRT_B"));
            EXPECT_EQ(g_player->GetShirt(), kOldShirt);
            EXPECT_EQ(total(panel), "35") << "the cart stays";
            EXPECT_TRUE(logged("EVENT_OUTFIT_CHANGED").empty());
        } else {
            EXPECT_TRUE(g_player->HasItem("SHIRT_B"));
            EXPECT_TRUE(g_player->HasItem("SHOES_A"));
            EXPECT_EQ(g_player->GetMoney("onhand"), 0.0f);
            EXPECT_EQ(g_player->GetTrait("energy"), 494.0f);
            EXPECT_EQ(g_player->GetTrait("happiness"), 18.0f) << "the store's happiness per piece";
            EXPECT_EQ(g_player->GetShirt().id, "SHIRT_B");
            EXPECT_EQ(g_player->GetPants(), kOldPants) << "an untouched category keeps what was worn";
            EXPECT_EQ(g_player->GetShoes().id, "SHOES_A");
            EXPECT_EQ(avatar->GetShirtItem().id, "SHIRT_B");
            EXPECT_EQ(avatar->GetShoesItem().id, "SHOES_A");
            EXPECT_EQ(total(panel), "0");
            EXPECT_FALSE(panel->hasSelection);
            EXPECT_EQ(logged("EVENT_CART").back(), "EVENT_CART_EMPTY");
            EXPECT_EQ(logged("EVENT_OUTFIT_CHANGED").size(), 1u);
            EXPECT_EQ(log.back(), "EVENT_OUTFIT_CHANGED");
        }
        delete panel;
        Owner()->avatar = nullptr;
        delete avatar;
    }
}

TEST_F(InterfaceClothesTest, ACompanionGetsThePiecesAndTheScoreWhileThePlayerPays) {
    XMLData npcTemplate;
    const std::string npcText = R"(<npc id="npc_a" name="Ann"/>)";
    ASSERT_TRUE(npcTemplate.LoadFromMemory(npcText.data(), npcText.size(), false, "npc.xml"));
    auto companion = std::make_unique<NPC>(&npcTemplate, nullptr);
    Owner()->buyer = companion.get();
    auto *panel = new InterfaceClothes(Owner());
    select("DRESS_A");
    select("PANTS_A");
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOTHES_CHECKOUT"));
    EXPECT_TRUE(companion->HasItem("DRESS_A"));
    EXPECT_TRUE(companion->HasItem("PANTS_A"));
    EXPECT_FALSE(g_player->HasItem("DRESS_A"));
    EXPECT_EQ(companion->GetShirt().id, "DRESS_A");
    EXPECT_EQ(companion->GetShoes(), kOldShoes);
    EXPECT_EQ(g_player->visitScore, 12);
    EXPECT_EQ(g_player->GetMoney("onhand"), 945.0f);
    EXPECT_EQ(g_player->GetTrait("happiness"), 10.0f);
    EXPECT_EQ(g_player->GetTrait("energy"), 494.0f);
    delete panel;
}

TEST_F(InterfaceClothesTest, OnlyAPurchaseCostsEnergyAndPlaysTheCoins) {
    WriteSample("sounds/sfx/sfxCoins.wav");
    auto *panel = new InterfaceClothes(Owner());
    panel->coinSound = SoundSystem::LoadSample("sounds/sfx/sfxCoins.wav", 100, false, 1);
    ASSERT_NE(panel->coinSound, nullptr);
    sound.played.take();
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOTHES_CHECKOUT"));
    EXPECT_TRUE(sound.played.take().empty());
    EXPECT_EQ(g_player->GetTrait("energy"), 500.0f);
    EXPECT_EQ(g_player->GetMoney("onhand"), 1000.0f);
    EXPECT_EQ(g_player->GetShirt(), kOldShirt) << "the worn clothes become the player's";
    EXPECT_EQ(logged("EVENT_OUTFIT_CHANGED").size(), 1u);

    select("SHOES_A");
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOTHES_CHECKOUT"));
    EXPECT_EQ(sound.played.take().size(), 1u);
    EXPECT_EQ(g_player->GetTrait("energy"), 494.0f);
    EXPECT_EQ(g_player->GetMoney("onhand"), 985.0f);
    delete panel;
}

TEST_F(InterfaceClothesTest, AbandoningTheCartPutsTheWornClothesBackButKeepsTheCart) {
    for (const char *event : {"EVENT_STORE_CLEAR_CART_NOW", "EVENT_DROP_CLOTHES"}) {
        SCOPED_TRACE(event);
        avatar = AvatarWearing(kOldShirt, kOldPants, kOldShoes);
        auto *panel = new InterfaceClothes(Owner());
        select("SHIRT_A");
        select("PANTS_A");
        EventHandler::TriggerEvents(new EEvent(event));
        EXPECT_EQ(avatar->GetShirtItem(), kOldShirt);
        EXPECT_EQ(avatar->GetPantsItem(), kOldPants);
        EXPECT_EQ(panel->cartItems[0].id, "SHIRT_A");
        EXPECT_EQ(panel->cartItems[1].id, "PANTS_A");
        EXPECT_TRUE(Marked(card(panel, 1, "PANTS_A")));
        EXPECT_EQ(total(panel), "65");
        delete panel;
        Owner()->avatar = nullptr;
        delete avatar;
    }
}

} // namespace
