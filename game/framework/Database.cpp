// The record database: reading "database.txt", the keyword table, the
// look-ups by id, type and category, and the assets of the merged XML data.
#include "game/framework/Database.h"

#include <climits>
#include <cstdio>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "game/framework/Debug.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

Database *g_database = nullptr;

namespace {

struct Keyword {
    const char *text;
    int32_t code;
};

const Keyword kKeywords[] = {
    {"building", DATUM_TYPE_BUILDING},
    {"mbody", DATUM_TYPE_MBODY},
    {"mhead", DATUM_TYPE_MHEAD},
    {"fbody", DATUM_TYPE_FBODY},
    {"fhead", DATUM_TYPE_FHEAD},
    {"npchead", DATUM_TYPE_NPCHEAD},
    {"job", DATUM_TYPE_JOB},
    {"investment", DATUM_TYPE_INVESTMENT},
    {"univ", DATUM_TYPE_UNIV},
    {"college", DATUM_TYPE_COLLEGE},
    {"gym", DATUM_TYPE_GYM},
    {"category", DATUM_TYPE_CATEGORY},
    {"wall", DATUM_TYPE_WALL},
    {"paintwall", DATUM_TYPE_WALL},
    {"floor", DATUM_TYPE_FLOOR},
    {"ceiling", DATUM_TYPE_CEILING},
    {"couch", DATUM_TYPE_COUCH},
    {"ctable", DATUM_TYPE_CTABLE},
    {"etable", DATUM_TYPE_ETABLE},
    {"lamp", DATUM_TYPE_LAMP},
    {"curtains", DATUM_TYPE_CURTAINS},
    {"lplant", DATUM_TYPE_LPLANT},
    {"rug", DATUM_TYPE_RUG},
    {"spainting", DATUM_TYPE_SPAINTING},
    {"lpainting", DATUM_TYPE_LPAINTING},
    {"hanging", DATUM_TYPE_HANGING},
    {"shelf", DATUM_TYPE_SHELF},
    {"wallunit", DATUM_TYPE_WALLUNIT},
    {"wallunit_underlay", DATUM_TYPE_WALLUNIT_UNDERLAY},
    {"tv", DATUM_TYPE_TV},
    {"speakers", DATUM_TYPE_SPEAKERS},
    {"cablebox", DATUM_TYPE_CABLEBOX},
    {"moviebox", DATUM_TYPE_MOVIEBOX},
    {"console", DATUM_TYPE_CONSOLE},
    {"stereo", DATUM_TYPE_STEREO},
    {"roomba", DATUM_TYPE_ROOMBA},
    {"laptop", DATUM_TYPE_LAPTOP},
    {"fshirt", DATUM_TYPE_FSHIRT},
    {"fdress", DATUM_TYPE_FDRESS},
    {"fpants", DATUM_TYPE_FPANTS},
    {"fshoes", DATUM_TYPE_FSHOES},
    {"mshirt", DATUM_TYPE_MSHIRT},
    {"mpants", DATUM_TYPE_MPANTS},
    {"mshoes", DATUM_TYPE_MSHOES},
    {"clothing_types", DATUM_TYPE_CLOTHING_TYPES},
    {"item", DATUM_TYPE_ITEM},
    {"spa", DATUM_TYPE_SPA},
    {"vehicle", DATUM_TYPE_VEHICLE},
    {"menu1", DATUM_TYPE_MENU1},
    {"menu2", DATUM_TYPE_MENU2},
    {"game", DATUM_TYPE_GAME},
    {"ride", DATUM_TYPE_RIDE},
    {"daycare", DATUM_TYPE_DAYCARE},
    {"activity", DATUM_TYPE_ACTIVITY},
    {"train", DATUM_TYPE_TRAIN},
    {"cruise", DATUM_TYPE_CRUISE},
    {"airplane", DATUM_TYPE_AIRPLANE},
    {"spaceship", DATUM_TYPE_SPACESHIP},
    {"dog", DATUM_TYPE_DOG},
    {"cat", DATUM_TYPE_CAT},
    {"fish", DATUM_TYPE_FISH},
    {"hospital", DATUM_TYPE_HOSPITAL},
    {"police", DATUM_TYPE_POLICE},
    {"relax", DATUM_TYPE_RELAX},
    {"research", DATUM_TYPE_RESEARCH},
    {"apartment", DATUM_TYPE_APARTMENT},
    {"condo", DATUM_TYPE_CONDO},
    {"house", DATUM_TYPE_HOUSE},
    {"upgrade", DATUM_TYPE_UPGRADE},
    {"trophy", DATUM_TYPE_TROPHY},
    {"anyitem", DATUM_TYPE_ANYITEM},
    {"anytype", DATUM_TYPE_ANYTYPE},
};

} // namespace

