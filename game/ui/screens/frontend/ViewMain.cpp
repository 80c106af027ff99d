#include "game/ui/screens/frontend/ViewMain.h"

#include "engine/platform/KGame.h"
#include "engine/core/KMiscTools.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/ui/screens/frontend/ViewAvatar.h"
#include "game/ui/screens/frontend/ViewBeta.h"
#include "game/ui/screens/frontend/ViewCredits.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/screens/popups/ViewPopupCharacter.h"
#include "game/ui/screens/popups/ViewPopupNewJobs.h"
#include "game/ui/screens/frontend/ViewProfile.h"
#include "game/ui/screens/frontend/ViewScoreboard.h"
#include "game/ui/screens/popups/ViewSettings.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/TrophyManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/StateFile.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/screens/milestones/ViewGuide.h"
#include "game/ui/screens/milestones/ViewNewspaper.h"
#include "game/ui/screens/milestones/ViewStats.h"
#include "game/ui/screens/milestones/ViewTrophies.h"
#include "game/ui/screens/city/ViewMap.h"

namespace {

// The main menu's own dialogs and the scoreboard dim it less.
constexpr float kMenuDimmerAlpha = 0.7f;
// Settings, statistics, the avatar creator, the profiles and the trophies.
constexpr float kScreenDimmerAlpha = 0.8f;
constexpr const char *kQuitTitle = "QUIT_CONFIRM_TITLE";

void RaisePopup(const char *popupId, const char *title, const char *body) {
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", popupId, title, body, ""));
}

void Raise(const char *eventName) {
    EventHandler::TriggerEvents(new EEvent(eventName));
}

// The event as the payload class the listener needs; null, with one log
// line, when it carries another.
template <class Payload> Payload *PayloadOf(EEvent *event, const char *listener) {
    auto *payload = dynamic_cast<Payload *>(event);
    if (!payload) KMiscTools::logLine("ViewMain: %s got an event without its payload", listener);
    return payload;
}

} // namespace

ViewMain::~ViewMain() {
    g_viewMap = nullptr;
    BasicAnimation::StopAnimationsOfElement(this);
}

void ViewMain::init() {
    LoadingIndicator::SetEnabled(true);
    LoadTemplate("MAIN");
    // The accept listener comes before every popup's own, so it sees the
    // answered popup still on top.
    AddListener("EVENT_SHOW_MAP", this, &ViewMain::OnShowMap);
    AddListener("EVENT_SHOW_SETTINGS", this, &ViewMain::OnShowSettings);
    AddListener("EVENT_SHOW_STATS", this, &ViewMain::OnShowStats);
    AddListener("EVENT_SHOW_NEWSPAPER", this, &ViewMain::OnShowNewspaper);
    AddListener("EVENT_SHOW_NEWSPAPER_KNOBEL", this, &ViewMain::OnShowNewspaperKnobel);
    AddListener("EVENT_SHOW_SCOREBOARD", this, &ViewMain::OnShowScoreboard);
    AddListener("EVENT_SHOW_AVATARCREATOR", this, &ViewMain::OnShowAvatarCreator);
    AddListener("EVENT_SHOW_PROFILEMANAGER", this, &ViewMain::OnShowProfileManager);
    AddListener("EVENT_SHOW_TROPHIES", this, &ViewMain::OnShowTrophies);
    AddListener("EVENT_SHOW_TROPHIES_FROM_MAP", this, &ViewMain::OnShowTrophiesFromMap);
    AddListener("EVENT_EXIT_GAME", this, &ViewMain::OnExitGame);
    AddListener("EVENT_POPUP_ACCEPT", this, &ViewMain::OnPopupAccept);
    AddListener("EVENT_POPUP", this, &ViewMain::OnPopup);
    AddListener("EVENT_POPUP_CHARACTER", this, &ViewMain::OnPopupCharacter);
    AddListener("EVENT_POPUP_NEW_JOBS", this, &ViewMain::OnPopupNewJobs);
    AddListener("EVENT_SHOW_EXPERT_BONUS", this, &ViewMain::OnShowExpertBonus);
    AddListener("EVENT_SHOW_CREDITS", this, &ViewMain::OnShowCredits);
    AddListener("EVENT_SHOW_GUIDE", this, &ViewMain::OnShowGuide);
    AddListener("EVENT_GUIDE_CLICKED", this, &ViewMain::OnGuideClicked);
    AddListener("EVENT_BETA_DONE", this, &ViewMain::OnBetaDone);

    if (GuiText *legal = FindText("TXT_LEGAL")) {
        KGame *game = KGame::getGame();
        const char *text = game ? game->getString("LEGAL_MAIN") : nullptr;
        legal->SetText(text ? text : "");
    }
    if (GuiText *version = FindText("TXT_VERSION")) version->SetStringValues("1.00", "", "");
    const std::string recent = ProfileManager::GetRecentPlayerName();
    SetTitle(recent == ProfileManager::GetDefaultPlayerName() ? std::string() : recent);
    PlayMenuMusic();
    g_viewMap = nullptr;
    quitConfirmed = false;
    corruptionReported = false;
    quitAsked = false;
    quitPopup = nullptr;
    RefreshAvatar();
}

