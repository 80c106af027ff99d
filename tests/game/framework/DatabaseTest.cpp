#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/XMLData.h"
#include "tests/game/framework/DatabaseFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using DatabaseTest = DatabaseFixture;

// "type:ID=name/description" of every record in type order, table order
// within a type.
std::string byType(Database &db) {
    std::string text;
    for (auto &[type, list] : db.recordsByType)
        for (Datum *d : list)
            text += std::to_string(type) + ":" + d->id + "=" + d->name + "/" + d->description + " ";
    return text;
}

std::string byId(Database &db) {
    std::string text;
    for (auto &[id, d] : db.recordsById)
        text += id + "=" + d->name + " ";
    return text;
}

TEST_F(DatabaseTest, TableParsing) {
    struct Case {
        const char *what;
        std::string table;
        std::string types;
        std::string ids;
    } cases[] = {
        {"keyword in any case", "BUILDING\tbldg_bank\t1\tBank\nBuilding\tbldg_mall\t1\tMall\n",
         "100:BLDG_BANK=Bank/ 100:BLDG_MALL=Mall/ ", "BLDG_BANK=Bank BLDG_MALL=Mall "},
        {"no tab after the id", "item\tITEM_A\n", "", ""},
        {"one more tab", "item\tITEM_A\t\n", "450:ITEM_A=/ ", "ITEM_A= "},
        {"comment line", "#item\tITEM_A\t1\tName\n", "", ""},
        {"# in the middle ends the data", "item\tA\t1\tNa#me\tDesc\n", "450:A=Na/ ", "A=Na "},
        {"# at a field's end", "item\tA\t1\tName\tDesc#\tMore\n", "450:A=Name/Desc ", "A=Name "},
        {"two tabs give an empty field", "item\tA\t1\t\tDesc\n", "450:A=/Desc ", "A= "},
        {"CRLF equals LF", "item\tA\t1\tOne\r\nitem\tB\t1\tTwo\r\n", "450:A=One/ 450:B=Two/ ",
         "A=One B=Two "},
        {"lone CR ends a line", "item\tA\t1\tOne\ritem\tB\t1\tTwo", "450:A=One/ 450:B=Two/ ", "A=One B=Two "},
        {"duplicate id", "item\tA\t1\tFirst\nitem\ta\t1\tSecond\n", "450:A=First/ 450:A=Second/ ",
         "A=Second "},
        {"last line without a line break", "item\tA\t1\tName", "450:A=Name/ ", "A=Name "},
        {"unknown keyword, empty keyword, empty id", "thing\tA\t1\n\tB\t1\nitem\t\t1\n", "", ""},
        {"empty lines", "\n\n\r\nitem\tA\t1\tName\n\n", "450:A=Name/ ", "A=Name "},
    };
    for (const Case &c : cases) {
        Database &db = load(c.table);
        EXPECT_EQ(byType(db), c.types) << c.what;
        EXPECT_EQ(byId(db), c.ids) << c.what;
    }
}