// [SECTION] Life cycle

Database::Database() {
    Load();
}

Database::~Database() {
    Clear();
}

void Database::Clear() {
    // The process-wide values derived from the records go with them, so a
    // table read again does not add the germ weights twice.
    Datum::ResetGlobals();
    recordsById.clear();
    recordsByType.clear();
    assetsByName.clear();
    categoryRecordsByName.clear();
    categoryNameByType.clear();
    pawnRecords.clear();
    records.clear();
}

// [SECTION] Reading the table

void Database::Load() {
    // A second load replaces the table instead of filing every record twice.
    Clear();
    KResource resource;
    if (resource.openResource(KMiscTools::resolveDataName("database.txt"), K_RES_READ) != K_RES_OK) {
        DebugError(false, "Database()  Cannot load file '%s'", "database.txt");
        return;
    }
    std::string bytes;
    char block[65536];
    size_t count;
    while ((count = resource.readSome(block, sizeof block)) > 0)
        bytes.append(block, count);
    resource.close();
    ParseTable(bytes);
}

void Database::ParseTable(const std::string &bytes) {
    int column = 0;
    std::string field;
    int32_t typeCode = 0;
    Datum *record = nullptr;
    bool comment = false;

    auto endLine = [&]() {
        if (record) {
            record->SetColumn(column, field);
            FileRecord(record);
        }
        column = 0;
        field.clear();
        typeCode = 0;
        record = nullptr;
        comment = false;
    };

    for (char byte : bytes) {
        if (byte == '\n' || byte == '\r') {
            endLine();
        } else if (byte == '#') {
            comment = true;
        } else if (comment) {
            continue;
        } else if (byte == '\t') {
            if (column == 0) {
                typeCode = field.empty() ? 0 : TypeFromKeyword(field);
            } else if (column == 1) {
                if (typeCode != 0 && !field.empty()) {
                    record = CreateDatum(typeCode);
                    if (record) {
                        records.emplace_back(record);
                        record->SetColumn(1, field);
                    }
                }
            } else if (record) {
                record->SetColumn(column, field);
            }
            if (column < INT_MAX) ++column;
            field.clear();
        } else {
            field += byte;
        }
    }
    // The end of the file ends the last line as a line break would.
    endLine();
}

void Database::FileRecord(Datum *record) {
    if (recordsById.count(record->id))
        DebugPrint(kChannelError, "Datum '%s' has already been defined.", record->id.c_str());
    recordsById[record->id] = record;
    recordsByType[record->type].push_back(record);
    if (record->type == DATUM_TYPE_CATEGORY) {
        if (auto *category = dynamic_cast<DatumCategory *>(record)) {
            std::string name = TessalyExtensions::ToUpper(category->categoryName);
            categoryRecordsByName[name].push_back(record);
            for (int32_t type : category->types)
                categoryNameByType[type] = name;
        }
    }
    if (record->pawnable) pawnRecords.push_back(record);
}

int32_t Database::TypeFromKeyword(const std::string &keyword) {
    std::string lower = TessalyExtensions::ToLower(keyword);
    for (const Keyword &entry : kKeywords)
        if (lower == entry.text) return entry.code;
    DebugPrint(kChannelWarning, "Datum Type '%s' could not be identified", keyword.c_str());
    return 0;
}

Datum *Database::CreateDatum(int32_t type) {
    switch (type) {
    case 0:
        return nullptr;
    case DATUM_TYPE_BUILDING:
    case DATUM_TYPE_ACTIVITY:
        return new DatumBuilding(type);
    case DATUM_TYPE_CATEGORY:
        return new DatumCategory(type);
    case DATUM_TYPE_FSHIRT:
    case DATUM_TYPE_FDRESS:
    case DATUM_TYPE_FPANTS:
    case DATUM_TYPE_FSHOES:
    case DATUM_TYPE_MSHIRT:
    case DATUM_TYPE_MPANTS:
    case DATUM_TYPE_MSHOES:
        return new DatumClothing(type);
    case DATUM_TYPE_UNIV:
    case DATUM_TYPE_COLLEGE:
    case DATUM_TYPE_GYM:
        return new DatumCourse(type);
    case DATUM_TYPE_INVESTMENT:
        return new DatumInvestment(type);
    case DATUM_TYPE_JOB:
        return new DatumJob(type);
    case DATUM_TYPE_RESEARCH:
        return new DatumResearch(type);
    case DATUM_TYPE_UPGRADE:
        return new DatumUpgrade(type);
    case DATUM_TYPE_VEHICLE:
        return new DatumVehicle(type);
    case DATUM_TYPE_TRAIN:
    case DATUM_TYPE_CRUISE:
    case DATUM_TYPE_AIRPLANE:
    case DATUM_TYPE_SPACESHIP:
        return new DatumTravel(type);
    case DATUM_TYPE_ANYITEM:
    case DATUM_TYPE_ANYTYPE:
        return new DatumExpression(type);
    default:
        return new Datum(type);
    }
}

