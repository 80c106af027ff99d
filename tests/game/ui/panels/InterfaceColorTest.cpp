// InterfaceColor: picks, cancel and accept events, the page per colour
// count of an item, advanced mode on the gradient, the starting colours of
// what the buyer already has and the avatar creator's combined picks.
#include "game/ui/panels/InterfaceColor.h"
#include "game/ui/widgets/GuiSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "game/app/Orvanta2.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/GameData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiPalette.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/game/ui/panels/ItemFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using chartest::EventLog;

std::string Pages() {
    std::string text = "<data><interfaces><interface name=\"color\">";
    for (int page = 1; page <= 4; ++page) {
        text += "<container name=\"BASIC_" + std::to_string(page) + "\">";
        for (int pick = 0; pick < 8; ++pick)
            text += "<button name=\"BTN_PICK" + std::to_string(pick) + "\"/>";
        text += "</container><container name=\"COMMON_" + std::to_string(page) + "\">";
        for (int slot = 0; slot < page; ++slot)
            text += "<button name=\"BTN_CURRENT" + std::to_string(slot) + "_" + std::to_string(page) + "\"/>";
        // The pages the avatar creator uses name each colour's part.
        for (int slot = 0; page >= 3 && slot < page; ++slot)
            text += "<text name=\"LBL_CURRENT" + std::to_string(slot) + "_" + std::to_string(page) + "\"/>";
        text += "</container>";
    }
    text += R"(<container name="ADVANCED"><button name="BTN_MODE"/>)"
            R"(<palette name="HUE"><spritecolor name="frameColor"><file>images/fill.png</file></spritecolor>)"
            R"(<sprite name="colors"><file makecopy="true">images/colors.png</file></sprite>)"
            R"(<sprite name="colorChoiceFrame"><file>images/marker.png</file></sprite></palette>)"
            R"(</container><container name="ADVANCED_BG"/>)";
    return text + "</interface></interfaces></data>";
}

std::string Palette(const std::string &name, int numColors, const std::string &picks) {
    return "<asset name=\"" + name + "\"><palette numColors=\"" + std::to_string(numColors) + "\">" + picks +
           "</palette></asset>";
}

