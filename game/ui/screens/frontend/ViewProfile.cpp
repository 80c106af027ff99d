#include "game/ui/screens/frontend/ViewProfile.h"

#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/ui/KUIText.h"
#include "game/ui/widgets/ApplicationListener.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/RGB.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/hud/GuiAvatar.h"

namespace {

constexpr const char *kConfirmTitle = "PROFILE_CONFIRM";

void RaisePopup(const char *style, const char *title, const char *body, std::vector<std::string> values) {
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", style, title, body, std::move(values), ""));
}

template <class T> T *Named(const std::map<std::string, KUIElement *> &table, const char *wanted) {
    auto found = table.find(wanted);
    return found == table.end() ? nullptr : dynamic_cast<T *>(found->second);
}

} // namespace

ViewProfile::ViewProfile() : View("ViewProfile") {
    init();
}

ViewProfile::~ViewProfile() {
    EventHandler::RemoveEventsRelatedTo(this);
}

void ViewProfile::init() {
    LoadTemplate("PROFILE");
    profileList = Named<GuiGridArea>(namedElements, "profile_list");
    scrollBox = Named<GuiScrollbox>(namedElements, "profile_scrollbox");
    if (!profileList) KMiscTools::logLine("ViewProfile: the template PROFILE has no grid area profile_list");
    if (scrollBox) {
        scrollBox->content = profileList;
        scrollBox->ScrollToTop();
        scrollBox->setVisible(true, false);
        scrollBox->SetEventBase("SCROLLBOX_PROFILES");
    }
    selectedName = ProfileManager::GetRecentPlayerName();
    RebuildProfileList();
    UpdatePlayerPanel();
    renaming = false;
    AddListener("EVENT_SELECT_THIS_PROFILE", this, &ViewProfile::OnSelectThisProfile);
    AddListener("EVENT_NEW", this, &ViewProfile::OnNew);
    AddListener("EVENT_DELETE", this, &ViewProfile::OnDelete);
    AddListener("EVENT_RENAME", this, &ViewProfile::OnRename);
    AddListener("EVENT_SELECT", this, &ViewProfile::OnSelect);
    AddListener("EVENT_POPUP_ACCEPT", this, &ViewProfile::OnPopupAccept);
}

// [SECTION] The list

bool ViewProfile::IsListed(const std::string &name) {
    for (const std::string &entry : ProfileManager::GetProfileNames())
        if (entry == name) return true;
    return false;
}

void ViewProfile::MarkSelected(GuiButton *button, bool selected) {
    if (!button) return;
    if (KUIElement *background = button->GetElement("background")) background->setVisible(!selected, false);
    if (KUIElement *mark = button->GetElement("selected")) mark->setVisible(selected, false);
}

std::string ViewProfile::ShowStoredPlayer(GuiButton *button, XMLData *player) {
    if (!player) return std::string();
    // Another player's file is outside input: every step may be missing.
    std::string jobTitle;
    XMLData *jobs = player->GetChild("jobs");
    const std::string jobID = jobs && jobs->HasProperty("current") ? jobs->GetProperty("current") : "";
    if (Datum *job = !jobID.empty() && g_database ? g_database->GetDatum(jobID) : nullptr)
        jobTitle = job->GetName();

    bool madeAvatar = false;
    player->GetPropertyBool("initializedAvatar", madeAvatar);
    auto *avatar = dynamic_cast<GuiAvatar *>(button->GetElement("AVATAR"));
    XMLData *appearance = player->GetChild("appearance");
    if (madeAvatar && avatar && appearance) {
        XMLData *body = appearance->GetChild("body");
        if (body && body->HasProperty("head")) avatar->SetHead(body->GetProperty("head"));
        if (XMLData *skin = appearance->GetChild("skin")) avatar->SetColors(RGB4::ReadFromXML(skin));
        avatar->PlaceHeadAlone();
    }
    return jobTitle;
}

