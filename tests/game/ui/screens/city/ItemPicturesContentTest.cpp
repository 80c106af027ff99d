// The shipped records' pictures, looked up the way the game does: every
// record shows on an item card (a floor by its tile), every piece of
// clothing dresses each body on the avatar skeleton with its sleeves on the
// shirt's sides, every furnishing of a home shows in its place in every
// room of both layouts, a room with every place filled keeps its pieces
// apart and clear of the panels, and the panels' icons and the swatch
// exist; no picture file is missing on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/RGB.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiRoomItem.h"
#include "game/ui/screens/city/SceneRoom.h"
#include "tests/game/ui/screens/city/ContentFixture.h"

namespace {

using contenttest::Staged;

const std::vector<std::string> kItemPicturesContentRooms = {"bldg_apartment", "bldg_condo", "bldg_house", "bldg_mansion"};

// A colour mask's drawn columns: a pixel of no part is black.
struct MaskColumns {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool Drawn(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        uint8_t rgba[4];
        std::memcpy(rgba, &pixels[size_t(y) * size_t(width) + size_t(x)], 4);
        return rgba[0] + rgba[1] + rgba[2] > 30;
    }
    // The first or last drawn column of the row, or -1.
    int32_t Edge(int32_t y, bool first) const {
        for (int32_t i = 0; i < width; ++i) {
            const int32_t x = first ? i : width - 1 - i;
            if (Drawn(x, y)) return x;
        }
        return -1;
    }
};

// The shipped picture file of an asset's base layer, read; empty when the
// asset or its file is missing.
MaskColumns ReadMask(XMLData *assets, const std::string &asset) {
    MaskColumns mask;
    XMLData *node = assets ? assets->GetChildWithProperty("asset", "name", asset.c_str()) : nullptr;
    XMLData *sprites = node ? node->GetChild("sprites") : nullptr;
    XMLData *base = sprites ? sprites->GetChildWithProperty("spritecolor", "name", "base") : nullptr;
    XMLData *file = base ? base->GetChild("file") : nullptr;
    if (!file) return mask;
    const std::string path = contenttest::Staged(file->GetValue());
    const std::string bytes = testsupport::readFile(path);
    KImage picture;
    if (bytes.empty() || !picture.decodeImage(KImage::detectFormat(path.c_str()),
                                              reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()))
        return mask;
    mask.width = picture.getWidth();
    mask.height = picture.getHeight();
    mask.pixels.assign(picture.getPixels(), picture.getPixels() + size_t(mask.width) * size_t(mask.height));
    return mask;
}

// Whether the picture shows something: a layer with a size.
bool Shows(const GuiItem *item) {
    if (!item) return false;
    const GuiSprite *layers[] = {item->GetBase(), item->GetDetail(), item->GetBase2(), item->GetDetail2()};
    for (const GuiSprite *layer : layers)
        if (layer && layer->getWidth() > 1.0f && layer->getHeight() > 1.0f) return true;
    return false;
}

class ItemPicturesContentTest : public buildingtest::BuildingTest,
                                public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        g_widescreen = GetParam();
        const std::string scenes =
            testsupport::readFile(Staged(GetParam() ? "scenes.dat" : "scenes_nonWide.dat"));
        ASSERT_FALSE(scenes.empty());
        merge(scenes);
        merge(testsupport::readFile(Staged("avatars.dat")));
        const std::string assets = testsupport::readFile(Staged("assets.dat"));
        ASSERT_FALSE(assets.empty());
        merge(assets);
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
        g_database = new Database();
        g_database->LoadAssets(data.GetChild("assets"));
        g_player = new Player();
        GuiItem::RegisterFactoryRow();
        NameRegistry::ClearFailedLookups();
    }
    static std::vector<std::string> Failures() { return NameRegistry::FailedLookups(); }

    // The ids of the records of the given type codes, in table order.
    static std::vector<std::string> IdsOf(const std::set<int32_t> &types) {
        std::vector<std::string> ids;
        for (int32_t type : types)
            for (Datum *record : g_database->recordsByType[type])
                ids.push_back(record->id);
        return ids;
    }
};

