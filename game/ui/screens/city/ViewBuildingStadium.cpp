#include "game/ui/screens/city/ViewBuildingStadium.h"

#include <vector>

#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/SaleManager.h"
#include "game/sim/city/SportsManager.h"
#include "game/framework/Database.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/hud/GuiFlyaway.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiScreenShow.h"
#include "game/ui/panels/InterfaceStadium.h"
#include "game/ui/screens/city/TabController.h"

namespace {

constexpr int32_t kPhoneWin = 202;
constexpr int32_t kPhoneLoss = 203;

} // namespace

ViewBuildingStadium::ViewBuildingStadium(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingStadium") {
    init();
}

ViewBuildingStadium::~ViewBuildingStadium() {
    if (outcomePending) GuiFlyaway::Hold(false);
    stadiumPanel = nullptr;
}

void ViewBuildingStadium::init() {
    LoadTemplate("BLDG_STADIUM");
    gameWon = false;
    watchSkipped = false;
    stadiumPanel = new InterfaceStadium(interfacesContainer);
    SetMainInterface(stadiumPanel);
    tabRow->SetMainTabLabel("TAB_WATCH");
    mainTabName = "TAB_WATCH";
    AddWorkShopChoice("");

    initAmbience(buildingId);

    AddListener("EVENT_STADIUM_WATCH_GAME", this, &ViewBuildingStadium::OnWatchGame);
    AddListener("EVENT_ANIM_JUMBOTRON_RESULT_COMPLETE", this,
                &ViewBuildingStadium::OnJumbotronResultComplete);
    AddListener("EVENT_STADIUM_SKIP_WATCHING", this, &ViewBuildingStadium::OnSkipWatching);
    AddListener("EVENT_ANIM_SCREEN_DOWN_DONE", this, &ViewBuildingStadium::OnScreenMoved);
    AddListener("EVENT_ANIM_SCREEN_UP_DONE", this, &ViewBuildingStadium::OnScreenMoved);
}

GuiScreenShow *ViewBuildingStadium::Jumbotron() {
    auto found = namedElements.find("screen");
    auto *screen = found != namedElements.end() ? dynamic_cast<GuiScreenShow *>(found->second) : nullptr;
    if (!screen) DebugPrint(kChannelError, "ViewBuildingStadium: no jumbotron 'screen'\n");
    return screen;
}

void ViewBuildingStadium::SetTabRowShown(bool on) {
    tabRow->SetEnabled(on);
    if (tabRow->tabBar) tabRow->tabBar->setVisible(on, false);
}

void ViewBuildingStadium::OnWatchGame(EEvent *) {
    if (!player || !g_sportsManager) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    const float price = static_cast<float>(
        SaleManager::getSalePrice(g_database ? g_database->GetDatum("GAME_WON") : nullptr));
    if (!player->CanAffordWithCash(price)) {
        const char *body = player->CanAfford(price) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY";
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", body, ""));
        return;
    }

    watchSkipped = false;
    stadiumPanel->ShowSkip();
    if (GuiScreenShow *screen = Jumbotron()) {
        screen->bringToFront();
        screen->SlideIn();
    }
    seasonOver = g_sportsManager->game + 1 >= SportsManager::kGamesPerSeason;
    gameWon = g_sportsManager->playGame(true);
    if (gameWon && g_buildingManager) g_buildingManager->unlock("bldg_travel");
    if (GuiScreenShow *screen = Jumbotron()) screen->PlayResultSound(gameWon);
    if (g_sportsManager->gamesWatchedThisSeason == SportsManager::kSuperFanGames)
        GuiNotification::Notify("NOTIFY_SPORT_SUPERFAN", true);
    SetTabRowShown(false);
}

void ViewBuildingStadium::OnSkipWatching(EEvent *) {
    watchSkipped = true;
    if (GuiScreenShow *screen = Jumbotron()) screen->SlideOut();
}

void ViewBuildingStadium::OnJumbotronResultComplete(EEvent *) {
    if (!player) return;
    if (!watchSkipped)
        if (GuiScreenShow *screen = Jumbotron()) screen->SlideOut();
    const bool won = player->lastGameWon;
    const bool champion = player->lastGameSeasonWon;
    const bool superfan = g_sportsManager && g_sportsManager->isSuperFan();
    championshipWon = champion;

    if (!seasonOver) {
        if (superfan)
            EventHandler::TriggerEvents(
                new EEventAlert("EVENT_PHONE_ADDED", AlertRecord(won ? kPhoneWin : kPhoneLoss)));
    } else if (!champion) {
        EventHandler::TriggerEvents(new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER", "NEWS_SPORTS_LOSS",
                                                                 std::vector<std::string>(4)));
    } else {
        EventHandler::TriggerEvents(new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER", "NEWS_SPORTS_WIN",
                                                                 std::vector<std::string>(4)));
        if (superfan)
            EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_CHAMPIONSHIP_WIN", player, "", 1));
        EventHandler::TriggerEvents(
            new EEventTrophy("EVENT_TROPHY_SET", "TROPHY_SUPERFAN", player->watchingGame));
    }
    if (won) EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_SAW_GAME_WIN", player, "", 1));

    const bool championship = seasonOver && championshipWon && superfan;
    // The changes' flyaways wait for the outcome's words, which come in
    // once the screen is down, so they rise clear of them.
    GuiFlyaway::Hold(true);
    if (buyer && buyer != player) buyer->WatchGame(won, championship);
    player->WatchGame(won, championship);
    player->lastGameWon = false;
    player->lastGameSeasonWon = false;

    outcomePending = true;
    ShowOutcomeOnceUp();
}

void ViewBuildingStadium::ShowOutcomeOnceUp() {
    if (!outcomePending) return;
    GuiScreenShow *screen = Jumbotron();
    if (screen && (screen->slidIn || screen->isAnimating())) return;
    outcomePending = false;
    ShowGameOutcome();
    GuiFlyaway::Hold(false);
    SetTabRowShown(true);
}

void ViewBuildingStadium::ShowGameOutcome() {
    GuiNotification::Notify(gameWon ? "NOTIFY_SPORT_WIN" : "NOTIFY_SPORT_LOSE", gameWon);
    if (!stadiumPanel) return;
    stadiumPanel->Refresh();
    stadiumPanel->ShowWatch();
    if (seasonOver) stadiumPanel->ShowGameResult(championshipWon);
}

void ViewBuildingStadium::OnScreenMoved(EEvent *) {
    ShowOutcomeOnceUp();
}