void ViewMain::RefreshAvatar() {
    auto found = namedElements.find("AVATAR");
    auto *avatar = found == namedElements.end() ? nullptr : dynamic_cast<GuiAvatar *>(found->second);
    if (!avatar) {
        KMiscTools::logLine("ViewMain: the template MAIN has no avatar AVATAR");
        return;
    }
    if (g_player && g_player->initializedAvatar) {
        avatar->SetFromCharacter(*g_player, true);
        avatar->setVisible(true, false);
    } else {
        avatar->setVisible(false, false);
    }
}

void ViewMain::Update() {
    // A menu on its way out asks for nothing more.
    if (closeCount != 0) return;
    const size_t movedAside = StateFile::MovedAside().size();
    const size_t notMoved = StateFile::NotMoved().size();
    if ((!corruptionReported && XMLData::CorruptionDetected()) || movedAside > movedAsideReported ||
        notMoved > notMovedReported) {
        // The notice says what became of the file: kept under a new name,
        // or left under its own when it could not be moved.
        const bool stays = notMoved > notMovedReported;
        corruptionReported = true;
        movedAsideReported = movedAside;
        notMovedReported = notMoved;
        RaisePopup("STANDARD", "POPUP_PROFILE_CORRUPT_TITLE",
                   stays ? "POPUP_PROFILE_CORRUPT_STAYS_BODY" : "POPUP_PROFILE_CORRUPT_BODY");
        return;
    }
    if (ProfileManager::GetRecentPlayerName() == ProfileManager::GetDefaultPlayerName()) {
        AnimateDimmer(kMenuDimmerAlpha, kDimmerMs);
        auto *naming = new ViewNewProfile("");
        naming->HideCancel();
        PushView(naming, false);
    }
}

void ViewMain::OnViewClosed(View *closed) {
    if (!closed) return;
    if (closed->hasClassTag("ViewAvatar")) {
        if (g_player && g_player->initializedAvatar) OnShowMap(nullptr);
    } else if (closed->hasClassTag("ViewProfile")) {
        SetTitle(ProfileManager::GetRecentPlayerName());
        RefreshAvatar();
    } else if (closed->hasClassTag("ViewNewProfile")) {
        auto *naming = dynamic_cast<ViewNewProfile *>(closed);
        const std::string given = naming ? naming->GetProfileName() : std::string();
        if (!given.empty()) TakeFirstName(given);
        // A refused name leaves the player unnamed, and the title empty.
        const std::string recent = ProfileManager::GetRecentPlayerName();
        SetTitle(recent == ProfileManager::GetDefaultPlayerName() ? std::string() : recent);
        RefreshAvatar();
    } else if (closed->hasClassTag("ViewMap")) {
        // The map is gone once it has closed; nothing may reach it any more.
        if (g_viewMap == closed) g_viewMap = nullptr;
        RefreshAvatar();
        SaveGameIfEnabled();
        PlayMenuMusic();
    } else if (closed->hasClassTag("ViewSettings")) {
        SaveGameIfEnabled();
    } else if (closed->hasClassTag("ViewPopup")) {
        if (quitConfirmed && closed == quitPopup) {
            closeCount = 1;
            active = false;
            return;
        }
        // Any other popup closing over the menu withdraws a pending quit.
        quitConfirmed = false;
        if (closed == quitPopup) quitPopup = nullptr;
    }
}

