// The pet store's category panel: the cards' records and price ranges (an
// empty kind, a running sale), and the apartment rule for the player, which
// a paying companion escapes.
#include "game/ui/panels/InterfacePetTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/widgets/FontSystem.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

using chartest::Record;

// The three cards, each with its range text.
const char *const kPetTypesLayout = R"(<data><interfaces><interface name="petTypes"><container name="main">)"
                            R"(<item_button name="BTN_DOGS"><text name="btn_costRange" stringID="RANGE"/></item_button>)"
                            R"(<item_button name="BTN_CATS"><text name="btn_costRange" stringID="RANGE"/></item_button>)"
                            R"(<item_button name="BTN_FISH"><text name="btn_costRange" stringID="RANGE"/></item_button>)"
                            R"(</container></interface></interfaces></data>)";

const std::string kPetTypesTable = Record("category", "CATEGORY_DOGS", {}) + Record("category", "CATEGORY_CATS", {}) +
                           Record("category", "CATEGORY_FISH", {}) +
                           Record("category", "CAT_PETS", {}, "dog,cat,fish\tbldg_pets") +
                           Record("dog", "DOG_A", {-100}) + Record("dog", "DOG_B", {-250}) +
                           Record("cat", "CAT_A", {-40});

class InterfacePetTypesTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        const std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                                 R"(<string name="RANGE">{0}-{1}</string><string name="PET_COST_ONE">{0}</string></strings>)";
        ASSERT_TRUE(rangeStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&rangeStrings);
        merge(kPetTypesLayout);
        World(kPetTypesTable);
        Owner()->buyer = g_player;
    }
    void TearDown() override {
        delete g_saleManager;
        g_saleManager = nullptr;
        ShopTest::TearDown();
    }
    static std::string Range(InterfacePetTypes *panel, const char *card) {
        return shown(static_cast<GuiButton *>(panel->element(card))->GetElement("btn_costRange"));
    }

    XMLData rangeStrings;
};

TEST_F(InterfacePetTypesTest, CardsShowTheirCategoryAndTheSalePriceRange) {
    auto *panel = new InterfacePetTypes(Owner());
    EXPECT_EQ(static_cast<GuiItemButton *>(panel->element("BTN_DOGS"))->GetItemRecord().id, "CATEGORY_DOGS");
    EXPECT_EQ(static_cast<GuiItemButton *>(panel->element("BTN_FISH"))->GetItemRecord().id, "CATEGORY_FISH");
    EXPECT_EQ(Range(panel, "BTN_DOGS"), "100-250");
    EXPECT_EQ(Range(panel, "BTN_CATS"), "40") << "one price, not a range";
    EXPECT_EQ(Range(panel, "BTN_FISH"), "2147483647-0") << "no fish in the table";

    // A sale at the pet store shows in a panel built while it runs.
    startSale("bldg_pets", 50.0f);
    auto *onSale = new InterfacePetTypes(Owner());
    EXPECT_EQ(Range(onSale, "BTN_DOGS"), "50-125");
    EXPECT_EQ(Range(onSale, "BTN_CATS"), "20");
    EXPECT_EQ(Range(panel, "BTN_DOGS"), "100-250") << "a built panel keeps its ranges";
}

TEST_F(InterfacePetTypesTest, AnApartmentRenterShoppingForThemselfMayOnlyBuyFish) {
    chartest::TestCharacter companion;
    struct Case {
        const char *home;
        bool withCompanion;
        const char *event;
        int32_t expectedType; // 0: the popup instead
    } cases[] = {
        {"bldg_apartment", false, "EVENT_PET_DOGS", 0},   {"bldg_apartment", false, "EVENT_PET_CATS", 0},
        {"bldg_apartment", false, "EVENT_PET_FISH", 852}, {"bldg_condo", false, "EVENT_PET_DOGS", 850},
        {"bldg_house", false, "EVENT_PET_CATS", 851},     {"bldg_apartment", true, "EVENT_PET_CATS", 851},
    };
    new InterfacePetTypes(Owner());
    chartest::EventLog events({"EVENT_POPUP", "EVENT_MALL_STORE_TYPE"});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.home) + " " + c.event + (c.withCompanion ? " companion" : ""));
        events.Clear();
        g_player->home = c.home;
        Owner()->buyer = c.withCompanion ? static_cast<Character *>(&companion) : g_player;
        EventHandler::TriggerEvents(new EEvent(c.event));
        ASSERT_EQ(events.events.size(), 1u);
        if (c.expectedType == 0) {
            auto *popup = events.Last<EEventPopup>("EVENT_POPUP");
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->GetPopupId(), "STANDARD");
            EXPECT_EQ(popup->GetTitle(), "POPUP_ONLY_FISH_IN_APARTMENT_TITLE");
            EXPECT_EQ(popup->GetBody(), "POPUP_ONLY_FISH_IN_APARTMENT_BODY");
        } else {
            auto *types = events.Last<EEventDatumTypes>("EVENT_MALL_STORE_TYPE");
            ASSERT_NE(types, nullptr);
            EXPECT_EQ(types->GetTypes(), std::vector<int32_t>{c.expectedType});
        }
    }
}

} // namespace
