// The record classes: the common columns, each class's extra columns, the
// process-wide values kept while the table loads, the university's name and
// the germ pick of the hospital's outbreaks.
#include "game/framework/Datum.h"

#include <cmath>

#include "game/framework/Database.h"
#include "game/framework/Debug.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"

int32_t g_germTotal = 0;
int32_t g_researchThreshold = -1;
float g_maxVehicleSpeed = 1.0f;
float g_maxVehicleRating = 1.0f;
std::map<std::string, std::string> g_investmentIdByKey;

// [SECTION] Field conversions

// Columns hold their leading number as atoi and atof read it, held to the
// range of the field's type (TessalyExtensions' number rule).
using TessalyExtensions::ParseFloat;
using TessalyExtensions::ParseInt;
using TessalyExtensions::TruncateToInt32;

// [SECTION] Datum

Datum::Datum(int32_t theType) : type(theType) {}

void Datum::SetColumn(int column, const std::string &field) {
    switch (column) {
    case 0:
        type = Database::TypeFromKeyword(field);
        break;
    case 1:
        id = TessalyExtensions::ToUpper(field);
        break;
    case 2:
        flag = ParseInt(field) != 0;
        break;
    case 3:
        name = field;
        break;
    case 4:
        description = field;
        break;
    case 5:
        money = ParseInt(field);
        break;
    case 6:
        happiness = ParseInt(field);
        break;
    case 7:
        energy = ParseInt(field);
        break;
    case 8:
        intelligence = ParseInt(field);
        break;
    case 9:
        charisma = ParseInt(field);
        break;
    case 10:
        practicality = ParseInt(field);
        break;
    case 11:
        pawnable = ParseInt(field) != 0;
        break;
    default:
        if (column >= 12) SetExtraColumn(column - 12, field);
        break;
    }
}

void Datum::SetExtraColumn(int, const std::string &) {}

std::string Datum::GetName() const {
    return name;
}

void Datum::ResetGlobals() {
    g_germTotal = 0;
    g_researchThreshold = -1;
    g_maxVehicleSpeed = 1.0f;
    g_maxVehicleRating = 1.0f;
    g_investmentIdByKey.clear();
}

// [SECTION] Buildings and activities

DatumBuilding::DatumBuilding(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_BUILDING;
}

void DatumBuilding::SetExtraColumn(int column, const std::string &field) {
    switch (column) {
    case 0:
        unlockNumber = ParseInt(field);
        break;
    case 1: {
        germFactor = ParseFloat(field);
        // A factor that is not a number leaves the total as it was.
        if (!std::isnan(germFactor))
            g_germTotal = TruncateToInt32(static_cast<double>(g_germTotal) + germFactor);
        break;
    }
    case 2:
        note = field;
        break;
    case 3:
        waypoint = field;
        break;
    default:
        break;
    }
}

bool (*DatumBuilding::prizeWinner)(std::string &name) = nullptr;

std::string DatumBuilding::GetName() const {
    std::string winner;
    if (prizeWinner && prizeWinner(winner) && TessalyExtensions::ToLower(id) == "bldg_university")
        return FontSystem::GetString("UNIVERSITY_NAME_CHANGE", {winner});
    return name;
}

std::string DatumBuilding::GetWaypointName() const {
    return waypoint.empty() ? id : waypoint;
}

std::string DatumBuilding::CheckGerms() {
    if (g_germTotal < 1) {
        DebugPrint(kChannelDebug, "   City currently has no germs");
        return "";
    }
    int32_t r = TessalyExtensions::Rand() % g_germTotal;
    if (!g_database) return "";
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_BUILDING]) {
        auto *building = dynamic_cast<DatumBuilding *>(record);
        if (!building) continue;
        int32_t g = TruncateToInt32(building->germFactor);
        DebugPrint(kChannelDebug, "   Checking '%s' (%i) against germ factor %i", building->id.c_str(), g, r);
        if (r < g) return TessalyExtensions::ToLower(building->id);
        r = TruncateToInt32(static_cast<double>(r) - g);
    }
    return "";
}

// [SECTION] Categories and clothing

DatumCategory::DatumCategory(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_CATEGORY;
}

