#include "game/ui/screens/milestones/ViewMorning.h"

#include <algorithm>
#include <string>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/screens/milestones/LeastScreen.h"

namespace {

// How far above its lane a marker's foot stands.
constexpr float kMarkerLift = 6.0f;

float Share(float value) {
    // Written so that NaN, which no comparison holds for, gives 0.
    if (!(value > 0.0f)) return 0.0f;
    return std::min(value, 1.0f);
}

} // namespace

ViewMorning::ViewMorning(bool advanceDay)
    : MilestoneScreen("ViewMorning", "MORNING", "EVENT_MORNING_CONTINUE"), advance(advanceDay) {
    AddListener("EVENT_MORNING_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    // A morning that advances shows the day it is about to begin; after
    // the last day none begins, the game ends. The card the menu bar opens
    // in the course of a day greets no morning: it shows the progress on
    // the day under way.
    if (!advance) {
        SetText("TXT_TITLE", "PROGRESS_TITLE", {});
        SetText("TXT_BODY", "PROGRESS_BODY_DAY", {std::to_string(DayNumber(g_currentDay))});
    } else if (g_currentDay + 1 >= kGameDays) {
        SetText("TXT_BODY", "MORNING_BODY_GAME_OVER", {});
    } else {
        SetText("TXT_BODY", "MORNING_BODY_DAY", {std::to_string(DayNumber(g_currentDay + 1))});
    }
    ShowChallenge(g_orvantaManager ? g_orvantaManager->getChallengeToShow() : nullptr);
    EventHandler::TriggerEvents(new EEventBool("EVENT_TOGGLE_ALERTS_MENU_STATS", false));
}

ViewMorning::~ViewMorning() {
    // Only a morning that advanced the day: one torn down unanswered (the
    // window closed over it) leaves the night undone, and nothing to check
    // or save.
    if (advance && closed) EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_MORNING"));
    EventHandler::TriggerEvents(new EEventBool("EVENT_TOGGLE_ALERTS_MENU_STATS", true));
}

void ViewMorning::ShowChallenge(Challenge *challenge) {
    // A challenge that is not under way is the next one to take: named as
    // such, with where to take it, and no race.
    const bool underWay = challenge && g_orvantaManager && challenge == g_orvantaManager->activeChallenge;
    Character *opponent = underWay && challenge->usingOpponent ? challenge->opponent : nullptr;
    // A morning that begins the day shows the share as the day opens, with
    // the night's interest paid when it closes. The next challenge shows
    // the share the player already stands at (savings, friends, a trait),
    // which counts as soon as it is taken; what is counted only from then
    // on stands at none.
    if (challenge) playerShare = Share(advance ? challenge->getProgressAfterNight() : challenge->getProgress());
    const int32_t percent = TessalyExtensions::TruncateToInt32(playerShare * 100.0f);
    if (challenge && !underWay) {
        SetText("TXT_CHALLENGE", "MORNING_NEXT_CHALLENGE", {FontSystem::GetString(challenge->getName())});
        if (percent > 0)
            SetText("TXT_PLAYER", "MORNING_PLAYER_WAITING_PART", {std::to_string(percent)});
        else
            SetText("TXT_PLAYER", "MORNING_PLAYER_WAITING", {});
    } else if (challenge) {
        SetText("TXT_CHALLENGE", "MORNING_CHALLENGE", {FontSystem::GetString(challenge->getName())});
        SetText("TXT_PLAYER", "MORNING_PLAYER_PROGRESS", {std::to_string(percent)});
    } else {
        SetText("TXT_CHALLENGE", "MORNING_NO_CHALLENGE", {});
        SetText("TXT_PLAYER", "MORNING_PLAYER_NONE", {});
    }
    if (opponent && challenge && challenge->opponentDays > 0) {
        // The days the opponent has put in: a morning that begins the day
        // counts the night that ends, as the player's share does, since the
        // day's advance runs only when the card closes.
        const int64_t done = std::min<int64_t>(
            static_cast<int64_t>(challenge->daysSinceStarted) + (advance ? 1 : 0), challenge->opponentDays);
        opponentShare = Share(static_cast<float>(done) / static_cast<float>(challenge->opponentDays));
        SetText("TXT_OPPONENT", "MORNING_OPPONENT_PROGRESS",
                {opponent->GetName(), std::to_string(done), std::to_string(challenge->opponentDays)});
    } else {
        opponent = nullptr;
        SetShown("TXT_OPPONENT", false);
        SetShown("SPR_LANE_OPPONENT", false);
    }
    if (g_player) {
        playerMarker = PlaceMarker(g_player, "SPR_LANE_PLAYER", playerShare);
        if (playerMarker) {
            // A portrait: the player's head, never the car.
            playerMarker->vehicleAllowed = false;
            playerMarker->SetIcon();
        }
    }
    if (opponent) opponentMarker = PlaceMarker(opponent, "SPR_LANE_OPPONENT", opponentShare);
}

GuiMarker *ViewMorning::PlaceMarker(Character *character, const char *lane, float share) {
    KUIElement *track = Element(lane);
    if (!track) return nullptr;
    auto *marker = new GuiMarker(track->getParent(), character, false, false, false);
    const float spotX = track->getX() + share * track->getWidth() - marker->getWidth() * 0.5f;
    const float spotY = track->getY() - marker->getHeight() - kMarkerLift;
    marker->setPosition(spotX, spotY);
    marker->anchorX = spotX;
    marker->anchorY = spotY;
    return marker;
}

void ViewMorning::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsDismissKey(keyCode, released)) OnContinue(nullptr);
}

void ViewMorning::OnContinue(EEvent *) {
    if (closed || !active) return;
    closed = true;
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
    if (advance) {
        AdvanceDay();
        EventHandler::TriggerEvents(new EEvent("EVENT_CHECK_RENT_STATUS"));
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_MAP_SHOW_DAY"));
}