void ViewProfile::RebuildProfileList() {
    LoadingIndicator::Step();
    auto found = localTemplates.find("TEMPLATE_BTN_PROFILE");
    XMLData *buttonTemplate = found == localTemplates.end() ? nullptr : found->second;
    if (!buttonTemplate) KMiscTools::logLine("ViewProfile: the template PROFILE has no TEMPLATE_BTN_PROFILE");

    // The old buttons go at once: deferred deletion would outlive them when
    // the screen's tree is torn down first.
    std::vector<KUIElement *> old;
    if (profileList) {
        old = profileList->GetItems();
        profileList->Clear(false);
    } else {
        for (auto &entry : profileButtons)
            old.push_back(entry.second);
    }
    for (KUIElement *item : old)
        delete item;
    profileButtons.clear();

    const std::string defaultName = ProfileManager::GetDefaultPlayerName();
    for (const std::string &entry : ProfileManager::GetProfileNames()) {
        auto *button =
            new GuiButton(profileList ? static_cast<KUIElement *>(profileList) : container, buttonTemplate);
        if (entry == defaultName)
            button->SetStringID("TXT_NAME", "PROFILE_NAME");
        else
            button->SetStringID("TXT_NAME", "PROFILE_NAME", entry, "", "");

        std::string jobTitle;
        if (entry == selectedName) {
            MarkSelected(button, true);
            if (g_player) {
                jobTitle = g_player->GetJobName();
                auto *avatar = dynamic_cast<GuiAvatar *>(button->GetElement("AVATAR"));
                if (avatar && g_player->initializedAvatar) {
                    avatar->SetHeadFromCharacter(*g_player);
                    // Without a body the eyes have no place: the head and
                    // its eyes stand as on a figure.
                    avatar->PlaceHeadAlone();
                }
            }
        } else {
            MarkSelected(button, false);
            ProfileManager::SetCurrentPlayer(entry);
            XMLData stored;
            if (ProfileManager::GetCurrentProfile()->GetData("player", &stored, true, "GAME"))
                jobTitle = ShowStoredPlayer(button, stored.GetChild("player"));
        }
        if (jobTitle.empty())
            button->SetStringID("BTN_PROFILEPROFILE_BTN_PLAYERTITLE", "PROFILE_BTN_PLAYERTITLE");
        else
            button->SetStringID("BTN_PROFILEPROFILE_BTN_PLAYERTITLE", "PROFILE_BTN_PLAYERTITLE", jobTitle, "",
                                "");
        button->SetClickEvent(new EEventString("EVENT_SELECT_THIS_PROFILE", entry));
        if (profileList) {
            profileList->AddItem(button);
            profileList->UpdateLayout();
        }
        profileButtons[entry] = button;
    }
    ProfileManager::SetCurrentPlayer(selectedName);
    SaveGameIfEnabled();
}

void ViewProfile::UpdatePlayerPanel() {
    if (auto *avatar = Named<GuiAvatar>(namedElements, "AVATAR")) {
        if (g_player && g_player->initializedAvatar) {
            LoadingIndicator::Step();
            avatar->SetFromCharacter(*g_player, true);
            avatar->setVisible(true, false);
        } else {
            avatar->setVisible(false, false);
        }
    }
    static const char *const kMeters[][2] = {{"METER_PRACTICALITY", "practicality"},
                                             {"METER_CHARM", "charisma"},
                                             {"METER_INTELLIGENCE", "intelligence"},
                                             {"METER_HAPPINESS", "happiness"}};
    for (const auto &meter : kMeters) {
        auto *widget = Named<GuiMeter>(namedElements, meter[0]);
        if (!widget || !g_player) continue;
        const int32_t maximum = Character::GetTraitMax(meter[1]);
        widget->SetValue(maximum > 0 ? g_player->GetTrait(meter[1]) / float(maximum) : 0.0f, true, false);
    }
    if (auto *nameText = Named<KUIText>(namedElements, "TXT_NAME")) nameText->setText(selectedName.c_str());
    if (auto *job = Named<KUIText>(namedElements, "TXT_JOB_TITLE"))
        job->setText(g_player ? g_player->GetJobName().c_str() : "");
}

// [SECTION] Choosing, creating, renaming, deleting

void ViewProfile::ReplaceCityWithRecentPlayer() {
    XMLData *saved = ProfileManager::GetCurrentProfile()->LoadSubFile("GAME");
    DestroyCityWorld();
    CreateCityWorld(saved);
    ApplicationListener::LoadProfileSettings(saved);
    delete saved;
}