// [SECTION] Look-ups

Datum *Database::FindDatum(const std::string &id) {
    if (id.empty() || id == "BLDG_NONE") return nullptr;
    auto found = recordsById.find(TessalyExtensions::ToUpper(id));
    return found == recordsById.end() ? nullptr : found->second;
}

Datum *Database::GetDatum(const std::string &id) {
    Datum *record = FindDatum(id);
    if (!record && !id.empty() && id != "BLDG_NONE") {
        const std::string key = TessalyExtensions::ToUpper(id);
        DebugPrint(kChannelWarning, "DatumID '%s' does not exist", key.c_str());
        NameRegistry::NoteFailedLookup("record", key);
    }
    return record;
}

std::vector<Datum *> &Database::GetCategoryRecords(const std::string &name) {
    return categoryRecordsByName[TessalyExtensions::ToUpper(name)];
}

std::string Database::GetCategoryOfType(int32_t type) {
    return categoryNameByType[type];
}

std::string Database::GetCategoryOfDatum(const std::string &id) {
    // A plain find: an unknown id must not leave an empty entry among the
    // records that others walk.
    auto found = recordsById.find(TessalyExtensions::ToUpper(id));
    if (found == recordsById.end() || !found->second) return "";
    return GetCategoryOfType(found->second->type);
}

// [SECTION] Assets

void Database::LoadAssets(XMLData *assets) {
    if (!assets) return;
    for (XMLData *asset = assets->GetChild("asset"); asset; asset = assets->NextChildNamed("asset"))
        assetsByName[asset->GetProperty("name")] = asset;
}

XMLData *Database::GetPalette(const std::string &name) {
    auto found = assetsByName.find(name);
    return found == assetsByName.end() ? nullptr : found->second;
}

int Database::GetNumColors(const std::string &name) {
    XMLData *asset = GetPalette(name);
    XMLData *palette = asset ? asset->GetChild("palette") : nullptr;
    if (!palette) return 0;
    return TessalyExtensions::ParseInt(palette->GetProperty("numColors"));
}

RGB4 Database::GetPaletteColor(const std::string &name, int index) {
    XMLData *asset = GetPalette(name);
    XMLData *palette = asset ? asset->GetChild("palette") : nullptr;
    if (!palette) return RGB4();
    char pick[32];
    std::snprintf(pick, sizeof pick, "pick%i", index);
    XMLData *colour = palette->GetChildWithProperty("color", "name", pick);
    if (!colour) return RGB4();
    return RGB4(ColorFromHex(colour->GetProperty("rgb0")), ColorFromHex(colour->GetProperty("rgb1")),
                ColorFromHex(colour->GetProperty("rgb2")), ColorFromHex(colour->GetProperty("rgb3")));
}

bool Database::IsSkinPalette(const std::string &name) {
    XMLData *asset = GetPalette(name);
    XMLData *palette = asset ? asset->GetChild("palette") : nullptr;
    if (!palette || !palette->HasProperty("skin")) return false;
    std::string skin = palette->GetProperty("skin");
    return skin == "True" || skin == "true";
}

void (*Database::keepImage)(const char *fileName) = nullptr;

void Database::CacheSprites(const std::string &name) {
    if (!g_database) return;
    XMLData *asset = g_database->GetPalette(name);
    XMLData *sprites = asset ? asset->GetChild("sprites") : nullptr;
    if (!sprites) return;
    for (XMLData *sprite = sprites->GetChild("sprite"); sprite; sprite = sprites->NextChildNamed("sprite")) {
        for (XMLData *file = sprite->GetChild("file"); file; file = sprite->NextChildNamed("file")) {
            std::string path = file->GetValue();
            // A name from data stays inside the data folders.
            if (!*KMiscTools::resolveDataName(path.c_str())) {
                DebugError(false, "Database()  Refused sprite file '%s'", path.c_str());
                continue;
            }
            DebugPrint(kChannelDebug, "Caching '%s'", path.c_str());
            // The reference is kept on purpose: the image stays loaded for
            // the rest of the run.
            if (keepImage) keepImage(path.c_str());
        }
    }
}

// [SECTION] Colours

RGB ColorFromHex(const std::string &text) {
    return RGB::FromHexString(text);
}
