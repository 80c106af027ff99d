// InterfaceWardrobe: the owned garments of the player's sex as cards,
// wearing on open and on a click, saving and loading presets, an outfit
// with a category never owned, and owned lists without usable garments.
#include "game/ui/panels/InterfaceWardrobe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/panels/ClothesFixture.h"

namespace {

using clothestest::Catalogue;
using clothestest::Clothing;

std::string GridWardrobe(const char *box, const char *grid) {
    return std::string("<scrollbox name=\"") + box + "\"/><gridarea name=\"" + grid +
           "\"><inner_container numVisibleCols=\"3\" numVisibleRows=\"2\" columnWidth=\"100\" "
           "rowHeight=\"100\"/>"
           "</gridarea>";
}

// The save buttons sit in a container of their own: presets are found in
// any container.
std::string LayoutWardrobe() {
    std::string text =
        "<data><interfaces><interface name=\"wardrobe\"><container name=\"main\">" +
        GridWardrobe("SCROLLBOX_SHIRTS", "WARDROBE_GRID_SHIRT") + GridWardrobe("SCROLLBOX_PANTS", "WARDROBE_GRID_PANTS") +
        GridWardrobe("SCROLLBOX_SHOES", "WARDROBE_GRID_SHOES") +
        R"(<tooltip name="TIP_ITEM"/><text name="TXT_CURRENTSHIRT" stringID="VALUE"/>)"
        R"(<text name="TXT_CURRENTPANTS" stringID="VALUE"/><text name="TXT_CURRENTSHOES" stringID="VALUE"/>)"
        R"(<template name="TEMPLATE_BTN_ITEM"><avatar name="AVATAR_PLAYERPARTS"/><sprite name="selected"/>)"
        R"(<text name="TXT_NAME" stringID="VALUE"/></template>)";
    for (int i = 0; i < 3; ++i)
        text +=
            "<button name=\"BTN_LOAD_PRESET_" + std::to_string(i) + "\"><avatar name=\"AVATAR\"/></button>";
    text += "</container><container name=\"presets\">";
    for (int i = 0; i < 3; ++i)
        text += "<button name=\"BTN_SAVE_PRESET_" + std::to_string(i) + "\"/>";
    return text + "</container></interface></interfaces></data>";
}

const RGB4 kWardrobeRed(RGB(200, 0, 0), RGB(), RGB(), RGB());
const RGB4 kWardrobeBlue(RGB(0, 0, 200), RGB(), RGB(), RGB());

class InterfaceWardrobeTest : public clothestest::ClothesTest {
protected:
    void SetUp() override {
        ClothesTest::SetUp();
        merge(LayoutWardrobe());
        World(Catalogue() + Clothing("mshirt", "MSHIRT_A", -10));
        EventHandler::appendMemberCallback("EVENT_SET_ONLY_NOTIFICATION", this, &InterfaceWardrobeTest::Note);
        // Keys in this order: red shirt, blue shirt, pants, dress, a man's
        // shirt.
        for (const auto &[id, colours] : std::vector<std::pair<std::string, RGB4>>{{"SHIRT_A", kWardrobeRed},
                                                                                   {"SHIRT_A", kWardrobeBlue},
                                                                                   {"PANTS_A", RGB4()},
                                                                                   {"DRESS_A", RGB4()},
                                                                                   {"MSHIRT_A", RGB4()}})
            g_player->AddItemCopy(id, true, colours);
        g_player->SetShirt(Item("SHIRT_A", kWardrobeRed));
        g_player->SetPants(Item("PANTS_A", RGB4()));
        g_player->outfits.assign(3, Outfit());
    }
    void Note(EEvent *event) {
        auto *note = dynamic_cast<EEventNotification *>(event);
        NotificationText text = note->GetText();
        notes.push_back(text.bodyId + (text.values.empty() ? "" : " " + text.values[0]));
    }
    void GiveShoes() {
        g_player->AddItemCopy("SHOES_A", true, RGB4());
        g_player->SetShoes(Item("SHOES_A", RGB4()));
    }
    static GuiGridArea *grid(InterfaceWardrobe *panel, const char *name) {
        return static_cast<GuiGridArea *>(panel->element("main", name));
    }
    static GuiItemButton *cardAt(InterfaceWardrobe *panel, const char *name, size_t index) {
        return static_cast<GuiItemButton *>(grid(panel, name)->GetItems().at(index));
    }
    static void click(InterfaceWardrobe *panel, const std::string &button) {
        static_cast<GuiButton *>(panel->element(button))->click();
    }

