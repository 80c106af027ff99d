// Character daily advance: the step every character takes once per day,
// after the city's managers. Day-long states end, the counters of days run
// down (flu-shot protection, sickness, temporary happiness, the rent week,
// ride fatigue), a completed research restarts and the rent falls due.
//
// The rent cycle runs on (rentDay, rentPaidThisMonth): rentDay counts down
// each day; the day after it has gone below 0 it restarts at 7 unpaid, and
// the next step charges the rent to the amount owed. From a new character's
// (4, paid) the first rent falls due on the sixth step, then every eighth.
#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/Notification.h"
#include "game/framework/SharedConstants.h"

namespace {
constexpr int32_t kAlertFluShotOver = 303;
constexpr int32_t kSicknessPerDay = 100;
constexpr int32_t kRentWeek = 7;
} // namespace

void Character::AdvanceDay() {
    isEndDay = false;

    if (fluShotDays > 0) {
        --fluShotDays;
        if (fluShotDays == 0) {
            ScreenListener::TriggerTutorial("FLU_SHOT_EXPIRE");
            // The tutorial's own tip tells of it while tutorials are on.
            if (!CityServices::Get().TutorialEnabled())
                EventHandler::TriggerEvents(
                    new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(kAlertFluShotOver)));
        }
    }

    if (sickness > 0) {
        sickness -= kSicknessPerDay;
        if (sickness <= 0) {
            if (isPlayer) Notification::Notify("NOTIFY_HOSPITAL_NOFLU", true);
            sickness = 0;
            EventHandler::TriggerEvents(new EEvent("EVENT_SIDEBAR_SICK_UPDATE"));
        }
    }

    if (research.IsComplete()) research = Progress(g_researchThreshold);

    if (happinessBonus == 1) {
        const int32_t full = GetTraitMax("happiness");
        SetTrait("happiness", static_cast<float>(full));
        DebugPrint(kChannelDebug, "Temporary happiness over for %s; happiness set to %i\n", name.c_str(),
                   full);
    }
    if (happinessBonus > 0) --happinessBonus;

    hasEaten = false;
    if (isPlayer) EventHandler::TriggerEvents(new EEventCharacter("EVENT_CHARACTER_UPDATE_FOOD_ICON", this));

    --rentDay;
    if (!rentPaidThisMonth) {
        overdueRentAmount -= GetRent();
        rentPaidThisMonth = true;
        if (isPlayer) EventHandler::TriggerEvents(new EEvent("EVENT_START_RENT_ANIMATION"));
    } else if (rentDay < 0) {
        rentDay = kRentWeek;
        rentPaidThisMonth = false;
    }
    if (isPlayer) EventHandler::TriggerEvents(new EEventInt("EVENT_RENT_DAY_UPDATE", rentDay));

    // Entries at 0 stay: a ride once taken keeps its place.
    for (auto &ride : rides)
        if (ride.second > 0) --ride.second;

    DebugPrint(kChannelCharacter, "Advancing Day for character '%s'\n", name.c_str());
}
