// Player: shared activities with the city's people, the locked items, the
// buildings visited, taking a job, the energy a walk costs and the stadium
// game.
//
//  [SECTION] Shared activities
//  [SECTION] Locked items and places
//  [SECTION] Jobs
//  [SECTION] Travel energy
//  [SECTION] Stadium games
#include <algorithm>
#include <cmath>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/Router.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"

namespace {

// Pay above this clears the low-wage trophy condition.
constexpr int32_t kLowWagePay = 15;
// Below this a walk's summed charges count as a whole unit.
constexpr double kWholeUnitTolerance = 1e-3;

} // namespace

// [SECTION] Shared activities

void Player::StartActivity(const std::string &activityID, NPC *npc) {
    currentActivity = activityID;
    activityPartner = npc;
    activityBuildingOpen = false;

    std::string place;
    if (activityID == "ACTIVITY_RELAX") {
        place = home;
    } else if (auto *record =
                   dynamic_cast<DatumBuilding *>(database ? database->GetDatum(activityID) : nullptr)) {
        place = record->GetWaypointName();
    }
    if (npc) npc->GoToActivity(place);
    Goto(place);
}

void Player::FinishActivity(int32_t visit) {
    // The map may close an activity's screen after the day's end already
    // dropped the activity: there is no result to give then.
    NPC *former = activityPartner;
    if (!former) return;
    const std::string result = former->ApplyActivity(currentActivity, visit);
    UpdateFriends();
    ClearActivity();
    EventHandler::TriggerEvents(new EEventPopupCharacter("EVENT_POPUP_CHARACTER", "POST_ACTIVITY",
                                                         "DO_ACTIVITY_HEADER", "DO_ACTIVITY_BODY", {result},
                                                         "", former));
}

// [SECTION] Locked items and places

bool Player::IsItemLocked(const std::string &itemID) {
    Datum *record = database ? database->GetDatum(itemID) : nullptr;
    if (!record) return false;
    auto list = lockedItems.find(record->type);
    if (list == lockedItems.end()) return false;
    return std::find(list->second.begin(), list->second.end(), itemID) != list->second.end();
}

void Player::AddLocation(const std::string &buildingID) {
    if (std::find(locations.begin(), locations.end(), buildingID) != locations.end()) return;
    locations.push_back(buildingID);
    EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_OUT_AND_ABOUT", 1));
}

// [SECTION] Jobs

void Player::TakeJob(Datum *job, Player *player) {
    if (!job || !player) return;
    player->SetJob(job);
    if (player->isPlayer && job->money > kLowWagePay) player->lowWage = false;
    const auto *jobRecord = dynamic_cast<const DatumJob *>(job);
    if (!CityServices::Get().UnlockBuilding(jobRecord ? jobRecord->GetBuildingID() : std::string())) return;
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_WORK"));
    EventHandler::TriggerEvents(new EEvent("EVENT_START_UNLOCK_ANIMATION"));
}

// [SECTION] Travel energy

int32_t Player::GetTravelEnergy(const std::string &buildingID) {
    // The walk's own steps at the walk's own charge, so that the energy the
    // map states is the energy the walk takes; whole units, rounded up, as
    // the meter shows them. The tolerance keeps a sum of float charges that
    // lands on a whole number from counting one more.
    const double cost = static_cast<double>(CountWalkSteps(buildingID)) * -static_cast<double>(StepEnergyCost());
    return TessalyExtensions::TruncateToInt32(static_cast<float>(std::ceil(cost - kWholeUnitTolerance)));
}

bool Player::WalkEndsTheDay(const std::string &buildingID) {
    return GetTrait("energy") - static_cast<float>(GetTravelEnergy(buildingID)) < kOutOfEnergyBelow;
}

// [SECTION] Stadium games

void Player::WatchGame(bool won, bool championship) {
    const char *recordID = championship ? "GAME_CHAMPIONSHIP" : won ? "GAME_WON" : "GAME_LOST";
    ApplyDatum(database ? database->GetDatum(recordID) : nullptr, true);
    ++watchingGame;
    // The investments tied to stadium games move by the won game's value,
    // whatever the result.
    if (Datum *wonRecord = database ? database->GetDatum("GAME_WON") : nullptr)
        EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", wonRecord));
}
