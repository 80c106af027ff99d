#include "game/sim/city/HospitalManager.h"

#include "game/sim/characters/ScreenListener.h"
#include "game/sim/city/BuildingManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

HospitalManager *g_hospitalManager = nullptr;

namespace {


bool IsLocked(const std::string &buildingID) {
    return g_buildingManager && g_buildingManager->isLocked(buildingID);
}

} // namespace

HospitalManager::HospitalManager(XMLData *element) {
    if (element) load(element);
}

HospitalManager::~HospitalManager() = default;

void HospitalManager::load(XMLData *element) {
    ReadSavedFields(element, *this);
}

void HospitalManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "hospital"), *this);
}

void HospitalManager::advanceDay() {
    // Nothing moves while the hospital is locked.
    if (IsLocked("bldg_hospital")) return;
    if (!isOutbreak) {
        if (daysUntilOutbreak > 0) {
            --daysUntilOutbreak;
            return;
        }
        const std::string building = DatumBuilding::CheckGerms();
        if (building.empty() || IsLocked(building)) {
            daysUntilOutbreak = TessalyExtensions::RandomInt(2, 3);
            return;
        }
        startOutbreak(building);
        return;
    }
    if (daysUntilCure >= 1) {
        --daysUntilCure;
        return;
    }
    endOutbreak();
}

void HospitalManager::startOutbreak(const std::string &building) {
    isOutbreak = true;
    daysUntilCure = TessalyExtensions::RandomInt(2, 3);
    outbreakBuilding = building;
    Datum *record = g_database ? g_database->GetDatum(building) : nullptr;
    const std::string name = record ? record->GetName() : building;
    EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(300, name)));
    ScreenListener::TriggerTutorial("OUTBREAK");
    DebugPrint(kChannelDebug, "Superbug Outbreak at %s!  Cure in %i days", name.c_str(), daysUntilCure);
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SICK"));
}

void HospitalManager::endOutbreak() {
    isOutbreak = false;
    daysUntilOutbreak = TessalyExtensions::RandomInt(2, 3);
    outbreakBuilding.clear();
    EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(301)));
    DebugPrint(kChannelDebug, "Superbug Cured!  Next outbreak in %i days", daysUntilOutbreak);
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SICK"));
}

int32_t HospitalManager::getFluShotCost() const {
    Datum *record = g_database ? g_database->GetDatum("HOSPITAL_FLUSHOT") : nullptr;
    if (!record) return 10;
    if (!isOutbreak) return record->money;
    return TessalyExtensions::TruncateToInt32(static_cast<double>(record->money) * 7.5);
}
