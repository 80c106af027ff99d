#include "game/sim/city/SportsManager.h"

#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

SportsManager *g_sportsManager = nullptr;

namespace {

constexpr int32_t kLateSeasonFirstDay = 83;
constexpr int32_t kLateSeasonLastDay = 101;

constexpr int32_t kPhoneWin = 202;
constexpr int32_t kPhoneLoss = 203;
constexpr int32_t kAlertSeasonLost = 500;
constexpr int32_t kAlertSeasonWon = 501;

} // namespace

SportsManager::SportsManager(XMLData *element) {
    pendingWin = drawNextResult();
    if (element) load(element);
}

SportsManager::~SportsManager() = default;

void SportsManager::load(XMLData *element) {
    ReadSavedFields(element, *this);
}

void SportsManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "sports"), *this);
}

void SportsManager::advanceDay() {
    if (g_buildingManager && g_buildingManager->isLocked("bldg_stadium")) return;
    playGame(false);
    gamePlayedToday = false;
}

bool SportsManager::drawNextResult() const {
    const bool late = g_currentDay >= kLateSeasonFirstDay && g_currentDay <= kLateSeasonLastDay;
    if (late && numGamesWon <= game - numGamesWon) return true;
    return TessalyExtensions::RandomInt(0, 1) == 1;
}

bool SportsManager::playGame(bool watched) {
    const bool won = pendingWin;
    if (gamePlayedToday) return won;

    ++game;
    gamePlayedToday = true;
    if (watched) ++gamesWatchedThisSeason;
    if (won) ++numGamesWon;
    if (!watched && isSuperFan())
        EventHandler::TriggerEvents(
            new EEventAlert("EVENT_PHONE_ADDED", AlertRecord(won ? kPhoneWin : kPhoneLoss)));
    record.push_back(won ? 1 : 0);
    pendingWin = drawNextResult();
    DebugPrint(kChannelDebug, won ? "   Today's Game Won!" : "   Today's Game Lost.");

    if (game >= kGamesPerSeason) {
        endSeason(won, watched);
    } else if (g_player) {
        g_player->lastGameWon = won;
        g_player->lastGameSeasonWon = false;
    }
    return won;
}

void SportsManager::endSeason(bool won, bool watched) {
    const bool seasonWon = numGamesWon >= kWinsForSeason;
    if (seasonWon)
        ++numSeasonsWon;
    else if (g_player)
        g_player->watchingGame = 0;
    if (g_player) {
        g_player->lastGameWon = won;
        g_player->lastGameSeasonWon = seasonWon;
    }

    // A watched game was seen at the stadium: no news of it.
    if (!watched) {
        const char *news = seasonWon ? "NEWS_SPORTS_WIN" : "NEWS_SPORTS_LOSS";
        if (isSuperFan())
            EventHandler::TriggerEvents(
                new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER", news, "", "", "", ""));
        else
            EventHandler::TriggerEvents(new EEventAlert(
                "EVENT_ALERT_ADDED", AlertRecord(seasonWon ? kAlertSeasonWon : kAlertSeasonLost, news)));
    }
    DebugPrint(kChannelDebug,
               seasonWon ? "   Season %i Over!  Your Team Won!!" : "   Season %i Over!  Your Team Lost.",
               season + 1);

    numGamesWon = 0;
    record.clear();
    ++season;
    game = 0;
    // A super fan stays one in the seasons after.
    if (gamesWatchedThisSeason < kSuperFanGames) gamesWatchedThisSeason = 0;
}