    std::vector<std::string> notes;
};

TEST_F(InterfaceWardrobeTest, OpeningWearsTheWornGarmentsOnceWithNoCardMarked) {
    GiveShoes();
    auto *panel = new InterfaceWardrobe(KUIElement::s_root, "bldg_home");
    EXPECT_EQ(logged("EVENT_OUTFIT_CHANGED").size(), 1u);
    EXPECT_EQ(shown(panel->element("main", "TXT_CURRENTSHIRT")), "SHIRT_A name");
    EXPECT_EQ(shown(panel->element("main", "TXT_CURRENTSHOES")), "SHOES_A name");
    EXPECT_EQ(IdsOf(grid(panel, "WARDROBE_GRID_SHIRT")->GetItems()),
              (std::vector<std::string>{"SHIRT_A", "SHIRT_A"}))
        << "no dress, no man's shirt";
    EXPECT_EQ(IdsOf(grid(panel, "WARDROBE_GRID_PANTS")->GetItems()), std::vector<std::string>{"PANTS_A"});
    for (const char *name : {"WARDROBE_GRID_SHIRT", "WARDROBE_GRID_PANTS", "WARDROBE_GRID_SHOES"})
        for (KUIElement *card : grid(panel, name)->GetItems())
            EXPECT_FALSE(Marked(static_cast<GuiItemButton *>(card))) << name;
    EXPECT_EQ(panel->shirtCard, nullptr);

    log.clear();
    GuiItemButton *blue = cardAt(panel, "WARDROBE_GRID_SHIRT", 1);
    blue->click();
    EXPECT_EQ(g_player->GetShirt(), Item("SHIRT_A", kWardrobeBlue));
    EXPECT_EQ(g_player->GetPants().id, "PANTS_A");
    EXPECT_TRUE(Marked(blue));
    EXPECT_EQ(logged("EVENT_OUTFIT_CHANGED").size(), 1u);
    cardAt(panel, "WARDROBE_GRID_SHIRT", 0)->click();
    EXPECT_FALSE(Marked(blue)) << "the mark moves";
    delete panel;

    g_player->male = true;
    panel = new InterfaceWardrobe(KUIElement::s_root, "bldg_home");
    EXPECT_EQ(IdsOf(grid(panel, "WARDROBE_GRID_SHIRT")->GetItems()), std::vector<std::string>{"MSHIRT_A"});
    EXPECT_TRUE(grid(panel, "WARDROBE_GRID_PANTS")->GetItems().empty());
    delete panel;
}

TEST_F(InterfaceWardrobeTest, SavingAndLoadingPresetsCountFromOneAndMarkTheEqualCard) {
    GiveShoes();
    auto *panel = new InterfaceWardrobe(KUIElement::s_root, "bldg_home");
    click(panel, "BTN_SAVE_PRESET_2");
    EXPECT_EQ(notes, std::vector<std::string>{"NOTIFY_WARDROBE_OUTFIT_SAVED 3"});
    EXPECT_EQ(g_player->outfits[2].shirt, Item("SHIRT_A", kWardrobeRed));
    EXPECT_EQ(g_player->outfits[2].shoes.id, "SHOES_A");
    auto *figure = static_cast<GuiAvatar *>(
        static_cast<GuiButton *>(panel->element("BTN_LOAD_PRESET_2"))->GetElement("AVATAR"));
    EXPECT_EQ(figure->GetShirtItem(), Item("SHIRT_A", kWardrobeRed));

    g_player->outfits[1] = Outfit(Item("SHIRT_A", kWardrobeBlue), Item("PANTS_A", RGB4()), Item("SHOES_A", RGB4()));
    notes.clear();
    log.clear();
    click(panel, "BTN_LOAD_PRESET_1");
    EXPECT_EQ(notes, std::vector<std::string>{"NOTIFY_WARDROBE_OUTFIT_LOADED 2"});
    EXPECT_EQ(g_player->GetShirt(), Item("SHIRT_A", kWardrobeBlue));
    EXPECT_EQ(panel->shirtCard, cardAt(panel, "WARDROBE_GRID_SHIRT", 1));
    EXPECT_TRUE(Marked(cardAt(panel, "WARDROBE_GRID_SHIRT", 1)));
    EXPECT_FALSE(Marked(cardAt(panel, "WARDROBE_GRID_SHIRT", 0)));
    EXPECT_TRUE(Marked(cardAt(panel, "WARDROBE_GRID_SHOES", 0)));
    EXPECT_EQ(logged("EVENT_OUTFIT_CHANGED").size(), 1u);
    delete panel;
}

TEST_F(InterfaceWardrobeTest, AnOutfitWithoutShoesCanBeNeitherSavedNorLoaded) {
    auto *panel = new InterfaceWardrobe(KUIElement::s_root, "bldg_home");
    EXPECT_EQ(panel->ownedShoes, nullptr);
    click(panel, "BTN_SAVE_PRESET_0");
    EXPECT_EQ(logged("EVENT_POPUP"),
              std::vector<std::string>{"EVENT_POPUP WARDROBE_ERROR_INCOMPLETE_OUTFIT"});
    EXPECT_EQ(g_player->outfits[0].shirt, Item());
    g_player->outfits[0] = Outfit(Item("SHIRT_A", kWardrobeBlue), Item("PANTS_A", RGB4()), Item());
    click(panel, "BTN_LOAD_PRESET_0");
    EXPECT_EQ(notes, std::vector<std::string>{"NOTIFY_WARDROBE_OUTFIT_NOT_FOUND"});
    EXPECT_EQ(g_player->GetShirt(), Item("SHIRT_A", kWardrobeRed));
    delete panel;
}

// An owned list that exists but holds nothing usable: emptied, or holding
// only a garment whose record is gone.
TEST_F(InterfaceWardrobeTest, AnOwnedListWithoutCardsMarksNothing) {
    g_player->itemsByType[DATUM_TYPE_FSHOES];
    g_player->itemsByType[DATUM_TYPE_FPANTS] = {{90, Item("PANTS_GONE", RGB4())}};
    g_player->itemsByType[DATUM_TYPE_FSHIRT][91] = Item("SHIRT_GONE", RGB4());
    auto *panel = new InterfaceWardrobe(KUIElement::s_root, "bldg_home");
    ASSERT_NE(panel->ownedShoes, nullptr);
    EXPECT_TRUE(grid(panel, "WARDROBE_GRID_PANTS")->GetItems().empty());
    EXPECT_EQ(grid(panel, "WARDROBE_GRID_SHIRT")->GetItems().size(), 2u)
        << "a garment without a record has no card";
    EXPECT_EQ(panel->FindCardIndex(panel->ownedShoes, Item()), -1);
    EXPECT_EQ(panel->FindCardIndex(panel->ownedPants, Item("PANTS_GONE", RGB4())), -1);
    EXPECT_EQ(panel->FindCardIndex(panel->ownedShirts, Item("SHIRT_A", kWardrobeBlue)), 1);
    EXPECT_EQ(panel->FindCardIndex(panel->ownedShirts, Item("SHIRT_A", RGB4())), 0) << "no equal garment";
    panel->MarkShoesCardAt(0);
    panel->MarkShirtCardAt(5);
    EXPECT_EQ(panel->shoesCard, nullptr);
    EXPECT_EQ(panel->shirtCard, nullptr);
    click(panel, "BTN_SAVE_PRESET_1");
    EXPECT_EQ(logged("EVENT_POPUP"),
              std::vector<std::string>{"EVENT_POPUP WARDROBE_ERROR_INCOMPLETE_OUTFIT"});
    delete panel;
}

} // namespace