void ViewMain::TakeFirstName(const std::string &typed) {
    const std::string unnamed = ProfileManager::GetDefaultPlayerName();
    // Asked who is playing, a player who types her name in other letters
    // ("ANN" for "Ann") means herself: no second player under a name that
    // differs only in case.
    std::string given = typed;
    if (!ProfileManager::IsListed(typed) && !ProfileManager::HasFiles(typed))
        for (const std::string &listed : ProfileManager::GetProfileNames())
            if (listed != unnamed && TessalyExtensions::ToLower(listed) == TessalyExtensions::ToLower(typed))
                given = listed;
    if (ProfileManager::IsListed(given) || ProfileManager::HasFiles(given)) {
        KMiscTools::logLine(
            "ViewMain: '%s' is the player '%s' of this folder: that player's own game is opened",
            typed.c_str(), given.c_str());
        ProfileManager::AddProfile(given);
        // The unnamed player, with nothing saved, is listed no more.
        if (!ProfileManager::HasFiles(unnamed)) ProfileManager::DeleteProfile(unnamed);
        ProfileManager::SetCurrentPlayer(given);
        ViewProfile::ReplaceCityWithRecentPlayer();
    } else if (ProfileManager::HasProfile(given)) {
        KMiscTools::logLine("ViewMain: a player named like '%s' is listed already: the name is refused",
                            given.c_str());
        RaisePopup("STANDARD", "PROFILE_EXISTS_TITLE", "PROFILE_EXISTS_BODY");
        return;
    } else {
        ProfileManager::RenameProfile(unnamed, given);
        ProfileManager::SetCurrentPlayer(given);
    }
    SaveGameIfEnabled();
}

// [SECTION] Screen dispatch

bool ViewMain::QueueWhilePopupShows(const EEvent *event) {
    View *top = GetTopView();
    if (!top || !top->isPopup) return false;
    queuePopup(event);
    return true;
}

void ViewMain::ShowOverTop(View *view, float dimmerAlpha) {
    if (View *top = GetTopView()) top->AnimateDimmer(dimmerAlpha, kDimmerMs);
    PushView(view, false);
}

void ViewMain::ShowAsPopup(View *view) {
    view->isPopup = true;
    ShowOverTop(view, kMenuDimmerAlpha);
}

void ViewMain::OnShowMap(EEvent *) {
    if (!active) return;
    if (!g_player) {
        KMiscTools::logLine("ViewMain: no player to open the map for");
        return;
    }
    // An ended game is not played on: Play starts a new one, which begins
    // in the avatar creator.
    if (StartNewGameAfterEnd()) RefreshAvatar();
    if (!g_player->initializedAvatar) {
        OnShowAvatarCreator(nullptr);
        return;
    }
    auto *map = new ViewMap();
    g_viewMap = map;
    SoundSystem::StopMusic("mainmenu_loop");
    if (g_player->IsLowOnEnergy() && !g_player->hasEaten) Raise("EVENT_START_HUNGER_ANIMATION");
    if (g_player->overdueRentAmount > 0) Raise("EVENT_START_RENT_ANIMATION");
    PushView(map, true);
    Raise("EVENT_UPDATE_SIDEBAR_HOME");
}

void ViewMain::OnShowSettings(EEvent *) {
    auto *settings = new ViewSettings();
    settings->mode = 1;
    settings->init();
    ShowOverTop(settings, kScreenDimmerAlpha);
}

void ViewMain::OnShowStats(EEvent *event) {
    // The menu's own button names nobody: it shows the player.
    auto *shown = dynamic_cast<EEventCharacter *>(event);
    ShowOverTop(new ViewStats(shown ? shown->character : g_player, nullptr), kScreenDimmerAlpha);
}

namespace {

ViewNewspaper *NewNewspaper(EEvent *event, bool prize) {
    auto *headline = PayloadOf<EEventStringAndVariables>(event, "a newspaper listener");
    if (!headline) return nullptr;
    auto *paper = new ViewNewspaper();
    paper->init();
    paper->SetHeadline(headline->GetString(), prize, headline->values);
    return paper;
}

} // namespace

void ViewMain::OnShowNewspaper(EEvent *event) {
    if (QueueWhilePopupShows(event)) return;
    if (ViewNewspaper *paper = NewNewspaper(event, false)) ShowAsPopup(paper);
}

void ViewMain::OnShowNewspaperKnobel(EEvent *event) {
    if (QueueWhilePopupShows(event)) return;
    if (ViewNewspaper *paper = NewNewspaper(event, true)) ShowAsPopup(paper);
}

void ViewMain::OnShowScoreboard(EEvent *) {
    ShowOverTop(new ViewScoreboard(), kMenuDimmerAlpha);
}

void ViewMain::OnShowAvatarCreator(EEvent *) {
    ShowOverTop(new ViewAvatar(), kScreenDimmerAlpha);
}

void ViewMain::OnShowProfileManager(EEvent *) {
    ShowOverTop(new ViewProfile(), kScreenDimmerAlpha);
}

void ViewMain::OnShowTrophies(EEvent *) {
    ShowOverTop(new ViewTrophies(), kScreenDimmerAlpha);
}

