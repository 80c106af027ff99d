#include "game/ui/screens/milestones/ViewFriends.h"

#include <algorithm>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/city/OfferedActivities.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/screens/milestones/ViewNewBaby.h"
#include "game/ui/screens/milestones/ViewWedding.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"

namespace {

constexpr float kRelationshipMax = 2000.0f;

void Popup(const char *title, const char *body) {
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", title, body, ""));
}

} // namespace

ViewFriends::ViewFriends() : MilestoneScreen("ViewFriends", "FRIENDS", "EVENT_FRIENDS_CONTINUE") {
    AddListener("EVENT_FRIENDS_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    friendGrid = ElementAs<GuiGridArea>("GRID_FRIENDS", "GuiGridArea");
    activityGrid = ElementAs<GuiGridArea>("GRID_FRIEND_ACTIVITIES", "GuiGridArea");
    AddListener("EVENT_FRIENDS_SELECT", this, &ViewFriends::OnSelect);
    AddListener("EVENT_FRIENDS_INVITE", this, &ViewFriends::OnInvite);
    AddListener("EVENT_FRIENDS_ACTIVITY", this, &ViewFriends::OnActivity);
    AddListener("EVENT_FRIENDS_DATE", this, &ViewFriends::OnDate);
    AddListener("EVENT_FRIENDS_MARRY", this, &ViewFriends::OnMarry);
    AddListener("EVENT_FRIENDS_CHILD", this, &ViewFriends::OnChild);
    if (g_player) g_player->UpdateFriends();
    const std::vector<NPC *> people = Listed();
    selected = people.empty() ? nullptr : people.front();
    Refresh();
}

std::vector<NPC *> ViewFriends::Listed() {
    std::vector<NPC *> people;
    if (!g_player) return people;
    for (NPC *person : g_player->friends)
        if (person && (person->CanPhone() || person == g_player->partner)) people.push_back(person);
    if (g_player->partner && std::find(people.begin(), people.end(), g_player->partner) == people.end())
        people.push_back(g_player->partner);
    return people;
}

XMLData *ViewFriends::LocalTemplate(const char *templateName) const {
    auto found = localTemplates.find(templateName);
    return found == localTemplates.end() ? nullptr : found->second;
}

void ViewFriends::Refresh() {
    const std::vector<NPC *> people = Listed();
    if (std::find(people.begin(), people.end(), selected) == people.end())
        selected = people.empty() ? nullptr : people.front();
    if (friendGrid) {
        friendGrid->Clear(true);
        XMLData *node = LocalTemplate("TEMPLATE_BTN_FRIEND");
        for (NPC *person : people) {
            auto *button = new GuiButton(friendGrid, node);
            button->SetStringID("TXT_NAME", "FRIENDS_NAME", person->GetName(), "", "");
            button->SetStringID("TXT_STATUS", "FRIENDS_STATUS", person->GetRelationshipStatus(), "", "");
            button->SetClickEvent(new EEventString("EVENT_FRIENDS_SELECT", person->GetName()));
            friendGrid->AddItem(button);
        }
        friendGrid->UpdateLayout();
    }
    ShowSelected();
}

void ViewFriends::ShowSelected() {
    NPC *person = selected;
    const bool partner = person && g_player && person == g_player->partner;
    const bool spouse = partner && g_player->married;
    SetText("TXT_FRIEND_NAME", "FRIENDS_SELECTED_NAME", {person ? person->GetName() : std::string()});
    SetText("TXT_FRIEND_STATUS", "FRIENDS_STATUS", {person ? person->GetRelationshipStatus() : std::string()});
    if (auto *meter = ElementAs<GuiMeter>("MTR_RELATIONSHIP", "GuiMeter"))
        meter->SetValue(person ? std::min(static_cast<float>(person->relationship) / kRelationshipMax, 1.0f) : 0.0f,
                        true, false);
    SetShown("TXT_FRIEND_NAME", person != nullptr);
    SetShown("TXT_FRIEND_STATUS", person != nullptr);
    SetShown("MTR_RELATIONSHIP", person != nullptr);
    SetShown("BTN_INVITE", person != nullptr);
    SetShown("BTN_DATE", person && !partner && person->CanDate());
    SetShown("BTN_MARRY", partner && !spouse);
    SetShown("BTN_CHILD", spouse && g_player->CanHaveChild() == Player::Gate::Open);
    SetShown("TXT_ACTIVITIES", false);
    if (activityGrid) {
        activityGrid->Clear(true);
        activityGrid->setVisible(false, false);
    }
}

void ViewFriends::OnSelect(EEvent *event) {
    const std::string friendName = static_cast<EEventString *>(event)->GetString();
    for (NPC *person : Listed())
        if (person->GetName() == friendName) selected = person;
    ShowSelected();
}

void ViewFriends::OnInvite(EEvent *) {
    if (!selected || !activityGrid) return;
    activityGrid->Clear(true);
    XMLData *node = LocalTemplate("TEMPLATE_BTN_FRIEND_ACTIVITY");
    for (Datum *record : OfferedActivities()) {
        auto *button = new GuiButton(activityGrid, node);
        button->SetStringID("TXT_NAME", "CHAT_VIEW_ACTIVITY_NAME", record->GetName(), "", "");
        button->SetStringID("TXT_DESCRIPTION", "CHAT_VIEW_ACTIVITY_TEXT", record->GetDescription(), "", "");
        button->SetClickEvent(new EEventString("EVENT_FRIENDS_ACTIVITY", record->GetID()));
        activityGrid->AddItem(button);
    }
    activityGrid->UpdateLayout();
    activityGrid->setVisible(true, false);
    SetShown("TXT_ACTIVITIES", true);
}

void ViewFriends::OnActivity(EEvent *event) {
    NPC *person = selected;
    if (!person || !g_player) return;
    const std::string activity = static_cast<EEventString *>(event)->GetString();
    if (g_prisonManager && g_prisonManager->prisoner == person) {
        Popup("FRIEND_IN_PRISON_TITLE", "FRIEND_IN_PRISON_BODY");
        return;
    }
    if (person->activityToday) {
        Popup("ALREADY_DONE_ACTIVITY_TITLE", "ALREADY_DONE_ACTIVITY_BODY");
        return;
    }
    if (g_player->IsOutOfEnergy()) {
        Popup("TOO_LATE_ACTIVITY_TITLE", "TOO_LATE_ACTIVITY_BODY");
        return;
    }
    g_player->lastPersonTalkedTo = person->GetName();
    if (activity == "ACTIVITY_POLITICS") {
        const std::string remark = person->ApplyActivity(activity, 1);
        g_player->UpdateFriends();
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "DO_ACTIVITY_HEADER", "DO_ACTIVITY_BODY", {remark}, ""));
        Refresh();
        return;
    }
    g_player->StartActivity(activity, person);
    g_player->UpdateFriends();
    LeastScreen::Close(this);
}

void ViewFriends::OnDate(EEvent *) {
    if (!selected || !g_player || selected == g_player->partner || !selected->CanDate()) return;
    g_player->Date(selected);
    Refresh();
}

void ViewFriends::OnMarry(EEvent *) {
    if (!g_player || !g_player->partner || g_player->married || selected != g_player->partner) return;
    if (g_player->Marry() == 1) PushView(new ViewWedding(), false);
    Refresh();
}

void ViewFriends::OnChild(EEvent *) {
    if (!g_player || !selected || selected != g_player->partner) return;
    if (g_player->CanHaveChild() != Player::Gate::Open) return;
    const int32_t child = g_player->HaveChild();
    if (child != -1 && !g_player->kids.empty()) PushView(new ViewNewBaby(child == 1), false);
    Refresh();
}
