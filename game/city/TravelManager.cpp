#include "game/city/TravelManager.h"

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/XMLData.h"

TravelManager *g_travelManager = nullptr;

TravelManager::TravelManager(XMLData *) {
    if (!g_database) return;
    for (Datum *record : g_database->GetCategoryRecords("bldg_travel")) {
        auto *category = dynamic_cast<DatumCategory *>(record);
        const int32_t kind = category && !category->types.empty() ? category->types.front() : 0;
        auto trips = g_database->recordsByType.find(kind);
        if (trips != g_database->recordsByType.end()) Total += static_cast<int32_t>(trips->second.size());
    }
}

TravelManager::~TravelManager() = default;

void TravelManager::save(XMLData *parent) {
    AddManagerElement(parent, "travel");
}

void TravelManager::advanceDay() {}
