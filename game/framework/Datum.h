// Datum and its record classes: one line of the record table "database.txt"
// becomes one record. Columns 0 to 11 are common to every record (type, id,
// flag, name, description, six integers, the pawn flag); eleven classes read
// further columns of their own from column 12 on.
//
// While records take their columns they also keep a few process-wide values
// derived from the table: the germ total of the buildings, the research
// threshold, the largest vehicle speed and rating, and the investment ids by
// key. The Database resets them before it reads a table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// [SECTION] Codes

// Type codes of the table's type keywords (see Database::TypeFromKeyword).
enum DatumTypeCode : int32_t {
    DATUM_TYPE_NONE = 0,
    DATUM_TYPE_BUILDING = 100,
    DATUM_TYPE_MBODY = 150,
    DATUM_TYPE_MHEAD = 151,
    DATUM_TYPE_FBODY = 152,
    DATUM_TYPE_FHEAD = 153,
    DATUM_TYPE_NPCHEAD = 154,
    DATUM_TYPE_JOB = 200,
    DATUM_TYPE_INVESTMENT = 201,
    DATUM_TYPE_UNIV = 202,
    DATUM_TYPE_COLLEGE = 203,
    DATUM_TYPE_GYM = 204,
    DATUM_TYPE_CATEGORY = 250,
    DATUM_TYPE_WALL = 300, // also "paintwall"
    DATUM_TYPE_FLOOR = 301,
    DATUM_TYPE_CEILING = 302,
    DATUM_TYPE_COUCH = 350,
    DATUM_TYPE_CTABLE = 351,
    DATUM_TYPE_ETABLE = 352,
    DATUM_TYPE_LAMP = 353,
    DATUM_TYPE_CURTAINS = 354,
    DATUM_TYPE_LPLANT = 355,
    DATUM_TYPE_RUG = 356,
    DATUM_TYPE_SPAINTING = 357,
    DATUM_TYPE_LPAINTING = 358,
    DATUM_TYPE_HANGING = 359,
    DATUM_TYPE_SHELF = 360,
    DATUM_TYPE_WALLUNIT = 361,
    DATUM_TYPE_WALLUNIT_UNDERLAY = 362,
    DATUM_TYPE_TV = 363,
    DATUM_TYPE_SPEAKERS = 364,
    DATUM_TYPE_CABLEBOX = 365,
    DATUM_TYPE_MOVIEBOX = 366,
    DATUM_TYPE_CONSOLE = 367,
    DATUM_TYPE_STEREO = 368,
    DATUM_TYPE_ROOMBA = 369,
    DATUM_TYPE_LAPTOP = 370,
    DATUM_TYPE_FSHIRT = 400,
    DATUM_TYPE_FDRESS = 401,
    DATUM_TYPE_FPANTS = 402,
    DATUM_TYPE_FSHOES = 403,
    DATUM_TYPE_MSHIRT = 404,
    DATUM_TYPE_MPANTS = 405,
    DATUM_TYPE_MSHOES = 406,
    DATUM_TYPE_CLOTHING_TYPES = 407,
    DATUM_TYPE_ITEM = 450,
    DATUM_TYPE_SPA = 451,
    DATUM_TYPE_VEHICLE = 452,
    DATUM_TYPE_MENU1 = 500,
    DATUM_TYPE_MENU2 = 501,
    DATUM_TYPE_GAME = 550,
    DATUM_TYPE_RIDE = 600,
    DATUM_TYPE_DAYCARE = 650,
    DATUM_TYPE_ACTIVITY = 750,
    DATUM_TYPE_TRAIN = 800,
    DATUM_TYPE_CRUISE = 801,
    DATUM_TYPE_AIRPLANE = 802,
    DATUM_TYPE_SPACESHIP = 803,
    DATUM_TYPE_DOG = 850,
    DATUM_TYPE_CAT = 851,
    DATUM_TYPE_FISH = 852,
    DATUM_TYPE_HOSPITAL = 900,
    DATUM_TYPE_POLICE = 901,
    DATUM_TYPE_RELAX = 902,
    DATUM_TYPE_RESEARCH = 903,
    DATUM_TYPE_APARTMENT = 1000,
    DATUM_TYPE_CONDO = 1001,
    DATUM_TYPE_HOUSE = 1002,
    DATUM_TYPE_UPGRADE = 1003,
    DATUM_TYPE_TROPHY = 2000,
    DATUM_TYPE_ANYITEM = 5000,
    DATUM_TYPE_ANYTYPE = 5001,
};

// The record class codes that callers test in `recordClass`.
enum DatumClassCode : int32_t {
    DATUM_CLASS_PLAIN = 0,
    DATUM_CLASS_BUILDING = 100,
    DATUM_CLASS_CATEGORY = 101,
    DATUM_CLASS_CLOTHING = 103,
    DATUM_CLASS_COURSE = 104,
    DATUM_CLASS_INVESTMENT = 105,
    DATUM_CLASS_JOB = 106,
    DATUM_CLASS_RESEARCH = 107,
    DATUM_CLASS_UPGRADE = 108,
    DATUM_CLASS_VEHICLE = 109,
    DATUM_CLASS_TRAVEL = 110,
    DATUM_CLASS_EXPRESSION = 2000,
};