TEST_F(DatabaseTest, CommonColumnsAndDefaults) {
    Database &db = load("item\tshort\t1\tShort\tDesc\n"
                        "item\tEMPTY\t\n"
                        "item\tfull\t0\tFull\tD\t-150\t6\t-7\t8\t9\t10\t1\t12\n"
                        "item\tbadnum\t1\tB\t\tabc\t12abc\t99999999999\n");
    Datum *shortRecord = db.GetDatum("SHORT");
    ASSERT_NE(shortRecord, nullptr);
    EXPECT_EQ(shortRecord->recordClass, DATUM_CLASS_PLAIN);
    EXPECT_EQ(shortRecord->type, DATUM_TYPE_ITEM);
    EXPECT_EQ(shortRecord->GetDescription(), "Desc");
    EXPECT_EQ(shortRecord->money + shortRecord->happiness + shortRecord->energy + shortRecord->intelligence +
                  shortRecord->charisma + shortRecord->practicality,
              0);
    EXPECT_FALSE(shortRecord->pawnable);
    EXPECT_TRUE(shortRecord->flag);
    EXPECT_FALSE(db.GetDatum("empty")->flag);

    Datum *full = db.GetDatum("Full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetID(), "FULL");
    EXPECT_FALSE(full->flag);
    EXPECT_EQ(full->GetName(), "Full");
    EXPECT_EQ(full->money, -150);
    EXPECT_EQ(full->happiness, 6);
    EXPECT_EQ(full->energy, -7);
    EXPECT_EQ(full->intelligence, 8);
    EXPECT_EQ(full->charisma, 9);
    EXPECT_EQ(full->practicality, 10);
    EXPECT_TRUE(full->pawnable);

    // Columns that are not numbers read as 0; a number past the 32-bit range
    // is held at its limit instead of wrapping.
    Datum *bad = db.GetDatum("badnum");
    EXPECT_EQ(bad->money, 0);
    EXPECT_EQ(bad->happiness, 12);
    EXPECT_EQ(bad->energy, INT32_MAX);
}

TEST_F(DatabaseTest, LookUps) {
    Database &db = load("building\tbldg_bank\t1\tBank\nBUILDING\tBLDG_NONE\t1\tNone\n");
    EXPECT_EQ(db.GetDatum("bldg_bank"), db.GetDatum("BLDG_BANK"));
    EXPECT_NE(db.GetDatum("Bldg_Bank"), nullptr);
    EXPECT_EQ(db.GetDatum(""), nullptr);
    EXPECT_EQ(db.GetDatum("BLDG_NONE"), nullptr);
    EXPECT_NE(db.GetDatum("bldg_none"), nullptr); // only the exact text is refused
    EXPECT_EQ(db.GetDatum("bldg_unknown"), nullptr);
    EXPECT_EQ(Database::TypeFromKeyword("PaintWall"), DATUM_TYPE_WALL);
    EXPECT_EQ(Database::TypeFromKeyword("wall"), DATUM_TYPE_WALL);
    EXPECT_EQ(Database::TypeFromKeyword("wallunit_underlay"), DATUM_TYPE_WALLUNIT_UNDERLAY);
    EXPECT_EQ(Database::TypeFromKeyword("walls"), 0);
    EXPECT_EQ(Database::CreateDatum(0), nullptr);
}

TEST_F(DatabaseTest, OnlyAFailedGetIsAFailedLookup) {
    Database &db = load("building\tbldg_bank\t1\tBank\n");
    NameRegistry::SetRecording(true);
    NameRegistry::ClearFailedLookups();
    EXPECT_EQ(db.FindDatum("Bldg_Bank"), db.GetDatum("BLDG_BANK"));
    EXPECT_EQ(db.FindDatum("corner_1_2"), nullptr);
    EXPECT_TRUE(NameRegistry::FailedLookups().empty());
    EXPECT_EQ(db.GetDatum("corner_1_2"), nullptr);
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{"record CORNER_1_2"});
    NameRegistry::SetRecording(false);
    NameRegistry::ClearFailedLookups();
}

