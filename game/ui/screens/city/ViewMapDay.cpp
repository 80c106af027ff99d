// ViewMap, the day's course: the night screen, the pause screen, the
// morning, day and night on the map, and the end of the game on day 100.
#include "game/ui/screens/city/ViewMap.h"

#include "game/framework/HighScoreTable.h"
#include "game/ui/screens/popups/ViewSettings.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/screens/milestones/ViewMorning.h"
#include "game/ui/screens/milestones/ViewOutro.h"
#include "game/ui/screens/milestones/ViewSleep.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr float kMorningDimmer = 0.7f;
constexpr double kFadeMs = 500.0;
constexpr double kFadeOutDelayMs = 30.0;
constexpr int32_t kLastDay = 100;
constexpr int32_t kAlertBestScore = 801;
constexpr int32_t kAlertHighScore = 800;
constexpr int32_t kProtestOdds = 5;
constexpr int32_t kNight = 1;
constexpr int32_t kFadingToNight = 0;
constexpr int32_t kFadingToDay = 2;
constexpr int32_t kDay = 3;

// The map buildings whose pictures start again from their first frame when
// the player goes to sleep.
const char *const kRewoundAtNight[] = {
    "bldg_fairgrounds", "bldg_stadium", "bldg_travel", "bldg_apartment", "bldg_bank",
    "bldg_gym",         "bldg_pawnshop", "bldg_police", "bldg_selfhelp", "bldg_cityhall",
    "bldg_daycare",     "bldg_condo",   "bldg_college", "bldg_mall",     "bldg_restaurant",
    "bldg_university",  "bldg_hospital", "bldg_cars",   "bldg_diner",    "bldg_house"};

void Raise(const char *eventName) {
    EventHandler::TriggerEvents(new EEvent(eventName));
}

bool Fading(const KUIElement *fader) {
    return (fader->animationFlags & KUIElement::kAnimAlpha) != 0;
}

} // namespace

bool ViewMap::TopDefersPopups() {
    View *top = View::GetTopView();
    return top && top->isPopup;
}

// [SECTION] Screens of the day

void ViewMap::OnSleepView(EEvent *) {
    for (const char *buildingID : kRewoundAtNight)
        if (GuiBuilding *building = GetBuilding(buildingID)) building->SetBuildingFrame();
    auto *sleep = new ViewSleep();
    sleep->isPopup = true;
    OpenOverTop(sleep, -1.0f);
}

void ViewMap::OnShowPause(EEvent *) {
    auto *settings = new ViewSettings();
    settings->mode = GetTopView() == this ? 2 : 3;
    settings->init();
    OpenOverTop(settings, kDimmerAlpha);
}

void ViewMap::OnShowMorningScreen(EEvent *event) {
    if (TopDefersPopups()) {
        queuePopup(event);
        return;
    }
    auto *nightPassed = dynamic_cast<EEventBool *>(event);
    if (!nightPassed || !nightPassed->GetBool()) {
        if (progressLocked) {
            EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "POPUP_PROGRESS_LOCKED_TITLE",
                                                        "POPUP_PROGRESS_LOCKED_BODY", ""));
            return;
        }
        auto *progress = new ViewMorning(false);
        progress->isPopup = true;
        OpenOverTop(progress, kDimmerAlpha);
        return;
    }
    // The morning shows the challenge under way, or between challenges the
    // next one to take; with neither the day begins without it.
    if (!g_orvantaManager || !g_orvantaManager->getChallengeToShow()) {
        AdvanceDay();
        Raise("EVENT_CHECK_RENT_STATUS");
        Raise("EVENT_MAP_SHOW_DAY");
        // The morning screen would check the last day when it goes; without
        // one the check follows the advance, so the game ends on day 100.
        CheckGameEnd();
        SaveDayBegun();
        return;
    }
    AnimateDimmer(kMorningDimmer, kDimmerMs);
    UnlockProgressButton();
    auto *morning = new ViewMorning(true);
    morning->isPopup = true;
    OpenOverTop(morning, -1.0f);
}

void ViewMap::OnCloseMorning(EEvent *) {
    CheckGameEnd();
    SaveDayBegun();
}