// The width and height a staged PNG file declares; zeros when it is missing.
std::pair<int32_t, int32_t> StagedPngSize(const std::string &name) {
    const std::string bytes = testsupport::readFile(std::string(ORVANTA_STAGED_DATA) + "/" + name);
    if (bytes.size() < 24) return {0, 0};
    auto word = [&bytes](size_t at) {
        int32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

class InterfaceColorTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        GuiPalette::RegisterFactoryRow();
        // The gradient picture: each pixel's red is its x, its green its y.
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 32; ++x)
                pixels.push_back(x | (y << 8) | 0xff000000u);
        ASSERT_TRUE(guitest::WritePng(dataFile("images/colors.png"), 32, 16, pixels));
        writeImage("images/marker.png", 4, 4);
        writeImage("images/fill.png", 4, 4);
        const std::string text = Pages();
        ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "data.xml"));
        g_gameData = &data;
        LoadRecords("mshirt\tSHIRT_A\t1\tShirt\t\t0\t0\t0\t0\t0\t0\t0\t\n");
        LoadAssets(Palette("SHIRT_A", 2,
                           R"(<color name="pick0" rgb0="#010000" rgb1="#020000"/>)"
                           R"(<color name="pick3" rgb0="#030000" rgb1="#040000"/>)") +
                   Palette("SPASKIN", 1, R"(<color name="pick7" rgb0="#0a0000"/>)") +
                   Palette("SPAHAIR", 1, R"(<color name="pick7" rgb0="#0b0000"/>)") +
                   Palette("SPAEYES", 1, R"(<color name="pick7" rgb0="#0c0000"/>)") +
                   Palette("SPALIPS", 1, R"(<color name="pick7" rgb0="#0d0000"/>)"));
    }
    void TearDown() override {
        Orvanta2::gradientColorMap.clear();
        Owner()->avatar = nullptr;
        Owner()->buyer = nullptr;
        GuiFactory::Register("palette", nullptr);
        g_gameData = nullptr;
        ItemTest::TearDown();
    }
    static bool Visible(InterfaceColor *panel, const char *name) { return panel->container(name)->visible; }
    static int32_t State(InterfaceColor *panel, const char *container, const char *name) {
        return static_cast<GuiButton *>(panel->element(container, name))->getState();
    }

    XMLData data;
};

TEST_F(InterfaceColorTest, AnItemOfTwoColoursShowsPageTwoAndAPickChangesOnlyItsSlots) {
    auto *panel = new InterfaceColor(Owner(), "bldg_clothes");
    const RGB4 before(RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9));
    panel->currentColors = before;
    EventLog log({"EVENT_COLOR_CHANGE"});
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", "SHIRT_A"));
    EXPECT_EQ(panel->numColors, 2);
    EXPECT_TRUE(Visible(panel, "BASIC_2"));
    EXPECT_FALSE(Visible(panel, "BASIC_4"));
    EXPECT_EQ(panel->startColors.rgb[0], RGB(1, 0, 0));
    EXPECT_EQ(panel->currentColors.rgb[2], RGB(9, 9, 9)) << "slots past the item's keep their colour";

    EventHandler::TriggerEvents(
        new EEventStringRGB4("EVENT_COLOR_PICK", "BTN_PICK3", panel->pickColors[3]));
    ASSERT_EQ(log.Count("EVENT_COLOR_CHANGE"), 1u);
    const RGB4 sent = log.Last<EEventStringRGB4>("EVENT_COLOR_CHANGE")->GetColors();
    EXPECT_EQ(sent.rgb[0], RGB(3, 0, 0));
    EXPECT_EQ(sent.rgb[1], RGB(4, 0, 0));
    EXPECT_EQ(sent.rgb[3], RGB(9, 9, 9));
    EXPECT_EQ(static_cast<GuiButton *>(panel->element("BASIC_2", "BTN_PICK3"))->getState(), 4);
    EXPECT_EQ(static_cast<GuiButton *>(panel->element("BASIC_2", "BTN_PICK0"))->getState(), 1);
}

// Opening the gradient marks the chosen colour's nearest point on it and
// changes nothing: the colour changes only when the player clicks it.
TEST_F(InterfaceColorTest, AdvancedModeSelectsSlotZeroAndMarksTheNearestGradientColourWithoutTakingIt) {
    auto *panel = new InterfaceColor(Owner(), "bldg_clothes");
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", "SHIRT_A"));
    panel->currentIndex = 1;
    // (1, 0, 0) is nearest to the entry sampled at (5, 3), whose pixel is
    // (5, 3, 0).
    Orvanta2::gradientColorMap = {{{0, 0, 90}, {9.0f, 9.0f}}, {{2, 1, 0}, {5.7f, 3.2f}}};
    EventLog log({"EVENT_COLOR_CHANGE", "EVENT_COLOR_CURRENT"});
    EventHandler::TriggerEvents(new EEventInt("EVENT_COLOR_MODE", 0));
    EXPECT_EQ(log.Count("EVENT_COLOR_CURRENT"), 1u) << "the current button is clicked";
    EXPECT_EQ(log.Count("EVENT_COLOR_CHANGE"), 0u) << "opening the gradient changed the colour";
    EXPECT_EQ(panel->currentIndex, 0);
    EXPECT_EQ(panel->currentColors.rgb[0], RGB(1, 0, 0));
    EXPECT_EQ(panel->currentColors.rgb[1], RGB(2, 0, 0));
    auto *hue = static_cast<GuiPalette *>(panel->element("ADVANCED", "HUE"));
    EXPECT_EQ(hue->GetChoiceFrame()->getX(), 5.0f) << "the marker stands on the nearest colour";
    EXPECT_EQ(hue->GetPickedColor(), RGB(5, 3, 0));
    EXPECT_EQ(State(panel, "COMMON_2", "BTN_CURRENT0_2"), 4);
    EXPECT_EQ(State(panel, "COMMON_2", "BTN_CURRENT1_2"), 1);
    EXPECT_EQ(State(panel, "BASIC_2", "BTN_PICK0"), 4) << "the chosen set stays chosen";
    EXPECT_FALSE(Visible(panel, "BASIC_2"));
    EXPECT_TRUE(Visible(panel, "COMMON_2"));
    EXPECT_TRUE(Visible(panel, "ADVANCED_BG"));

    EventHandler::TriggerEvents(new EEventInt("EVENT_COLOR_MODE", 4));
    EXPECT_TRUE(Visible(panel, "BASIC_2"));
    EXPECT_FALSE(Visible(panel, "ADVANCED_BG"));
    EXPECT_EQ(State(panel, "COMMON_2", "BTN_CURRENT0_2"), 1);
}

TEST_F(InterfaceColorTest, APaletteCountIsHeldToTheFourPages) {
    LoadRecords("item\tBIG_A\t1\tBig\t\t0\t0\t0\t0\t0\t0\t0\t\n"
                "item\tNONE_A\t1\tNone\t\t0\t0\t0\t0\t0\t0\t0\t\n");
    LoadAssets(Palette("BIG_A", 9, R"(<color name="pick0" rgb0="#010000" rgb3="#040000"/>)"));
    auto *panel = new InterfaceColor(Owner(), "bldg_general");
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", "BIG_A"));
    EXPECT_EQ(panel->numColors, 4);
    EXPECT_TRUE(Visible(panel, "BASIC_4"));
    EXPECT_TRUE(Visible(panel, "COMMON_4"));
    EXPECT_EQ(panel->currentColors.rgb[3], RGB(4, 0, 0));
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", "NONE_A"));
    EXPECT_EQ(panel->numColors, 1) << "no palette: one slot";
    EXPECT_TRUE(Visible(panel, "BASIC_1"));
    EXPECT_FALSE(Visible(panel, "BASIC_4"));
}

// What the item starts with, by record type: the buyer's avatar wears the
// shirt coloured and the pants with a black first colour, has eye colour
// (23, 0, 0) and drives CAR_A.
TEST_F(InterfaceColorTest, AnItemStartsWithWhatTheBuyerAlreadyHas) {
    auto record = [](const char *type, const char *id) {
        return std::string(type) + "\t" + id + "\t1\t" + id + "\t\t0\t0\t0\t0\t0\t0\t0\t\n";
    };
    LoadRecords(record("mshirt", "SHIRT_A") + record("mpants", "PANTS_B") + record("fdress", "DRESS_A") +
                record("spa", "SPAEYES") + record("spa", "SPANAILS") + record("vehicle", "CAR_A") +
                record("vehicle", "CAR_B"));
    std::string assets;
    for (const char *id : {"SHIRT_A", "PANTS_B", "DRESS_A", "SPAEYES", "SPANAILS", "CAR_A", "CAR_B"})
        assets += Palette(id, 4, R"(<color name="pick0" rgb0="#010000" rgb1="#020000" rgb2="#030000" rgb3="#040000"/>)");
    LoadAssets(assets);
    const RGB4 pickZero(RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0));
    const RGB4 shirt(RGB(31, 0, 0), RGB(32, 0, 0), RGB(33, 0, 0), RGB(34, 0, 0));
    const RGB4 car(RGB(41, 0, 0), RGB(42, 0, 0), RGB(43, 0, 0), RGB(44, 0, 0));

    auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
    avatar->SetColors(RGB4(RGB(21, 0, 0), RGB(22, 0, 0), RGB(23, 0, 0), RGB(24, 0, 0)));
    avatar->SetShirt(Item("SHIRT_A", shirt));
    avatar->SetPants(Item("PANTS_B", RGB4(RGB(), RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9))));
    Owner()->avatar = avatar;
    Player companion;
    companion.vehicle = Item("CAR_A", car);
    Owner()->buyer = &companion;

    struct Case {
        const char *item;
        RGB4 start;
    };
    const Case cases[] = {
        {"SHIRT_A", shirt},
        {"PANTS_B", pickZero},
        {"DRESS_A", pickZero},
        {"SPAEYES", RGB4(RGB(23, 0, 0), RGB(), RGB(), RGB())},
        {"SPANAILS", RGB4()},
        {"CAR_A", car},
        {"CAR_B", pickZero},
    };
    auto *panel = new InterfaceColor(Owner(), "bldg_mall");
    for (const Case &c : cases) {
        EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", c.item));
        EXPECT_EQ(panel->startColors, c.start) << c.item;
        EXPECT_EQ(panel->currentColors, c.start) << c.item;
        EXPECT_EQ(panel->pickColors[0], pickZero) << c.item;
    }
    delete panel;
    Owner()->avatar = nullptr;
    delete avatar;
    Owner()->buyer = nullptr;
}

TEST_F(InterfaceColorTest, CancellingShowsTheStartButReportsTheLastChoice) {
    auto *panel = new InterfaceColor(Owner(), "bldg_clothes");
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", "SHIRT_A"));
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_PICK", "BTN_PICK3", panel->pickColors[3]));
    EventLog log({"EVENT_COLOR_CHANGE", "EVENT_CANCEL_COLOR_FOR_ITEM", "EVENT_INTERFACE_BACK"});
    EventHandler::TriggerEvents(new EEvent("EVENT_COLOR_CANCEL"));
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.Last<EEventStringRGB4>("EVENT_COLOR_CHANGE")->GetColors(), panel->startColors);
    auto *cancel = log.Last<EEventStringItem>("EVENT_CANCEL_COLOR_FOR_ITEM");
    EXPECT_EQ(cancel->GetString(), "bldg_clothes");
    EXPECT_EQ(cancel->GetItem().colors.rgb[0], RGB(3, 0, 0));
}

TEST_F(InterfaceColorTest, TheAvatarCreatorsPicksCombineTheFourSpaPalettes) {
    auto *panel = new InterfaceColor(Owner(), "x");
    auto partLabel = [panel](int slot, int page) {
        return panel->element("COMMON_" + std::to_string(page),
                              "LBL_CURRENT" + std::to_string(slot) + "_" + std::to_string(page));
    };
    for (int page : {3, 4})
        for (int slot = 0; slot < page; ++slot) {
            ASSERT_NE(partLabel(slot, page), nullptr);
            EXPECT_FALSE(partLabel(slot, page)->visible) << "an item's colours have no part names";
        }
    panel->numColors = 3;
    panel->ShowColorPage();
    panel->SetupForAvatarPart();
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(partLabel(slot, 3)->visible) << "the part under swatch " << slot;
    EXPECT_TRUE(panel->buildingId.empty());
    EXPECT_FALSE(Visible(panel, "ADVANCED")) << "the sets come first, the gradient not over them";
    EXPECT_FALSE(Visible(panel, "ADVANCED_BG"));
    EXPECT_EQ(panel->pickColors[7], RGB4(RGB(10, 0, 0), RGB(11, 0, 0), RGB(12, 0, 0), RGB(13, 0, 0)));
    EXPECT_EQ(panel->currentColors.rgb[2], RGB(12, 0, 0));
    EXPECT_EQ(panel->currentColors.rgb[3], RGB()) << "three slots only";
    std::vector<std::string> tips;
    for (KUIElement *child = panel->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (auto *tip = dynamic_cast<GuiTip *>(child)) tips.push_back(tip->GetText().titleId);
    EXPECT_EQ(tips, (std::vector<std::string>{"AVATAR_CREATOR_PART0", "AVATAR_CREATOR_PART1", "AVATAR_CREATOR_PART2"}));
    EventLog log({"EVENT_ACCEPT_COLOR_FOR_ITEM"});
    EventHandler::TriggerEvents(new EEvent("EVENT_ACCEPT_COLOR"));
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.Last<EEventStringItem>("EVENT_ACCEPT_COLOR_FOR_ITEM")->GetString(), "");
}

// The picked colour fills the gradient's marker, both drawn with their lower
// left on the point picked: a fill larger than the marker's outline covers
// the gradient around the pick (a fill the gradient's height hid a quarter
// of it, the red end when the colour was dark). Both layouts.
TEST_F(InterfaceColorTest, ThePickedColourFitsInsideTheGradientsMarker) {
    for (const char *file : {"interfaces.dat", "interfaces_nonWide.dat"}) {
        XMLData shipped;
        ASSERT_TRUE(shipped.Load((std::string(ORVANTA_STAGED_DATA) + "/" + file).c_str(), false)) << file;
        XMLData *interfaces = shipped.GetChild("interfaces");
        XMLData *color = interfaces ? interfaces->GetChildWithProperty("interface", "name", "color") : nullptr;
        XMLData *advanced = color ? color->GetChildWithProperty("container", "name", "ADVANCED") : nullptr;
        XMLData *hue = advanced ? advanced->GetChildWithProperty("palette", "name", "HUE") : nullptr;
        ASSERT_NE(hue, nullptr) << file;
        auto picture = [hue](const char *tag, const char *name) {
            XMLData *sprite = hue->GetChildWithProperty(tag, "name", name);
            XMLData *picked = sprite ? sprite->GetChild("file") : nullptr;
            return StagedPngSize(picked ? picked->GetValue() : std::string());
        };
        const auto gradient = picture("sprite", "colors");
        const auto outline = picture("sprite", "colorChoiceFrame");
        const auto fill = picture("spritecolor", "frameColor");
        ASSERT_GT(fill.first, 0) << file;
        EXPECT_LE(fill.first, outline.first) << file;
        EXPECT_LE(fill.second, outline.second) << file;
        EXPECT_LT(outline.second * 4, gradient.second) << file << ": the marker is small beside the gradient";
    }
}

// Every shipped pet, piece of furniture and electronic of the room (cable
// box, movie player, robot vacuum), as its store hands it to the chooser: it offers eight sets of the record's own (not the black of a
// missing palette), starts on the first, a set clicked becomes the chosen
// colours, and the record's picture is a colour mask that shows them.
TEST_F(InterfaceColorTest, EveryShippedPetFurnitureAndRoomElectronicOffersItsOwnSetsAndTakesThePick) {
    const std::string staged = std::string(ORVANTA_STAGED_DATA) + "/";
    LoadRecords(testsupport::readFile(staged + "database.txt"));
    assetData = std::make_unique<XMLData>();
    ASSERT_TRUE(assetData->Load((staged + "assets.dat").c_str(), false));
    XMLData *assets = assetData->GetChild("assets");
    ASSERT_NE(assets, nullptr);
    g_database->LoadAssets(assets);
    auto *panel = new InterfaceColor(Owner(), "bldg_mall");
    int32_t checked = 0;
    for (const auto &[type, records] : g_database->recordsByType) {
        const bool colourable = (type >= DATUM_TYPE_COUCH && type <= DATUM_TYPE_WALLUNIT) ||
                                type == DATUM_TYPE_CABLEBOX || type == DATUM_TYPE_MOVIEBOX ||
                                type == DATUM_TYPE_ROOMBA || type == DATUM_TYPE_DOG || type == DATUM_TYPE_CAT ||
                                type == DATUM_TYPE_FISH;
        if (!colourable) continue;
        for (Datum *record : records) {
            const std::string id = record->id;
            ++checked;
            EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", id));
            EXPECT_GE(g_database->GetNumColors(id), 1) << id << " has a palette";
            EXPECT_NE(panel->startColors, RGB4()) << id;
            EXPECT_EQ(panel->currentColors.rgb[0], panel->pickColors[0].rgb[0]) << id << " starts on its first set";
            for (int32_t pick = 0; pick < InterfaceColor::kPickCount; ++pick) {
                EXPECT_NE(panel->pickColors[pick], RGB4()) << id << " set " << pick;
                if (pick > 0) {
                    EXPECT_NE(panel->pickColors[pick].rgb[0], panel->pickColors[0].rgb[0]) << id << " set " << pick;
                }
            }
            auto *third = dynamic_cast<GuiButton *>(
                panel->element("BASIC_" + std::to_string(panel->numColors), "BTN_PICK3"));
            ASSERT_NE(third, nullptr) << id;
            third->click();
            EXPECT_EQ(panel->currentColors.rgb[0], panel->pickColors[3].rgb[0]) << id << ": the set clicked is chosen";

            XMLData *asset = g_database->GetPalette(id);
            XMLData *sprites = asset ? asset->GetChild("sprites") : nullptr;
            EXPECT_NE(sprites ? sprites->GetChildWithProperty("spritecolor", "name", "base") : nullptr, nullptr)
                << id << "'s picture takes the colours";
        }
    }
    EXPECT_EQ(checked, 18) << "the three pets, twelve pieces of furniture and three electronics";
}

} // namespace
