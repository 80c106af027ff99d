// Player: the morning, the energy tests, relaxing and eating.
//
// The morning runs once per game day when the city advances its people: the
// morning notice, the forgotten baby, the day counters of the relationship
// and family rules, the once-a-day flags, the starving artist, the morning
// tutorial steps, the roll-over of the daily statistics, and last the daily
// step every character takes (which clears hasEaten, so the artist test
// must read it first).
//
//  [SECTION] Morning
//  [SECTION] Energy
//  [SECTION] Relaxing and eating
#include <limits>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/Notification.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {

constexpr int32_t kForgottenBabyCost = -50;
constexpr float kUnhappyBelow = 250.0f;
constexpr int32_t kSleepInMorning = 3;
constexpr float kLowEnergyBelow = 140.0f;
constexpr float kTiredShare = 0.33f;

// Day counters come from saved games too: held at the largest int32 rather
// than wrapping.
void Grow(int32_t &counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

} // namespace

// [SECTION] Morning

void Player::AdvanceDay() {
    if (CityServices::Get().Mayor() != this) Notification::Notify("NOTIFY_TIME_MORNING", false);

    if (!kids.empty() && !hasPickedUpKids && married) {
        ScreenListener::TriggerTutorial("FORGOT_BABY");
        if (partner) {
            EventHandler::TriggerEvents(
                new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(kAlertForgottenBaby, partner->GetName())));
            partner->AdjustRelationship(kForgottenBabyCost);
        }
    }
    hasPickedUpKids = false;

    if (lowEnergyWarned) EventHandler::TriggerEvents(new EEvent("EVENT_END_HUNGER_ANIMATION"));

    Grow(daysSinceDating);
    Grow(daysSinceMarriage);
    Grow(daysSinceLastBirth);
    lowEnergyWarned = false;
    nightWarned = false;
    energyRanOutOnTheWayTo.clear();

    if (!hasEaten && currentJob && currentJob->id == "JOB_TRAPEZE_ARTIST")
        Grow(daysArtist);
    else
        daysArtist = 0;
    EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_SET", "TROPHY_STARVING_ARTIST", daysArtist));

    const float happiness = GetTrait("happiness");
    if (!CityServices::Get().TutorialShown("WAKE_UP"))
        ScreenListener::TriggerTutorial("WAKE_UP");
    else if (happiness == 0.0f)
        ScreenListener::TriggerTutorial("HAPPINESS_ZERO");

    if (happiness < kUnhappyBelow) {
        Grow(unhappyDays);
        if (unhappyDays == kSleepInMorning) ScreenListener::TriggerTutorial("SLEEP_IN");
    } else {
        unhappyDays = 0;
    }

    distanceTravelledYesterday = distanceTravelledToday;
    distanceTravelledToday = 0.0f;
    happinessChangeYesterday =
        TessalyExtensions::TruncateToInt32(static_cast<double>(happiness) - happinessAtStartOfDay);
    happinessAtStartOfDay = TessalyExtensions::TruncateToInt32(happiness);
    moneyEarnedYesterday = moneyEarnedToday;
    moneyEarnedToday = 0;
    moneySpentYesterday = moneySpentToday;
    moneySpentToday = 0;
    const int32_t portfolio = GetPortfolioValue();
    portfolioChangeYesterday =
        TessalyExtensions::ClampToInt32(static_cast<int64_t>(portfolio) - portfolioValueAtStartOfDay);
    portfolioValueAtStartOfDay = portfolio;

    if (married) EventHandler::TriggerEvents(new EEvent("EVENT_DAYS_MARRIED"));

    Character::AdvanceDay();
}

// [SECTION] Energy

bool Player::IsOutOfEnergy() {
    return GetTrait("energy") < kOutOfEnergyBelow;
}

bool Player::IsLowOnEnergy() {
    return GetTrait("energy") < kLowEnergyBelow;
}

bool Player::IsTired() {
    return GetTrait("energy") <= kTiredShare * GetTrait("energymax");
}

// [SECTION] Relaxing and eating

int32_t Player::GetSpouseBonus() {
    Datum *record = database ? database->GetDatum("RELAX_SPOUSE_BONUS") : nullptr;
    return record ? record->happiness : 0;
}

void Player::Relax() {
    if (IsOutOfEnergy()) {
        Notification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    Character::Relax();
    if (!married) return;
    const int32_t bonus = GetSpouseBonus();
    AdjustTrait("happiness", static_cast<float>(bonus), false);
    Notification::Notify("NOTIFY_SPOUSE_BONUS", bonus, 0, 0, true);
}

int32_t Player::GetExpectedRelaxBonus() {
    const int32_t bonus = Character::GetExpectedRelaxBonus();
    if (!partner) return bonus;
    return TessalyExtensions::ClampToInt32(static_cast<int64_t>(bonus) + GetSpouseBonus());
}

bool Player::Eat(Datum *food) {
    // Only a meal really eaten counts: a dish refused (not hungry any more,
    // or too dear) leaves the last meal as it was.
    if (!Character::Eat(food)) return false;
    lastThingEaten = food->GetName();
    return true;
}
