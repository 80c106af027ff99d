// Player on the city map: the per-frame update (arrival, the activity
// companion, the low-energy warning, the walk home at the end of the day
// and the night), the step with its distance count, the listeners of the
// clicked building and the edict errand, the day's two notices, and the
// end of the game.
//
//  [SECTION] Per-frame update
//  [SECTION] Listeners
//  [SECTION] Notices
//  [SECTION] Activity and the end of the game
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Notification.h"
#include "game/framework/StandardPopup.h"
#include "game/framework/TessalyExtensions.h"

namespace {

// A companion waits while it is this close behind the player.
constexpr float kCompanionLag = 30.0f;
// The distance walked is counted in hundreds of map units.
constexpr float kDistanceUnit = 100.0f;
// The "EAT_ICON" tip needs this much money on hand.
constexpr float kEatTipMoney = 3.0f;
constexpr float kLowEnergy = 140.0f;

bool LowOnEnergy(Player &player) {
    return player.GetTrait("energy") < kLowEnergy;
}

} // namespace

// [SECTION] Per-frame update

void Player::Update() {
    if (!IsOutOfEnergy()) {
        if (IsAtDestination() && !destinationBuildingID.empty()) {
            if (activityPartner) {
                // Together only: the partner must stand at the same place.
                // The visit opens once; the map finishes the activity when
                // its screen closes.
                if (activityPartner->IsAtDestination() &&
                    activityPartner->GetDestinationBuildingID() == destinationBuildingID) {
                    if (destinationBuildingID == home) {
                        FinishActivity(0);
                    } else if (!activityBuildingOpen) {
                        activityBuildingOpen = true;
                        ScreenListener::CreateForBuilding(activityPartner, destinationBuildingID);
                    }
                }
            } else if (!nightPending) {
                ScreenListener::CreateForBuilding(nullptr, destinationBuildingID);
                ArriveAtDestination();
            }
        }
        if (activityPartner &&
            (IsAtDestination() || TessalyExtensions::Distance(currentX, currentY, activityPartner->currentX,
                                                              activityPartner->currentY) > kCompanionLag))
            activityPartner->Update();
        if (LowOnEnergy(*this)) CheckHungerAndTime();
    } else if (!isEndDay) {
        // A walk the energy ran out on: the player is told where it was
        // going, since the walk home replaces it.
        const std::string cutShort =
            !IsAtDestination() && TessalyExtensions::ToLower(destinationBuildingID) != TessalyExtensions::ToLower(home)
                ? destinationBuildingID
                : std::string();
        nightPending = true;
        ScreenListener::SetAllButtonsActive(false);
        CheckNight();
        if (!cutShort.empty()) {
            Datum *record = database ? database->GetDatum(cutShort) : nullptr;
            const std::string placeName = record ? record->GetName() : cutShort;
            energyRanOutOnTheWayTo = placeName;
            Notification::Notify("NOTIFY_WALK_CUT_SHORT", std::vector<std::string>{placeName});
        }
        ClearActivity();
        isEndDay = true;
        ScreenListener::SelectMapBuilding(home);
        // Stopped between waypoints, the player keeps as its destination
        // the waypoint last passed; when that is the home, Goto would take
        // the walk home as already under way and night would fall on the
        // road. Forgetting it makes Goto fetch the route.
        destinationWaypoint.clear();
        Goto(home);
        EventHandler::TriggerEvents(new EEvent("EVENT_PLAYER_GOING_HOME"));
        ScreenListener::TriggerTutorial("TIME_UP_1");
        ScreenListener::TriggerTutorial("TIME_UP_2");
    } else if (nightPending && IsAtDestination() && !destinationBuildingID.empty() &&
               ScreenListener::IsMapOnTop()) {
        nightPending = false;
        EventHandler::TriggerEvents(new EEvent("EVENT_MAP_SHOW_NIGHT"));
        EventHandler::TriggerEvents(new EEvent("EVENT_SLEEP_VIEW"));
        ArriveAtDestination();
    }

    UpdateMovement(!settingEdicts);
    // Every frame: the records are walked in place, and the cheap tests
    // come first inside.
    if (database) {
        auto jobRecords = database->recordsByType.find(DATUM_TYPE_JOB);
        if (jobRecords != database->recordsByType.end()) NotifyNewJobs(jobRecords->second);
    }
}

void Player::UpdateMovement(bool chargeEnergy) {
    const float x = currentX;
    const float y = currentY;
    Character::UpdateMovement(chargeEnergy);
    distanceTravelledToday += TessalyExtensions::Distance(x, y, currentX, currentY) / kDistanceUnit;
}

// [SECTION] Listeners

void Player::OnGoToBuilding(EEvent *event) {
    if (!currentActivity.empty()) {
        RaiseStandardPopup("BUSY_DOING_ACTIVITY_TITLE", "BUSY_DOING_ACTIVITY_BODY");
        return;
    }
    if (settingEdicts) {
        RaiseStandardPopup("BUSY_DOING_EDICTS_TITLE", "BUSY_DOING_EDICTS_BODY");
        return;
    }
    auto *clicked = dynamic_cast<EEventGuiBuilding *>(event);
    if (!clicked || !clicked->building) return;
    Goto(ScreenListener::GetBuildingID(clicked->building));
}

void Player::OnForceSetEdicts(EEvent *) {
    settingEdicts = true;
    Goto("bldg_cityhall");
}

// [SECTION] Notices

void Player::CheckHungerAndTime() {
    if (lowEnergyWarned) return;
    if (!hasEaten) {
        if (GetMoney("onhand") >= kEatTipMoney) ScreenListener::TriggerTutorial("EAT_ICON");
        Notification::Notify("NOTIFY_FOOD_STARVING", false);
        EventHandler::TriggerEvents(new EEvent("EVENT_START_HUNGER_ANIMATION"));
        ScreenListener::PlaySample(hungrySample);
    } else {
        Notification::Notify("NOTIFY_TIME_WARNING", false);
    }
    lowEnergyWarned = true;
}

void Player::CheckNight() {
    if (nightWarned) return;
    Notification::Notify("NOTIFY_TIME_NIGHT", false);
    ScreenListener::PlaySample(schoolBellSample);
    nightWarned = true;
}

// [SECTION] Activity and the end of the game

void Player::ClearActivity() {
    currentActivity.clear();
    if (activityPartner) activityPartner->suggestedActivity = nullptr;
    activityPartner = nullptr;
    ArriveAtDestination();
}

void Player::EndGame(Player *player, bool omitCompletionEvent) {
    if (!player) return;
    for (int i = 0; i < 4; ++i)
        DebugPrint(kChannelDebug, "*****************\n");
    DebugPrint(kChannelDebug, "END GAME IS DEBUGGING\n");
    for (int i = 0; i < 4; ++i)
        DebugPrint(kChannelDebug, "*****************\n");
    player->gameEnded = true;
    EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_UNQUESTIONABLY_AWESOME", 1));
    if (!omitCompletionEvent) EventHandler::TriggerEvents(new EEvent("EVENT_GAME_COMPLETED"));
}