void ViewMain::OnShowTrophiesFromMap(EEvent *) {
    if (!g_trophyManager || g_trophyManager->getNumTrophiesWon() == 0) {
        RaisePopup("STANDARD", "POPUP_TROPHIES_LOCKED_TITLE", "POPUP_TROPHIES_LOCKED_BODY");
        return;
    }
    ShowOverTop(new ViewTrophies(), kScreenDimmerAlpha);
}

void ViewMain::OnExitGame(EEvent *) {
    quitConfirmed = false;
    quitAsked = true;
    RaisePopup("CHOICE_YESNO", kQuitTitle, "QUIT_CONFIRM_BODY");
    quitAsked = false;
}

void ViewMain::OnPopupAccept(EEvent *) {
    // An accept during the popup's opening does not close it, so it answers
    // nothing yet.
    auto *answered = dynamic_cast<ViewPopup *>(GetTopView());
    if (answered && answered == quitPopup && answered->GetTitleID() == kQuitTitle &&
        answered->IsOpeningOver())
        quitConfirmed = true;
}

void ViewMain::OnPopup(EEvent *event) {
    auto *popup = PayloadOf<EEventPopup>(event, "OnPopup");
    if (!popup) return;
    if (QueueWhilePopupShows(event)) return;
    View *top = GetTopView();
    if (top && top->hasClassTag("ViewChallengeVictory") && popup->GetPopupId() != "CHOICE_AVATAR_YESNO") {
        queuePopup(event);
        return;
    }
    auto *shown =
        new ViewPopup(popup->GetPopupId(), popup->titleId, popup->bodyId, popup->sound, popup->values);
    // Only the quit question the menu asks over itself can end the run.
    if (quitAsked && top == this && popup->titleId == kQuitTitle) quitPopup = shown;
    ShowAsPopup(shown);
}

void ViewMain::OnPopupCharacter(EEvent *event) {
    auto *popup = PayloadOf<EEventPopupCharacter>(event, "OnPopupCharacter");
    if (!popup || QueueWhilePopupShows(event)) return;
    ShowAsPopup(new ViewPopupCharacter(popup->GetPopupId(), popup->titleId, popup->bodyId, popup->sound,
                                       popup->character, popup->values));
}

void ViewMain::OnPopupNewJobs(EEvent *event) {
    auto *popup = PayloadOf<EEventPopupNewJobs>(event, "OnPopupNewJobs");
    if (!popup || QueueWhilePopupShows(event)) return;
    ShowAsPopup(new ViewPopupNewJobs(popup->GetPopupId(), popup->titleId, popup->jobs));
}

void ViewMain::OnShowExpertBonus(EEvent *event) {
    auto *bonus = PayloadOf<EEventStringAndVariables>(event, "OnShowExpertBonus");
    if (!bonus) return;
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "EXPERT_REACHED", "",
                                                "WORK_EXPERT_BONUS_WAGE_INCREASE_ALERT", bonus->values, ""));
}

void ViewMain::OnShowCredits(EEvent *) {
    PushView(new ViewCredits(), true);
}

void ViewMain::OnShowGuide(EEvent *) {
    PushView(new ViewGuide(), true);
}

void ViewMain::OnGuideClicked(EEvent *) {
    View *top = GetTopView();
    const bool inSelfHelp =
        top && top->hasClassTag("ViewBuilding") && top->hasClassTag("ViewBuildingSelfhelp");
    if (inSelfHelp || (g_player && g_player->HasItem("ITEM_STRATEGY_GUIDE"))) {
        Raise("EVENT_SHOW_GUIDE");
        return;
    }
    RaisePopup("GUIDE", "", "");
}

void ViewMain::OnBetaDone(EEvent *) {
    PushView(new ViewBeta(), true);
}

GuiText *ViewMain::FindText(const char *textName) {
    auto found = namedElements.find(textName);
    auto *text = found == namedElements.end() ? nullptr : dynamic_cast<GuiText *>(found->second);
    if (!text) KMiscTools::logLine("ViewMain: the template MAIN has no text %s", textName);
    return text;
}

void ViewMain::SetTitle(const std::string &playerName) {
    // The player's line under the game's name; none while nobody is named.
    const std::string playerLine =
        playerName.empty() ? std::string() : FontSystem::GetString("MAIN_PLAYER", {playerName});
    if (GuiText *title = FindText("TXT_TITLE")) title->SetStringValues(playerLine, "", "");
}

void ViewMain::PlayMenuMusic() {
    SoundSystem::ClearMusicQueue(false);
    SoundSystem::PlayMusic("mainmenu_loop", true);
}
