// Database: the record table "database.txt" read into Datum records, kept by
// id, by type, by category and on the pawn list, and the named assets of the
// merged XML data (colour palettes and sprite lists) with their look-ups.
//
// The table is tab-separated: column 0 the type keyword (any case), column 1
// the id, then the record's values. A line ends at a carriage return or a line
// feed; "#" ends a line's data wherever it stands. There is one Database,
// reached through g_database.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/Datum.h"
#include "game/framework/RGB.h"

class XMLData;

class Database {
public:
    // Empty tables, then Load.
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Clears, then reads "database.txt" from the data path. A file that
    // cannot be opened is logged and leaves the tables empty.
    void Load();
    // Frees every record, empties every table and resets the process-wide
    // values derived from the records (Datum::ResetGlobals).
    void Clear();

    // The type code of a keyword (any case); 0 for one not in the table.
    static int32_t TypeFromKeyword(const std::string &keyword);
    // A new record of the class the type code selects; null for 0.
    static Datum *CreateDatum(int32_t type);

    // The record of an id (any case); null for "", "BLDG_NONE" and unknown ids.
    Datum *GetDatum(const std::string &id);
    // The same for a caller that only asks whether the id is a record: an
    // unknown id is no failed lookup.
    Datum *FindDatum(const std::string &id);
    // The category records under a category name (any case), in table order.
    std::vector<Datum *> &GetCategoryRecords(const std::string &name);
    // The upper-cased category name of a type code, or "".
    std::string GetCategoryOfType(int32_t type);
    // The category name of a record's type, or "" for an unknown id.
    std::string GetCategoryOfDatum(const std::string &id);

    // Files every "asset" child of the "assets" element by its "name".
    void LoadAssets(XMLData *assets);
    // The asset element of exactly that name, or null.
    XMLData *GetPalette(const std::string &name);
    int GetNumColors(const std::string &name);
    // The colour set of the palette's colour "pick<index>"; black when absent.
    RGB4 GetPaletteColor(const std::string &name, int index);
    // True when the palette's "skin" property is "True" or "true".
    bool IsSkinPalette(const std::string &name);
    // Takes a lasting reference in the image cache to every sprite file of
    // the asset (of g_database).
    static void CacheSprites(const std::string &name);
    // The image cache's lasting reference to a data file, installed by the
    // image cache (Draw) when it is linked in; without it nothing is cached.
    static void (*keepImage)(const char *fileName);

    // Every record under its upper-cased id; a repeated id answers with the
    // later record.
    std::map<std::string, Datum *> recordsById;
    // The records of each type code in table order, repeated ids included.
    // Callers read it directly; a code without records gives an empty list.
    std::map<int32_t, std::vector<Datum *>> recordsByType;
    std::map<std::string, XMLData *> assetsByName; // not owned
    std::map<std::string, std::vector<Datum *>> categoryRecordsByName;
    std::map<int32_t, std::string> categoryNameByType;
    // Records with the pawn flag set, in table order.
    std::vector<Datum *> pawnRecords;

private:
    void ParseTable(const std::string &bytes);
    void FileRecord(Datum *record);

    // Every record made, once each, in table order: the owner, since a
    // repeated id leaves the earlier record in the other tables.
    std::vector<std::unique_ptr<Datum>> records;
};

// "#" and up to eight hexadecimal digits: bits 16..23 red, 8..15 green, 0..7
// blue; higher bits are dropped. Anything else is black. The same reading
// as RGB::FromHexString, which it calls.
RGB ColorFromHex(const std::string &text);

extern Database *g_database;
