#include "game/app/ViewMain.h"

#include "engine/core/KGame.h"
#include "engine/core/KMiscTools.h"
#include "game/app/LoadingIndicator.h"
#include "game/app/ViewNewProfile.h"
#include "game/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"
#include "game/gui/BasicAnimation.h"
#include "game/gui/GuiText.h"
#include "game/gui/SoundSystem.h"
#include "game/hud/GuiAvatar.h"
#include "game/views/ViewMap.h"

namespace {

constexpr float kDimmerAlpha = 0.7f;
constexpr double kDimmerMs = 250.0;

void RaisePopup(const char *popupId, const char *title, const char *body) {
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", popupId, title, body, ""));
}

} // namespace

ViewMain::~ViewMain() {
    g_viewMap = nullptr;
    BasicAnimation::StopAnimationsOfElement(this);
}

void ViewMain::init() {
    LoadingIndicator::SetEnabled(true);
    LoadTemplate("MAIN");
    EventHandler::appendMemberCallback("EVENT_EXIT_GAME", this, &ViewMain::OnExitGame);
    EventHandler::appendMemberCallback("EVENT_POPUP_ACCEPT", this, &ViewMain::OnPopupAccept);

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
    if (!corruptionReported && XMLData::CorruptionDetected()) {
        corruptionReported = true;
        RaisePopup("STANDARD", "POPUP_PROFILE_CORRUPT_TITLE", "POPUP_PROFILE_CORRUPT_BODY");
        return;
    }
    if (ProfileManager::GetRecentPlayerName() == ProfileManager::GetDefaultPlayerName()) {
        AnimateDimmer(kDimmerAlpha, kDimmerMs);
        auto *naming = new ViewNewProfile("");
        naming->HideCancel();
        PushView(naming, false);
    }
}

void ViewMain::OnViewClosed(View *closed) {
    if (!closed) return;
    if (closed->hasClassTag("ViewProfile")) {
        SetTitle(ProfileManager::GetRecentPlayerName());
        RefreshAvatar();
    } else if (closed->hasClassTag("ViewNewProfile")) {
        auto *naming = dynamic_cast<ViewNewProfile *>(closed);
        const std::string given = naming ? naming->GetProfileName() : std::string();
        if (!given.empty()) {
            ProfileManager::RenameProfile(ProfileManager::GetDefaultPlayerName(), given);
            ProfileManager::SetCurrentPlayer(given);
            SaveGameIfEnabled();
        }
        SetTitle(ProfileManager::GetRecentPlayerName());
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
        if (quitConfirmed) {
            closeCount = 1;
            active = false;
        }
        // Another popup closing over the menu withdraws a pending quit.
        quitAsked = false;
    }
}

void ViewMain::OnExitGame(EEvent *) {
    quitConfirmed = false;
    quitAsked = true;
    RaisePopup("CHOICE_YESNO", "QUIT_CONFIRM_TITLE", "QUIT_CONFIRM_BODY");
}

void ViewMain::OnPopupAccept(EEvent *) {
    View *top = GetTopView();
    if (quitAsked && top && top->hasClassTag("ViewPopup")) quitConfirmed = true;
}

GuiText *ViewMain::FindText(const char *textName) {
    auto found = namedElements.find(textName);
    auto *text = found == namedElements.end() ? nullptr : dynamic_cast<GuiText *>(found->second);
    if (!text) KMiscTools::logLine("ViewMain: the template MAIN has no text %s", textName);
    return text;
}

void ViewMain::SetTitle(const std::string &playerName) {
    if (GuiText *title = FindText("TXT_TITLE")) title->SetStringValues(playerName, "", "");
}

void ViewMain::PlayMenuMusic() {
    SoundSystem::ClearMusicQueue(false);
    SoundSystem::PlayMusic("mainmenu_loop", true);
}
