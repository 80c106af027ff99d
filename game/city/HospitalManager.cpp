#include "game/city/HospitalManager.h"

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

HospitalManager *g_hospitalManager = nullptr;

HospitalManager::HospitalManager(XMLData *element) {
    if (element) load(element);
}

HospitalManager::~HospitalManager() = default;

void HospitalManager::load(XMLData *element) {
    ReadSavedProperty(element, "isOutbreak", isOutbreak);
    ReadSavedProperty(element, "daysUntilOutbreak", daysUntilOutbreak);
    ReadSavedProperty(element, "daysUntilCure", daysUntilCure);
    ReadSavedProperty(element, "outbreakBuilding", outbreakBuilding);
}

void HospitalManager::save(XMLData *parent) {
    XMLData *element = AddManagerElement(parent, "hospital");
    if (!element) return;
    element->SetPropertyBool("isOutbreak", isOutbreak);
    element->SetPropertyInt("daysUntilOutbreak", daysUntilOutbreak);
    element->SetPropertyInt("daysUntilCure", daysUntilCure);
    element->SetPropertyString("outbreakBuilding", outbreakBuilding);
}

void HospitalManager::advanceDay() {}

int32_t HospitalManager::getFluShotCost() const {
    Datum *record = g_database ? g_database->GetDatum("HOSPITAL_FLUSHOT") : nullptr;
    if (!record) return 10;
    if (!isOutbreak) return record->money;
    return TessalyExtensions::TruncateToInt32(static_cast<double>(record->money) * 7.5);
}