// The night's advance (the day, salary, results) is saved as soon as the day
// has begun, as leaving a building saves: a window closed on the map after
// the night keeps it. The last day is saved by the game's completion once
// the ending popup is answered: saved before, it would hold a game ended
// without its score, which no later night would end again.
void ViewMap::SaveDayBegun() {
    if (g_currentDay != kLastDay) SaveGameIfEnabled();
}

void ViewMap::CheckGameEnd() {
    if (g_currentDay != kLastDay) return;
    const std::string score = TessalyExtensions::FormatNumber(player ? player->score : 0, true);
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "GAME_ENDING", "GAME_ENDING_TITLE", "GAME_ENDING_BODY",
                                                std::vector<std::string>{score}, ""));
    Player::EndGame(player, false);
}

// [SECTION] End of the game

void ViewMap::OnGameCompleted(EEvent *event) {
    if (gameCompletionDone) return;
    if (TopDefersPopups()) {
        queuePopup(event);
        return;
    }
    // A shutdown to the map (the "GAME_ENDING" popup closing) would take the
    // outro down with it: the map's update runs the completion after it.
    if (GetShutdownTarget()) {
        gameCompletionWaiting = true;
        return;
    }
    CompleteGame();
}

void ViewMap::CompleteGame() {
    if (gameCompletionDone) return;
    gameCompletionDone = true;
    SaveGameIfEnabled();
    const int32_t place = HighScoreTable::AddScore(ProfileManager::GetCurrentProfile());
    const std::string score = TessalyExtensions::FormatNumber(player ? player->score : 0, true);
    if (place == 1) {
        AlertRecord best(kAlertBestScore, score);
        best.expiration = kNoExpiry;
        EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", best));
    } else if (place > 1) {
        AlertRecord entered(kAlertHighScore, score, TessalyExtensions::FormatNumber(place, false));
        entered.expiration = kNoExpiry;
        EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", entered));
    }
    auto *outro = new ViewOutro();
    finalScreenFlag = false;
    PushView(outro, true);
    outro->isPopup = true;
}

void ViewMap::OnPauseThenEndGame(EEvent *) {
    // The goal screen ends the game without the completion's save, score
    // and outro.
    Player::EndGame(player, true);
}

// [SECTION] Day and night

void ViewMap::OnDayNight(EEvent *event) {
    if (!event) return;
    const std::string eventName = event->GetName();
    if (eventName == "EVENT_MAP_SHOW_NIGHT" && dayNightState != kNight && dayNightState != kFadingToNight) {
        StartNightFade();
    } else if (eventName == "EVENT_MAP_SHOW_DAY" && dayNightState != kDay && dayNightState != kFadingToDay) {
        StartDayFade();
    }
}

void ViewMap::StartNightFade() {
    if (KUIElement *fader = GetElement("SPR_NIGHTFADER")) fader->animateAlpha(0.0f, 1.0f, 0.0, kFadeMs, kEaseInOut);
    dayNightState = kFadingToNight;
}

void ViewMap::StartDayFade() {
    if (KUIElement *fader = GetElement("SPR_NIGHTFADER")) fader->animateAlpha(0.0f, 1.0f, 0.0, kFadeMs, kEaseInOut);
    dayNightState = kFadingToDay;
    SetShown(GetElement("A_PROTESTS"), TessalyExtensions::Rand() % kProtestOdds == 0);
    SetShown(alertBar, true);
    SetShown(menuBar, true);
    if (sidebar) sidebar->SetICPButtonsState(true);
}

void ViewMap::StepNightFader() {
    if (dayNightState != kFadingToNight && dayNightState != kFadingToDay) return;
    KUIElement *fader = GetElement("SPR_NIGHTFADER");
    if (fader && Fading(fader)) return;
    const bool night = dayNightState == kFadingToNight;
    if (fader) fader->animateAlpha(1.0f, 0.0f, kFadeOutDelayMs, kFadeMs, kEaseInOut);
    SetShown(GetElement("SPR_NIGHTLIGHTS"), night);
    SetShown(GetElement("SPR_NIGHTOVERLAY"), night);
    dayNightState = night ? kNight : kDay;
}
