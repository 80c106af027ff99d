// Character vehicles and trips: changing the one vehicle a character owns
// (which sets its speed on the map) and taking a trip from the travel agency,
// whose bonus days keep happiness at its maximum.
#include <algorithm>
#include <string>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"

namespace {
constexpr int32_t kAlertOneDayTrip = 210;
constexpr int32_t kAlertLongTrip = 211;
} // namespace

void Character::BuyVehicle(bool pay, const Item &item) {
    const std::string previousID = vehicle.id;
    vehicle = item;
    Datum *record = database ? database->GetDatum(item.id) : nullptr;
    // A model the record table lacks leaves the speed as it was.
    if (auto *model = dynamic_cast<DatumVehicle *>(record)) speed = model->speed;
    if (pay && item.id != previousID) ApplyDatum(record, true);

    if (isPlayer) EventHandler::TriggerEvents(new EEvent("EVENT_PLAYER_CAR_CHANGED"));
    if (record) EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", record));
    if (item.id == "VEHICLE_CONVERTIBLE")
        EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_MIDLIFE_CRISIS", 1));
    if (isPlayer) CheckAlmostFreeTrophy(record);
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_ACQUIRED_ITEM", this, item.id, 1));
}

void Character::Travel(const std::string &tripID) {
    auto *trip = dynamic_cast<DatumTravel *>(database ? database->GetDatum(tripID) : nullptr);
    if (!trip) return;
    ApplyDatum(trip, true);
    const int32_t days = trip->bonusDays;
    AddHappinessBonus(days);

    if (!isPlayer) {
        // A companion on the player's trip: its days count for the visit.
        if (g_player) g_player->visitScore += days;
    } else {
        AlertRecord alert(days > 1 ? kAlertLongTrip : kAlertOneDayTrip, "", std::to_string(days), "");
        EventHandler::TriggerEvents(new EEventAlert("EVENT_PHONE_ADDED", alert));
        if (std::find(tripExperiences.begin(), tripExperiences.end(), tripID) == tripExperiences.end())
            tripExperiences.push_back(tripID);
        // The "every trip" goals hear this and count the trips taken.
        EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_TOOK_TRIP", this, tripID, 1));
    }
    EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", trip));
    if (isPlayer) {
        CheckAlmostFreeTrophy(trip);
        EventHandler::TriggerEvents(new EEventString("EVENT_START_VACATION", tripID));
    }
}