// [SECTION] Process-wide values kept while records take their columns

extern int32_t g_germTotal;         // sum of the buildings' germ factors, 0 at start
extern int32_t g_researchThreshold; // first positive research amount, -1 at start
extern float g_maxVehicleSpeed;     // largest vehicle speed, never below 1.0
extern float g_maxVehicleRating;    // largest vehicle rating, never below 1.0
extern std::map<std::string, std::string> g_investmentIdByKey; // upper-cased key -> investment id

// [SECTION] Records

class Datum {
public:
    explicit Datum(int32_t type);
    virtual ~Datum() = default;
    Datum(const Datum &) = delete;
    Datum &operator=(const Datum &) = delete;

    // Stores one field of the record's line: 0 type keyword, 1 id (upper-
    // cased), 2 flag, 3 name, 4 description, 5..10 the integers, 11 the pawn
    // flag, 12 and on the class's own columns (SetExtraColumn from 0).
    void SetColumn(int column, const std::string &field);
    // Extra column `column` counted from 12; the plain record keeps none.
    virtual void SetExtraColumn(int column, const std::string &field);
    virtual std::string GetName() const;

    std::string GetID() const { return id; }
    std::string GetDescription() const { return description; }

    // Puts the five process-wide values back to their start.
    static void ResetGlobals();

    int32_t recordClass = DATUM_CLASS_PLAIN;
    std::string id;
    int32_t type = 0;
    std::string name;
    std::string description;
    int32_t money = 0;
    int32_t happiness = 0;
    int32_t energy = 0;
    int32_t intelligence = 0;
    int32_t charisma = 0;
    int32_t practicality = 0;
    bool pawnable = false;
    bool flag = true;
};

// Buildings and activities.
class DatumBuilding : public Datum {
public:
    explicit DatumBuilding(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;
    // The university takes the player's name once the player has won the
    // prize; every other record shows its stored name.
    std::string GetName() const override;
    // `waypoint`, or the id when it is empty.
    std::string GetWaypointName() const;

    // Picks a building by germ weight for a hospital outbreak, drawing on the
    // game's generator: the id in lower case, or the empty text.
    static std::string CheckGerms();

    // The prize holder for the university's name: true, with the name, when
    // the player has won the prize. The simulation's player installs it;
    // with none installed (no player) nobody holds it.
    static bool (*prizeWinner)(std::string &name);

    int32_t unlockNumber = 0;
    std::string note;
    std::string waypoint;
    float germFactor = 0.0f;
};

class DatumCategory : public Datum {
public:
    explicit DatumCategory(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;
    std::string GetText() const { return categoryName; }

    std::vector<int32_t> types;
    std::string categoryName; // lower-cased
};

class DatumClothing : public Datum {
public:
    explicit DatumClothing(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;

    std::string buildingID;
};

// University, college and gym courses.
class DatumCourse : public Datum {
public:
    explicit DatumCourse(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;

    int32_t energyMaxBonus = 0;
    int32_t amount = 0;
    std::vector<std::string> prerequisites;
};

// The starting state of one stock of the bank.
class DatumInvestment : public Datum {
public:
    explicit DatumInvestment(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;
    // The investment id entered for the key, compared in upper case; an
    // unknown key gives "".
    static std::string GetGlobalText(const std::string &key);

    std::string key;
    int32_t capital = 1;
    int32_t change = 0;
    float volatility = 1.0f;
    int32_t expenses = -5;
    int32_t shares = 1;
    float earningsFactor = 0.2f;
};

class DatumJob : public Datum {
public:
    explicit DatumJob(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;
    std::string GetBuildingID() const { return buildingID; }

    std::string buildingID; // lower-cased
    std::vector<std::string> prerequisites;
    std::vector<std::vector<std::string>> groups;
    std::vector<int32_t> thresholds;
    float clothingFactor = 0.0f;
    std::vector<std::string> clothingBuildings;
};

class DatumResearch : public Datum {
public:
    explicit DatumResearch(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;

    int32_t amount = 0;
    std::vector<std::string> prerequisites;
};

// A home upgrade.
class DatumUpgrade : public Datum {
public:
    explicit DatumUpgrade(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;

    int32_t amount = 0;
};

class DatumVehicle : public Datum {
public:
    explicit DatumVehicle(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;

    float speed = 0.0f;
    float rating = 0.0f;
};

// Trains, cruises, flights and space trips.
class DatumTravel : public Datum {
public:
    explicit DatumTravel(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;

    int32_t bonusDays = 0;
};

// "anyitem" (terms are record ids) and "anytype" (terms are type keywords).
class DatumExpression : public Datum {
public:
    explicit DatumExpression(int32_t type);
    void SetExtraColumn(int column, const std::string &field) override;

    int32_t number = 0;
    std::vector<std::string> terms;
};
