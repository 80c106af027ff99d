// Character outings: campaigning for the mayor's office where the character
// stands, a spa treatment, and fairground rides, whose happiness wears off
// while the same ride is taken again before the daily advance lowers its
// fatigue count.
#include <algorithm>
#include <cstdint>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr int32_t kRideCountStep = 2;
constexpr int32_t kRideCountMax = 10;
constexpr float kRideFatigueMax = 0.9f;
} // namespace

// [SECTION] Campaigning

void Character::CampaignHere() {
    CampaignAt(currentBuildingID);
}

void Character::CampaignAt(const std::string &buildingID) {
    const int32_t strength = TessalyExtensions::TruncateToInt32(GetTrait("charisma"));
    DebugPrint(kChannelCharacter, "Character '%s' campaigning at '%s' (+%i)\n", id.c_str(),
               buildingID.c_str(), strength);
    CityServices::Get().AdjustPopularity(id, buildingID, strength);
}

// [SECTION] Spa

void Character::BuySpaTreatment(const std::string &spaID, bool pay) {
    Datum *record = database ? database->GetDatum(spaID) : nullptr;
    if (!record) return;
    ApplyDatum(record, pay);
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_SPA_USED", this));
    if (isPlayer) CheckAlmostFreeTrophy(record);
    EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", record));
}

// [SECTION] Rides

float Character::GetRideHappiness(const std::string &rideID) {
    Datum *record = database ? database->GetDatum(rideID) : nullptr;
    if (!record) return 0.0f;
    float fatigue = static_cast<float>(rides[rideID]) / 10.0f;
    if (!(static_cast<double>(fatigue) < static_cast<double>(kRideFatigueMax))) fatigue = kRideFatigueMax;
    return (1.0f - fatigue) * static_cast<float>(record->happiness);
}

void Character::Ride(const std::string &rideID) {
    Datum *record = database ? database->GetDatum(rideID) : nullptr;
    if (!record) return;
    const float happiness = GetRideHappiness(rideID);
    AdjustMoney("onhand", static_cast<float>(CityServices::Get().SalePrice(record)), true);
    AdjustTrait("energy", static_cast<float>(record->energy), true);
    AdjustTrait("happiness", happiness, true);

    int32_t &count = rides[rideID];
    // Written so that a count read from a save near the int range's end
    // cannot overflow.
    count = count >= kRideCountMax - kRideCountStep ? kRideCountMax : count + kRideCountStep;

    if (isPlayer) {
        if (std::find(rideExperiences.begin(), rideExperiences.end(), rideID) == rideExperiences.end())
            rideExperiences.push_back(rideID);
        CheckAlmostFreeTrophy(record);
    }
    EventHandler::TriggerEvents(
        new EEventCharacterDetails("EVENT_FAIRGROUND_RIDE_ATTENDED", this, rideID, 1));
    EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", record));
}