void DatumCategory::SetExtraColumn(int column, const std::string &field) {
    if (column == 0) {
        types.clear();
        for (const std::string &keyword : TessalyExtensions::Split(field, ","))
            types.push_back(Database::TypeFromKeyword(keyword));
    } else if (column == 1) {
        categoryName = TessalyExtensions::ToLower(field);
    }
}

DatumClothing::DatumClothing(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_CLOTHING;
}

void DatumClothing::SetExtraColumn(int column, const std::string &field) {
    if (column == 0) buildingID = field;
}

// [SECTION] Courses, jobs and research

DatumCourse::DatumCourse(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_COURSE;
}

void DatumCourse::SetExtraColumn(int column, const std::string &field) {
    switch (column) {
    case 0:
        prerequisites = TessalyExtensions::Split(field, "&");
        break;
    case 1:
        amount = ParseInt(field);
        break;
    case 2:
        energyMaxBonus = ParseInt(field);
        break;
    default:
        break;
    }
}

DatumJob::DatumJob(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_JOB;
}

void DatumJob::SetExtraColumn(int column, const std::string &field) {
    switch (column) {
    case 0:
        buildingID = TessalyExtensions::ToLower(field);
        break;
    case 1:
        prerequisites = TessalyExtensions::Split(field, "&");
        break;
    case 2:
        clothingBuildings = TessalyExtensions::Split(field, "|");
        break;
    case 3:
        clothingFactor = ParseFloat(field);
        break;
    case 4:
        thresholds.clear();
        for (const std::string &piece : TessalyExtensions::Split(field, ","))
            thresholds.push_back(ParseInt(piece));
        break;
    case 5:
        groups.clear();
        for (const std::string &group : TessalyExtensions::Split(field, ","))
            groups.push_back(TessalyExtensions::Split(group, "&"));
        break;
    default:
        break;
    }
}

DatumResearch::DatumResearch(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_RESEARCH;
}

void DatumResearch::SetExtraColumn(int column, const std::string &field) {
    if (column == 0) {
        prerequisites = TessalyExtensions::Split(field, "&");
    } else if (column == 1) {
        amount = ParseInt(field);
        if (g_researchThreshold < 1) g_researchThreshold = amount;
    }
}

// [SECTION] Investments, upgrades, vehicles and travel

DatumInvestment::DatumInvestment(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_INVESTMENT;
}

void DatumInvestment::SetExtraColumn(int column, const std::string &field) {
    switch (column) {
    case 0:
        key = field;
        // The adjustments look the table up by upper-case building ids, so
        // a key matches in any case.
        g_investmentIdByKey[TessalyExtensions::ToUpper(key)] = id;
        break;
    case 1:
        capital = ParseInt(field);
        break;
    case 2:
        change = ParseInt(field);
        break;
    case 3:
        volatility = ParseFloat(field);
        break;
    case 4:
        expenses = ParseInt(field);
        break;
    case 5:
        shares = ParseInt(field);
        break;
    case 6:
        earningsFactor = ParseFloat(field);
        break;
    default:
        break;
    }
}

std::string DatumInvestment::GetGlobalText(const std::string &key) {
    return g_investmentIdByKey[TessalyExtensions::ToUpper(key)];
}

DatumUpgrade::DatumUpgrade(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_UPGRADE;
}

void DatumUpgrade::SetExtraColumn(int column, const std::string &field) {
    if (column == 0) amount = ParseInt(field);
}

DatumVehicle::DatumVehicle(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_VEHICLE;
}

void DatumVehicle::SetExtraColumn(int column, const std::string &field) {
    if (column == 0) {
        speed = ParseFloat(field);
        if (speed > g_maxVehicleSpeed) g_maxVehicleSpeed = speed;
    } else if (column == 1) {
        rating = ParseFloat(field);
        if (rating > g_maxVehicleRating) g_maxVehicleRating = rating;
    }
}

DatumTravel::DatumTravel(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_TRAVEL;
}

void DatumTravel::SetExtraColumn(int column, const std::string &field) {
    if (column == 0) bonusDays = ParseInt(field);
}

// [SECTION] Expressions

DatumExpression::DatumExpression(int32_t theType) : Datum(theType) {
    recordClass = DATUM_CLASS_EXPRESSION;
}

void DatumExpression::SetExtraColumn(int column, const std::string &field) {
    if (column == 0) {
        number = ParseInt(field);
    } else if (column == 1) {
        terms = TessalyExtensions::Split(field, "|");
    }
}