TEST_F(DatabaseTest, CategoriesAndPawnList) {
    Database &db =
        load("category\tCAT_FURN\t1\tFurniture\t\t0\t0\t0\t0\t0\t0\t0\tCouch,LAMP,bogus\tFurnishings\n"
             "category\tCAT_DECOR\t1\tDecor\t\t0\t0\t0\t0\t0\t0\t0\tlamp,rug\tDecor\n"
             "category\tCAT_FURN2\t1\tMore\t\t0\t0\t0\t0\t0\t0\t0\t\tfurnishings\n"
             "couch\tCOUCH_A\t1\tSofa\t\t-100\t0\t0\t0\t0\t0\t1\n"
             "tv\tTV_A\t1\tTV\t\t-100\t0\t0\t0\t0\t0\t0\n"
             "lamp\tLAMP_A\t1\tLamp\t\t-100\t0\t0\t0\t0\t0\t1\n");
    auto *furn = dynamic_cast<DatumCategory *>(db.GetDatum("CAT_FURN"));
    ASSERT_NE(furn, nullptr);
    EXPECT_EQ(furn->recordClass, DATUM_CLASS_CATEGORY);
    EXPECT_EQ(furn->types, (std::vector<int32_t>{DATUM_TYPE_COUCH, DATUM_TYPE_LAMP, 0}));
    EXPECT_EQ(furn->GetText(), "furnishings");

    std::vector<Datum *> &furnishings = db.GetCategoryRecords("Furnishings");
    ASSERT_EQ(furnishings.size(), 2u);
    EXPECT_EQ(furnishings[0]->id, "CAT_FURN");
    EXPECT_EQ(furnishings[1]->id, "CAT_FURN2");
    EXPECT_TRUE(db.GetCategoryRecords("nothing").empty());

    EXPECT_EQ(db.GetCategoryOfType(DATUM_TYPE_COUCH), "FURNISHINGS");
    EXPECT_EQ(db.GetCategoryOfType(DATUM_TYPE_LAMP), "DECOR"); // the later category names it
    EXPECT_EQ(db.GetCategoryOfType(DATUM_TYPE_TV), "");
    EXPECT_EQ(db.GetCategoryOfDatum("couch_a"), "FURNISHINGS");
    EXPECT_EQ(db.GetCategoryOfDatum("tv_a"), "");

    ASSERT_EQ(db.pawnRecords.size(), 2u);
    EXPECT_EQ(db.pawnRecords[0]->id, "COUCH_A");
    EXPECT_EQ(db.pawnRecords[1]->id, "LAMP_A");
}

TEST_F(DatabaseTest, UnknownIdLeavesTheRecordsWalkable) {
    Database &db = load("item\tA\t1\tName\n");
    EXPECT_EQ(db.GetCategoryOfDatum("NOT_THERE"), "");
    EXPECT_EQ(db.GetDatum("NOT_THERE"), nullptr);
    for (auto &[id, record] : db.recordsById) {
        ASSERT_NE(record, nullptr) << id;
        EXPECT_FALSE(record->GetName().empty());
    }
    EXPECT_EQ(db.recordsById.size(), 1u);
}

TEST_F(DatabaseTest, MissingTableIsLoggedAndLeavesAnEmptyDatabase) {
    KMiscTools::resetLog();
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    g_database = new Database();
    std::string log = testsupport::readFile(dir.file("log.txt"));
    KMiscTools::resetLog();
    EXPECT_NE(log.find("Database()  Cannot load file 'database.txt'\n"), std::string::npos) << log;
    EXPECT_TRUE(g_database->recordsById.empty());
    EXPECT_TRUE(g_database->recordsByType[DATUM_TYPE_BUILDING].empty());
    EXPECT_EQ(g_database->GetDatum(""), nullptr);
    EXPECT_EQ(g_database->GetDatum("BLDG_NONE"), nullptr);
    EXPECT_EQ(g_database->GetDatum("BLDG_BANK"), nullptr);
}

TEST_F(DatabaseTest, ReloadStartsTheDerivedValuesAfresh) {
    const char *table = "building\tB1\t1\tOne\t\t0\t0\t0\t0\t0\t0\t0\t1\t2.7\n";
    load(table);
    load(table);
    EXPECT_EQ(g_germTotal, 2);
    // Loading the same database again replaces its table.
    g_database->Load();
    EXPECT_EQ(g_germTotal, 2);
    EXPECT_EQ(g_database->recordsByType[DATUM_TYPE_BUILDING].size(), 1u);
    EXPECT_EQ(g_database->recordsById.size(), 1u);
    g_database->Clear();
    EXPECT_TRUE(g_database->recordsById.empty());
    EXPECT_TRUE(g_database->recordsByType.empty());
    EXPECT_EQ(g_germTotal, 0) << "the derived values go with the records";
}


