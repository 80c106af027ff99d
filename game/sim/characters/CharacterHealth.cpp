// Character health: buying a flu shot at the hospital and catching the flu
// in the building of the hospital's outbreak. The daily advance and relaxing
// at home wear the protection and the illness down.
#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Notification.h"
#include "game/framework/SharedConstants.h"

namespace {
constexpr const char *kFluShotRecord = "HOSPITAL_FLUSHOT";
constexpr int32_t kFluShotDays = 7;
constexpr int32_t kFluSickness = 500;
} // namespace

void Character::GetFluShot() {
    Datum *record = database ? database->GetDatum(kFluShotRecord) : nullptr;
    if (!record) {
        DebugPrint(kChannelError, "Character::GetFluShot(): no record '%s'; no shot given\n", kFluShotRecord);
        return;
    }
    const int32_t price = CityServices::Get().FluShotCost(record->money);

    // The cash test comes first: a character short of cash hears of it even
    // while protected.
    if (!CanAffordWithCash(static_cast<float>(price))) {
        const char *bodyID =
            CanAfford(static_cast<float>(price)) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY";
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", bodyID, ""));
        return;
    }
    if (fluShotDays > 0) {
        if (isPlayer) Notification::Notify("NOTIFY_HOSPITAL_ALREADYSHOT", false);
        return;
    }
    if (isPlayer) Notification::Notify("NOTIFY_HOSPITAL_FLUSHOT", true);
    ApplyDatum(record, false);
    AdjustMoney("onhand", static_cast<float>(price), true);
    fluShotDays = kFluShotDays;
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_INOCULATION", this, "", 1));
    EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", record));
}

void Character::CheckGetSick() {
    const std::string outbreak = CityServices::Get().OutbreakBuilding();
    if (IsSick() || fluShotDays > 0) return;
    // No outbreak is running while the hospital names no building.
    if (outbreak.empty()) return;
    const bool exposed = currentBuildingID == outbreak ||
                         (outbreak == "bldg_mall" && CityServices::Get().IsMallShop(currentBuildingID));
    if (!exposed) return;

    sickness = kFluSickness;
    if (!isPlayer) return;
    Notification::Notify("NOTIFY_HOSPITAL_FLU", false);
    EventHandler::TriggerEvents(new EEvent("EVENT_SIDEBAR_SICK_UPDATE"));
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "ALERT_GOT_SICK", "", "", ""));
}