void ViewProfile::OnSelectThisProfile(EEvent *event) {
    auto *chosen = dynamic_cast<EEventString *>(event);
    if (!chosen) return;
    const std::string chosenName = chosen->GetString();
    if (chosenName == selectedName) return;
    // The event can come from anywhere: only a listed name is taken.
    if (!IsListed(chosenName)) {
        KMiscTools::logLine("ViewProfile: no profile of the chosen name");
        return;
    }
    auto previous = profileButtons.find(selectedName);
    if (previous != profileButtons.end()) MarkSelected(previous->second, false);
    selectedName = chosenName;
    auto chosenButton = profileButtons.find(selectedName);
    if (chosenButton != profileButtons.end()) MarkSelected(chosenButton->second, true);

    // The previous player's game, then the chosen one's as loaded.
    SaveGameIfEnabled();
    ProfileManager::SetCurrentPlayer(selectedName);
    XMLData *saved = ProfileManager::GetCurrentProfile()->LoadSubFile("GAME");
    DestroyCityWorld();
    CreateCityWorld(saved);
    ApplicationListener::LoadProfileSettings(saved);
    SaveGameIfEnabled();
    delete saved;
    UpdatePlayerPanel();
}

void ViewProfile::PushNewProfile(const std::string &initialName) {
    AnimateDimmer(kDimmerAlpha, kDimmerMs);
    PushView(new ViewNewProfile(initialName), false);
}

void ViewProfile::OnNew(EEvent *) {
    if (profileButtons.size() >= size_t(kMaxProfiles)) {
        RaisePopup("STANDARD", "TOO_MANY_PROFILES_TITLE", "TOO_MANY_PROFILES_BODY",
                   {TessalyExtensions::FormatNumber(kMaxProfiles, false)});
        return;
    }
    renaming = false;
    PushNewProfile("");
}

void ViewProfile::OnRename(EEvent *) {
    renaming = true;
    PushNewProfile(selectedName);
}

void ViewProfile::OnDelete(EEvent *) {
    confirmPending = true;
    RaisePopup("CHOICE_YESNO", kConfirmTitle, "PROFILE_CONFIRM_TEXT", {selectedName});
}

void ViewProfile::OnPopupAccept(EEvent *) {
    // The event does not say which popup was answered: only this screen's
    // confirmation, standing right over it and fully open, deletes.
    if (!confirmPending) return;
    const std::vector<View *> &stack = GetViewStack();
    if (stack.size() < 2 || stack[stack.size() - 2] != this) return;
    auto *popup = dynamic_cast<ViewPopup *>(stack.back());
    if (!popup || popup->GetTitleID() != kConfirmTitle || !popup->IsOpeningOver()) return;
    confirmPending = false;

    ProfileManager::DeleteProfile(selectedName);
    selectedName = ProfileManager::GetRecentPlayerName();
    ProfileManager::SetCurrentPlayer(selectedName);
    ReplaceCityWithRecentPlayer();
    RebuildProfileList();
    UpdatePlayerPanel();
}

void ViewProfile::OnSelect(EEvent *) {
    closeCount = 1;
    active = false;
}

void ViewProfile::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) OnSelect(nullptr);
}

void ViewProfile::OnViewClosed(View *closed) {
    if (!closed) return;
    if (closed->hasClassTag("ViewPopup")) {
        auto *popup = dynamic_cast<ViewPopup *>(closed);
        if (popup && popup->GetTitleID() == kConfirmTitle) confirmPending = false;
    }
    if (closed->hasClassTag("ViewNewProfile")) {
        auto *naming = dynamic_cast<ViewNewProfile *>(closed);
        const std::string given = naming ? naming->GetProfileName() : std::string();
        if (given.empty()) {
            // Cancelled: nothing changes.
        } else if (!ProfileManager::IsValidPlayerName(given)) {
            // The screen's rule lets no such name through; refuse it here too.
            KMiscTools::logLine("ViewProfile: refused a profile name");
        } else if (ProfileManager::HasProfile(given)) {
            if (given != selectedName || !renaming)
                RaisePopup("STANDARD", "PROFILE_EXISTS_TITLE", "PROFILE_EXISTS_BODY", {});
        } else if (renaming) {
            ProfileManager::RenameProfile(selectedName, given);
            selectedName = ProfileManager::GetRecentPlayerName();
            if (g_player) g_player->name = selectedName;
            RebuildProfileList();
            UpdatePlayerPanel();
        } else {
            ProfileManager::AddProfile(given);
            EEventString select("EVENT_SELECT_THIS_PROFILE", given);
            OnSelectThisProfile(&select);
            selectedName = ProfileManager::GetRecentPlayerName();
            RebuildProfileList();
            UpdatePlayerPanel();
        }
    }
    if (ProfileManager::GetRecentPlayerName() == ProfileManager::GetDefaultPlayerName()) {
        renaming = true;
        PushNewProfile("");
    }
}