TEST_F(DatabaseTest, Palettes) {
    Database &db = load("");
    XMLData data;
    ASSERT_TRUE(data.LoadFromMemory(kAssets, std::strlen(kAssets), false, "assets.dat"));
    db.LoadAssets(data.GetChild("assets"));

    EXPECT_NE(db.GetPalette("WALL_PAINT"), nullptr);
    EXPECT_EQ(db.GetPalette("wall_paint"), nullptr); // names are exact
    EXPECT_EQ(db.GetNumColors("WALL_PAINT"), 3);
    EXPECT_EQ(db.GetNumColors("SKIN_A"), 7);
    EXPECT_EQ(db.GetNumColors("NO_PALETTE"), 0);
    EXPECT_EQ(db.GetNumColors("MISSING"), 0);
    EXPECT_EQ(db.GetNumColors("DUP"), 2); // the later asset replaces the earlier

    EXPECT_EQ(db.GetPaletteColor("WALL_PAINT", 0),
              RGB4(RGB(255, 128, 0), RGB(255, 128, 0), RGB(0, 0, 128), RGB()));
    EXPECT_EQ(db.GetPaletteColor("WALL_PAINT", 2), RGB4(RGB(255, 255, 255), RGB(), RGB(), RGB()));
    EXPECT_EQ(db.GetPaletteColor("WALL_PAINT", 1), RGB4());
    EXPECT_EQ(db.GetPaletteColor("NO_PALETTE", 0), RGB4());
    EXPECT_EQ(db.GetPaletteColor("MISSING", 0), RGB4());

    EXPECT_TRUE(db.IsSkinPalette("WALL_PAINT"));
    EXPECT_FALSE(db.IsSkinPalette("SKIN_A"));
    EXPECT_TRUE(db.IsSkinPalette("SKIN_B"));
    EXPECT_FALSE(db.IsSkinPalette("DUP"));
    EXPECT_FALSE(db.IsSkinPalette("NO_PALETTE"));
    EXPECT_FALSE(db.IsSkinPalette("MISSING"));
    EXPECT_EQ(db.assetsByName.count("MISSING"), 0u);
}

// The simulation's edge of the sprite preloading: each file of the asset is
// handed once to the image cache's hook (the screens' cache keeps it, see
// DatabaseSpritesTest); names that would leave the data never reach it.
std::vector<std::string> g_keptImages;

TEST_F(DatabaseTest, SpritePreloadingHandsEachFileToTheImageCacheOnce) {
    auto *const savedHook = Database::keepImage;
    g_keptImages.clear();
    Database::keepImage = [](const char *fileName) { g_keptImages.emplace_back(fileName); };
    Database &db = load("");
    XMLData data;
    ASSERT_TRUE(data.LoadFromMemory(kAssets, std::strlen(kAssets), false, "assets.dat"));
    db.LoadAssets(data.GetChild("assets"));

    Database::CacheSprites("BLDG_BANK");
    Database::CacheSprites("WALL_PAINT");
    Database::CacheSprites("MISSING");
    EXPECT_EQ(g_keptImages, (std::vector<std::string>{"images/a.png", "images/b.png", "images/c.png"}));
    // Names that would leave the data are refused, never looked up.
    g_keptImages.clear();
    Database::CacheSprites("ESCAPING");
    EXPECT_TRUE(g_keptImages.empty());
    Database::keepImage = savedHook;
}

TEST(DatabaseColour, ColorFromHex) {
    struct Case {
        const char *text;
        RGB colour;
    } cases[] = {
        {"#12ff8000", RGB(255, 128, 0)},
        {"#ff8000", RGB(255, 128, 0)},
        {"#FF8000", RGB(255, 128, 0)},
        {"#ff", RGB(0, 0, 255)},
        {"#123456789", RGB(0x34, 0x56, 0x78)},
        {"ff8000", RGB()},
        {"#", RGB()},
        {"# ff", RGB()},
        {"#-1", RGB()},
        {"#0x12", RGB()},
        {"", RGB()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorFromHex(c.text), c.colour) << c.text;
}

} // namespace