TEST_P(ItemPicturesContentTest, EveryRecordShowsOnItsCard) {
    ASSERT_GT(g_database->recordsById.size(), 100u);
    auto *card = new GuiItem(KUIElement::s_root, nullptr);
    for (const auto &[key, record] : g_database->recordsById) {
        // A floor's card shows its tile (a record of its own, for the
        // card's price and texts); the floor itself shows in the room.
        const bool tile = record->id.ends_with("_FLOORICON");
        const std::vector<std::string> names =
            record->type == DATUM_TYPE_FLOOR && !tile
                ? std::vector<std::string>{record->id, record->id + "_FLOORICON"}
                : std::vector<std::string>{record->id};
        for (const std::string &name : names) {
            card->SetItemSprite(name);
            card->SetColors(g_database->GetPaletteColor(name, 0));
            EXPECT_TRUE(Shows(card)) << name;
        }
        // What can be coloured is drawn as a colour mask over its outline.
        if (g_database->GetNumColors(record->id) > 0 && record->type != DATUM_TYPE_WALL) {
            card->SetItemSprite(record->id);
            EXPECT_NE(card->GetBase(), nullptr) << record->id;
        }
    }
    delete card;
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

// Every vehicle goes through the colour chooser when bought: each one, the
// light ones an apartment has room for included, has colours to pick and a
// colour mask that takes the picked colours on its card, in the dealer's
// scene and on the map.
TEST_P(ItemPicturesContentTest, EveryVehicleTakesTheColoursChosenForIt) {
    const std::vector<std::string> vehicles = IdsOf({DATUM_TYPE_VEHICLE});
    ASSERT_GE(vehicles.size(), 7u);
    auto *picture = new GuiItem(KUIElement::s_root, nullptr);
    for (const std::string &id : vehicles) {
        EXPECT_GT(g_database->GetNumColors(id), 0) << id;
        picture->SetItemSprite(id);
        EXPECT_NE(picture->GetBase(), nullptr) << id;
    }
    delete picture;
}

TEST_P(ItemPicturesContentTest, EveryPieceOfClothingDressesEveryBody) {
    const std::vector<std::string> bodies = IdsOf({DATUM_TYPE_MBODY, DATUM_TYPE_FBODY});
    ASSERT_EQ(bodies.size(), 8u);
    const std::vector<std::string> clothes =
        IdsOf({DATUM_TYPE_FSHIRT, DATUM_TYPE_MSHIRT, DATUM_TYPE_FDRESS, DATUM_TYPE_FPANTS, DATUM_TYPE_MPANTS,
               DATUM_TYPE_FSHOES, DATUM_TYPE_MSHOES});
    ASSERT_GE(clothes.size(), 25u);
    for (const char *subcasual : {"FSHIRT_SUBCASUAL", "FPANTS_SUBCASUAL", "FSHOES_SUBCASUAL",
                                  "MSHIRT_SUBCASUAL", "MPANTS_SUBCASUAL", "MSHOES_SUBCASUAL"})
        EXPECT_NE(std::find(clothes.begin(), clothes.end(), subcasual), clothes.end()) << subcasual;
    for (const std::string &body : bodies) {
        auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
        avatar->SetMale(body[0] == 'M');
        avatar->SetBody(body);
        for (const std::string &id : clothes) {
            avatar->SetClothesByID(id, RGB4());
            const int32_t type = g_database->GetDatum(id)->type;
            std::vector<int32_t> parts = {GuiAvatar::SHIRT, GuiAvatar::SLEEVELEFT, GuiAvatar::SLEEVERIGHT};
            if (type == DATUM_TYPE_FPANTS || type == DATUM_TYPE_MPANTS) parts = {GuiAvatar::PANTS};
            if (type == DATUM_TYPE_FSHOES || type == DATUM_TYPE_MSHOES)
                parts = {GuiAvatar::SHOELEFT, GuiAvatar::SHOERIGHT};
            for (int32_t part : parts) {
                GuiItem *piece = avatar->GetPart(part);
                EXPECT_TRUE(Shows(piece)) << body << " " << id << " " << GuiAvatar::PartName(part);
                // Worn pieces take the wearer's colours: they are masks.
                EXPECT_NE(piece->GetBase(), nullptr) << body << " " << id << " " << GuiAvatar::PartName(part);
            }
        }
        delete avatar;
    }
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

// A shirt and its sleeves read as one garment on every build: each
// sleeve's inner side reaches into the shirt's side down the upper two
// thirds of the shirt, and its top stands below the shirt's top, at the
// shoulder.
TEST_P(ItemPicturesContentTest, EveryShirtsSleevesReachIntoItsSidesOnEveryBody) {
    XMLData *assets = data.GetChild("assets");
    ASSERT_NE(assets, nullptr);
    const std::vector<std::string> bodies = IdsOf({DATUM_TYPE_MBODY, DATUM_TYPE_FBODY});
    const std::vector<std::string> shirts = IdsOf({DATUM_TYPE_FSHIRT, DATUM_TYPE_MSHIRT, DATUM_TYPE_FDRESS});
    ASSERT_GE(shirts.size(), 8u);
    for (const std::string &body : bodies) {
        auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
        avatar->SetMale(body[0] == 'M');
        avatar->SetBody(body);
        for (const std::string &id : shirts) {
            avatar->SetShirtItem(id, RGB4());
            GuiItem *shirt = avatar->GetPart(GuiAvatar::SHIRT);
            const MaskColumns shirtMask = ReadMask(assets, id + "_" + body);
            ASSERT_GT(shirtMask.width, 0) << id << "_" << body;
            for (const bool left : {true, false}) {
                SCOPED_TRACE(body + " " + id + (left ? " left" : " right"));
                const std::string sleeveAsset = id + (left ? "_ARMLEFT" : "_ARMRIGHT");
                GuiItem *sleeve = avatar->GetPart(left ? GuiAvatar::SLEEVELEFT : GuiAvatar::SLEEVERIGHT);
                const MaskColumns sleeveMask = ReadMask(assets, sleeveAsset);
                ASSERT_GT(sleeveMask.width, 0) << sleeveAsset;
                float shirtTop = 0, sleeveTop = 0, unused = 0;
                int32_t shirtFirstRow = 0;
                while (shirtFirstRow < shirtMask.height && shirtMask.Edge(shirtFirstRow, true) < 0)
                    ++shirtFirstRow;
                shirt->localToWindow(0, float(shirtFirstRow), &unused, &shirtTop);
                int32_t firstRow = 0;
                while (firstRow < sleeveMask.height && sleeveMask.Edge(firstRow, true) < 0)
                    ++firstRow;
                sleeve->localToWindow(0, float(firstRow), &unused, &sleeveTop);
                EXPECT_GT(sleeveTop, shirtTop) << "the sleeve stands above the shirt's shoulder";
                int32_t rowsMet = 0;
                for (int32_t row = firstRow + 2; row < sleeveMask.height; row += 2) {
                    const int32_t inner = sleeveMask.Edge(row, !left);
                    if (inner < 0) continue;
                    float innerX = 0, atY = 0, localX = 0, localY = 0;
                    sleeve->localToWindow(float(left ? inner + 1 : inner), float(row) + 0.5f, &innerX, &atY);
                    shirt->windowToLocal(innerX, atY, &localX, &localY);
                    const int32_t shirtRow = int32_t(localY);
                    // The hem may taper: the upper two thirds count.
                    if (shirtRow < 0 || shirtRow >= shirtMask.height * 2 / 3) continue;
                    const int32_t side = shirtMask.Edge(shirtRow, left);
                    if (side < 0) continue;
                    ++rowsMet;
                    // The sleeve's inner side lies inside the shirt's side.
                    if (left)
                        EXPECT_GE(localX, float(side) + 1.0f) << "sleeve row " << row;
                    else
                        EXPECT_LE(localX, float(side)) << "sleeve row " << row;
                }
                EXPECT_GT(rowsMet, 0) << "the sleeve hangs beside the shirt, not on it";
            }
        }
        delete avatar;
    }
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

TEST_P(ItemPicturesContentTest, EveryFurnishingShowsInEveryRoom) {
    std::set<int32_t> furnishings = {DATUM_TYPE_FLOOR, DATUM_TYPE_CEILING, DATUM_TYPE_DOG, DATUM_TYPE_CAT,
                                     DATUM_TYPE_FISH};
    for (int32_t type = DATUM_TYPE_COUCH; type <= DATUM_TYPE_LAPTOP; ++type)
        furnishings.insert(type);
    const std::vector<std::string> ids = IdsOf(furnishings);
    ASSERT_GE(ids.size(), 15u);
    for (const std::string &home : kItemPicturesContentRooms) {
        auto *room = new SceneRoom(KUIElement::s_root, home);
        for (const std::string &id : ids) {
            GuiRoomItem *place =
                room->ShowItem(-1, true, false, Item(id, g_database->GetPaletteColor(id, 0)), nullptr);
            ASSERT_NE(place, nullptr) << home << " " << id;
            EXPECT_TRUE(Shows(place)) << home << " " << id;
        }
        delete room;
    }
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

// The parts of a home's screen that lie over its room, as the home screen
// lays them out (the panel at the right moves with the layout's width):
// the sidebar with the title above it and the alert column below it (three
// icons), the menu bar, the panel, the map button and the panel's tab below
// it.
struct CoveringPart {
    const char *name;
    float x0, y0, x1, y1;
};
std::vector<CoveringPart> HomeScreenParts(bool wide) {
    const float shift = wide ? 0.0f : -400.0f;
    return {{"sidebar", 0, 88, 180, 590},
            {"title", 10, 8, 292, 58},
            {"alert column", 8, 598, 68, 798},
            {"menu bar", 500 + shift / 2, 6, 1100 + shift / 2, 70},
            {"panel", 820 + shift, 110, 1560 + shift, 810},
            {"map button", 40, 836, 200, 892},
            {"panel tab", 370, 806, 530, 862}};
}

// The pieces that stand in or on another, by the groups they share: the
// wall unit with what it holds and carries, the coffee table over the rug
// with what lies on it, the side table with the fish bowl. The game console
// lies in one of the first two. Pieces overlap only within a group.
std::set<int32_t> FurnitureGroups(int32_t type) {
    enum { kWallUnit = 1, kCoffeeTable, kSideTable };
    switch (type) {
    case DATUM_TYPE_WALLUNIT:
    case DATUM_TYPE_WALLUNIT_UNDERLAY:
    case DATUM_TYPE_TV:
    case DATUM_TYPE_SPEAKERS:
    case DATUM_TYPE_CABLEBOX:
    case DATUM_TYPE_MOVIEBOX:
    case DATUM_TYPE_STEREO:
        return {kWallUnit};
    case DATUM_TYPE_RUG:
    case DATUM_TYPE_CTABLE:
    case DATUM_TYPE_LAPTOP:
        return {kCoffeeTable};
    case DATUM_TYPE_CONSOLE:
        return {kWallUnit, kCoffeeTable};
    case DATUM_TYPE_ETABLE:
    case DATUM_TYPE_FISH:
        return {kSideTable};
    default:
        return {};
    }
}

// With a piece in every place, each home's pieces stand apart from one
// another (bar a 2-pixel edge) and from every part of the screen over the
// room, inside the screen, in both layouts.
TEST_P(ItemPicturesContentTest, AFullyFurnishedRoomKeepsItsPiecesApartAndInView) {
    constexpr float kEdge = 2.0f;
    const float screenWidth = GetParam() ? 1600.0f : 1200.0f;
    std::set<int32_t> furnishings = {DATUM_TYPE_DOG, DATUM_TYPE_CAT, DATUM_TYPE_FISH};
    for (int32_t type = DATUM_TYPE_COUCH; type <= DATUM_TYPE_LAPTOP; ++type)
        furnishings.insert(type);
    const std::vector<std::string> ids = IdsOf(furnishings);
    struct Shown {
        std::string name;
        int32_t type;
        float x0, y0, x1, y1;
    };
    for (const std::string &home : kItemPicturesContentRooms) {
        SCOPED_TRACE(home);
        auto *room = new SceneRoom(KUIElement::s_root, home);
        // A piece goes to the next place of its type: each record is shown
        // once for every place of its type, so every place holds one.
        for (const std::string &id : ids) {
            auto entry = room->itemsByType.find(g_database->GetDatum(id)->type);
            const size_t places = entry == room->itemsByType.end() ? 0 : entry->second.places.size();
            for (size_t i = 0; i < places; ++i)
                room->ShowItem(-1, true, false, Item(id, g_database->GetPaletteColor(id, 0)), nullptr);
        }
        std::vector<Shown> pieces;
        for (const auto &[type, entry] : room->itemsByType) {
            if (type == DATUM_TYPE_WALL || type == DATUM_TYPE_FLOOR || type == DATUM_TYPE_CEILING) continue;
            for (GuiRoomItem *place : entry.places) {
                const std::string name = place->getName() ? place->getName() : "";
                ASSERT_TRUE(place->shown) << name << " stays empty";
                // Where the place stands once it has settled, beside the
                // piece it depends on when that one shows.
                GuiRoomItem *other = place->dependsOn.empty() ? nullptr : GuiRoomItem::FindPlace(place->dependsOn);
                const RoomPlacement &at = other && other->shown ? place->alternative : place->placement;
                place->setPosition(at.offsetX, at.offsetY);
                place->setScaleXY(at.scaleX, at.scaleY);
                Shown piece{name, type, 0, 0, 0, 0};
                place->localToWindow(0, 0, &piece.x0, &piece.y0);
                place->localToWindow(place->getWidth(), place->getHeight(), &piece.x1, &piece.y1);
                ASSERT_GT(piece.x1 - piece.x0, 1.0f) << name;
                pieces.push_back(piece);
            }
        }
        for (const Shown &piece : pieces) {
            EXPECT_TRUE(piece.x0 >= -kEdge && piece.y0 >= -kEdge && piece.x1 <= screenWidth + kEdge &&
                        piece.y1 <= 900.0f + kEdge)
                << piece.name << " leaves the screen";
            for (const CoveringPart &part : HomeScreenParts(GetParam())) {
                const float w = std::min(piece.x1, part.x1) - std::max(piece.x0, part.x0);
                const float h = std::min(piece.y1, part.y1) - std::max(piece.y0, part.y0);
                EXPECT_FALSE(w > kEdge && h > kEdge) << piece.name << " lies under the " << part.name;
            }
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const Shown &a = pieces[i], &b = pieces[j];
                const std::set<int32_t> ga = FurnitureGroups(a.type), gb = FurnitureGroups(b.type);
                if (std::any_of(ga.begin(), ga.end(), [&](int32_t g) { return gb.count(g) > 0; })) continue;
                const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                EXPECT_FALSE(w > kEdge && h > kEdge) << a.name << " and " << b.name << " overlap by " << w << " x " << h;
            }
        delete room;
    }
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

// The other way round: every kind of place in a home has records to fill
// it, and a piece the player owns and places is sold by a shop (a category
// of a sale building lists its type). A wall unit's lower part comes with
// the wall unit; walls and floors are kept to the shops' own panels.
TEST_P(ItemPicturesContentTest, EveryPlaceOfAHomeHasAPieceTheShopsSell) {
    std::set<int32_t> sold;
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_CATEGORY])
        if (auto *category = dynamic_cast<DatumCategory *>(record))
            sold.insert(category->types.begin(), category->types.end());
    for (const std::string &home : kItemPicturesContentRooms) {
        auto *room = new SceneRoom(KUIElement::s_root, home);
        ASSERT_FALSE(room->itemsByType.empty()) << home;
        for (const auto &[type, entry] : room->itemsByType) {
            const int32_t filledBy = type == DATUM_TYPE_WALLUNIT_UNDERLAY ? DATUM_TYPE_WALLUNIT : type;
            EXPECT_FALSE(g_database->recordsByType[filledBy].empty())
                << home << ": no record fills the places of type " << type;
            const bool owned = (filledBy >= DATUM_TYPE_COUCH && filledBy <= DATUM_TYPE_LAPTOP) ||
                               filledBy == DATUM_TYPE_DOG || filledBy == DATUM_TYPE_CAT || filledBy == DATUM_TYPE_FISH;
            if (owned) {
                EXPECT_TRUE(sold.count(filledBy)) << home << ": no shop sells the type " << filledBy;
            }
        }
        delete room;
    }
}

TEST_P(ItemPicturesContentTest, ThePanelsIconsAndTheSwatchHavePictures) {
    std::vector<std::string> names;
    for (const NameRegistry::Entry &entry : NameRegistry::Entries())
        if (entry.kind == "palette" && !entry.optional && entry.name.rfind("ICON_", 0) == 0)
            names.push_back(entry.name);
    ASSERT_GE(names.size(), 15u);
    names.push_back("ITEM_SWATCH");
    auto *icon = new GuiItem(KUIElement::s_root, nullptr);
    for (const std::string &name : names) {
        icon->SetItemSprite(name);
        EXPECT_TRUE(Shows(icon)) << name;
    }
    // The swatch shows the colours it is given.
    icon->SetItemSprite("ITEM_SWATCH");
    EXPECT_NE(icon->GetBase(), nullptr);
    delete icon;
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

// The avatar's four colour palettes, which the spa's treatments and the
// avatar creator share: eight picks each, every one a colour of its own.
TEST_P(ItemPicturesContentTest, TheAvatarPalettesHaveEightColours) {
    for (const char *name : {"SPASKIN", "SPAHAIR", "SPAEYES", "SPALIPS"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(g_database->GetNumColors(name), 1);
        std::set<std::string> colours;
        for (int pick = 0; pick < 8; ++pick) {
            const RGB colour = g_database->GetPaletteColor(name, pick).rgb[0];
            EXPECT_TRUE(colour.r || colour.g || colour.b) << pick;
            colours.insert(RGB::ToHexString(colour));
        }
        EXPECT_EQ(colours.size(), 8u);
    }
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

// A floor's picture is a pattern of its four parts (the boards' seam, the
// skirting's shadow, the edge; the card's checks): each colour set a floor
// can take, the random one of a new home included, has four shades of its
// own, or the floor comes out as one flat colour.
TEST_P(ItemPicturesContentTest, EveryFloorColourSetShowsTheFloorsPattern) {
    size_t checked = 0;
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_FLOOR]) {
        if (g_database->GetNumColors(record->id) == 0) continue;
        for (int pick = 0; pick < 8; ++pick) {
            const RGB4 set = g_database->GetPaletteColor(record->id, pick);
            std::set<std::string> shades;
            for (int part = 0; part < 4; ++part) shades.insert(RGB4::ToHexString(set, part));
            EXPECT_EQ(shades.size(), 4u) << record->id << " pick" << pick;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
}

// The clothes a new avatar starts in are met by name in the wardrobe and the
// pawn shop: plain words for what they are, never their record's style
// name.
TEST_P(ItemPicturesContentTest, TheDefaultClothesCarryPlainNames) {
    const struct {
        const char *id;
        const char *name;
    } defaults[] = {{"FSHIRT_SUBCASUAL", "Basic shirt"}, {"FPANTS_SUBCASUAL", "Basic pants"},
                    {"FSHOES_SUBCASUAL", "Basic shoes"}, {"MSHIRT_SUBCASUAL", "Basic shirt"},
                    {"MPANTS_SUBCASUAL", "Basic pants"}, {"MSHOES_SUBCASUAL", "Basic shoes"}};
    for (const auto &piece : defaults) {
        Datum *record = g_database->GetDatum(piece.id);
        ASSERT_NE(record, nullptr) << piece.id;
        EXPECT_EQ(record->GetName(), piece.name) << piece.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ItemPicturesContentTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? "Wide" : "Narrow";
                         });

} // namespace
