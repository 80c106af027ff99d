#include "game/ui/screens/city/ViewChat.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/KUIImage.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/OfferedActivities.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/city/SportsManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiNPC.h"

namespace {

// Chats that make the person a friend.
constexpr int32_t kBecomesFriendLiked = 2;
constexpr int32_t kBecomesFriend = 3;
// Between the activity list's window and the relationship's line below it.
constexpr float kBelowListGap = 10.0f;

GuiText *AsText(KUIElement *element) {
    return element && element->hasClassTag("GuiText") ? static_cast<GuiText *>(element) : nullptr;
}

void Hide(KUIElement *element) {
    if (element) element->setVisible(false, false);
}

void Show(KUIElement *element) {
    if (element) element->setVisible(true, false);
}

// The activity button template: the view's own local template, else the one
// under the view's node of the merged data.
XMLData *ActivityButtonTemplate(const std::map<std::string, XMLData *> &localTemplates) {
    auto found = localTemplates.find("TEMPLATE_BTN_ACTIVITY");
    if (found != localTemplates.end() && found->second) return found->second;
    XMLData *views = g_gameData ? g_gameData->GetChild("views") : nullptr;
    XMLData *view = views ? views->GetChildWithProperty("view", "name", "CHATTING_WITH_NPCS") : nullptr;
    return view ? view->GetChildWithProperty("template", "name", "TEMPLATE_BTN_ACTIVITY") : nullptr;
}

} // namespace

ViewChat::ViewChat() : View("ViewChat") {}

ViewChat::~ViewChat() {
    EventHandler::TriggerEvents(new EEvent("EVENT_CHAT_CLOSE"));
}

KUIElement *ViewChat::Element(const char *elementKey) const {
    auto found = namedElements.find(elementKey);
    return found == namedElements.end() ? nullptr : found->second;
}

void ViewChat::init(NPC *person, GuiNPC *figure) {
    setAlpha(0.0f);
    LoadTemplate("CHATTING_WITH_NPCS");
    GuiText *explain = AsText(Element("EXPLAIN_BODY"));
    Hide(Element("CHAT_RESPONSE"));
    Hide(explain);
    Hide(Element("TXT_ACTIVITIES"));

    npc = person;
    sceneNpc = figure;
    closing = false;
    acted = false;

    AddListener("EVENT_CHAT", this, &ViewChat::OnChat);
    AddListener("EVENT_ACTIVITY", this, &ViewChat::OnShowActivities);
    AddListener("EVENT_SELECT_THIS_ACTIVITY", this, &ViewChat::OnSelectActivity);
    AddListener("EVENT_CLOSE_CHAT", this, &ViewChat::Close);

    const bool metToday = npc && (npc->chattedToday || npc->activityToday);
    if (metToday) {
        if (explain) explain->SetStringID("CHAT_ALREADY_DONE_TODAY");
        Hide(Element("BTN_CHAT"));
    }
    if (explain) explain->SetStringValues({npc ? npc->GetName() : std::string(), "", ""});

    Hide(Element("CHAT_RESPONSE"));
    KUIElement *avatarElement = Element("AVATAR");
    auto *avatar = avatarElement && avatarElement->hasClassTag("GuiAvatar")
                       ? static_cast<GuiAvatar *>(avatarElement)
                       : nullptr;
    if (avatar && npc) avatar->SetFromCharacter(*npc, true);

    KUIElement *activityButton = Element("BTN_ACTIVITY");
    if (activityButton) activityButton->setVisible(npc && npc->CanPhone() && !metToday, false);

    KUIElement *grid = Element("activity_list");
    KUIElement *box = Element("GRID_ACTIVITIES");
    activityGrid = grid && grid->hasClassTag("GuiGridArea") ? static_cast<GuiGridArea *>(grid) : nullptr;
    activityScroll = box && box->hasClassTag("GuiScrollbox") ? static_cast<GuiScrollbox *>(box) : nullptr;
    if (activityScroll) {
        if (activityGrid) activityScroll->content = activityGrid;
        activityScroll->ScrollToTop();
        scrollHomeX = static_cast<int32_t>(activityScroll->getX());
        const int32_t offScreen = g_widescreen ? 1600 : 1200;
        activityScroll->setPosition(static_cast<float>(scrollHomeX + offScreen), activityScroll->getY());
        activityScroll->SetEventBase("SCROLLBOX_ACTIVITY");
    }

    UpdateRelationship();

    if (sceneNpc) {
        sceneNpc->setVisible(false, false);
        if (avatar) {
            const float homeX = static_cast<float>(static_cast<int32_t>(avatar->getX()));
            const float homeY = static_cast<float>(static_cast<int32_t>(avatar->getY()));
            avatar->setScaleXY(sceneNpc->scaleX, sceneNpc->scaleY);
            avatar->setPosition(sceneNpc->getX() + sceneNpc->GetAvatarOriginX() * sceneNpc->scaleX,
                                sceneNpc->getY() + sceneNpc->GetAvatarOriginY() * sceneNpc->scaleY);
            avatar->animateScaleXYTo(1.0f, 1.0f, 0.0, kStepOutMs, kEaseOut);
            avatar->animatePositionTo(homeX, homeY, 0.0, kStepOutMs, kEaseOut);
        }
    }
    Show(explain);
}

void ViewChat::UpdateRelationship() {
    if (!npc) return;
    KUIElement *meter = Element("MTR_HOW_WELL_FRIENDS");
    if (meter && meter->hasClassTag("GuiMeter")) {
        const float value = std::min(static_cast<float>(npc->relationship) / kRelationshipMax, 1.0f);
        static_cast<GuiMeter *>(meter)->SetValue(value, true, false);
    }
    if (GuiText *status = AsText(Element("RELATIONSHIP_STATUS")))
        status->SetStringValues({npc->GetRelationshipStatus(), "", ""});
}

void ViewChat::OnChat(EEvent *) {
    if (!npc) return;
    Hide(Element("BTN_CHAT"));
    Hide(Element("BTN_ACTIVITY"));
    // The day's chat: the relationship, the energy and the flag change only
    // on the first of the day.
    const std::string line = npc->Chat();
    // The answer goes with the person's name: the greeting that named them
    // is gone once they have spoken.
    GuiText *response = AsText(Element("CHAT_RESPONSE"));
    GuiText *explain = AsText(Element("EXPLAIN_BODY"));
    if (response) {
        response->SetStringValues({line, npc->GetName(), ""});
        response->setVisible(true, false);
    }
    if (explain && (npc->mood == kBecomesFriendLiked || npc->mood == kBecomesFriend)) {
        explain->SetStringID("CHAT_FRIEND_UNLOCKED", npc->GetName(), "", "");
    } else if (explain) {
        // The chat button is gone for today: the player is told so.
        explain->SetStringID("CHAT_DONE_FOR_TODAY", npc->GetName(), "", "");
    }
    // The lines read in the order they were said: the person's answer takes
    // the greeting's place, and what follows from it stands below.
    if (explain && response) {
        const float top = explain->getY();
        response->setPosition(response->getX(), top);
        explain->setPosition(explain->getX(), top + std::ceil(response->getTextHeight()) + kLineGap);
    }
    if (explain) explain->setVisible(true, false);
    if (g_player) g_player->lastPersonTalkedTo = npc->GetName();
    // The next chat's outlook; with the day's chat done it shows nothing
    // unless the person dislikes the place.
    npc->UpdateMood();
    UpdateRelationship();
    acted = true;
}

void ViewChat::OnShowActivities(EEvent *) {
    Hide(Element("BTN_CHAT"));
    Hide(Element("BTN_ACTIVITY"));
    // The greeting's line stands where the list's heading comes.
    Hide(Element("EXPLAIN_BODY"));
    Show(Element("TXT_ACTIVITIES"));
    ClearTheListsWay();
    XMLData *buttonNode = ActivityButtonTemplate(localTemplates);
    if (activityGrid) activityGrid->Clear(true);
    if (activityGrid && g_database) {
        for (Datum *record : ::OfferedActivities()) {
            auto *button = new GuiButton(activityGrid, buttonNode);
            button->SetStringID("TXT_NAME", "CHAT_VIEW_ACTIVITY_NAME", record->GetName(), "", "");
            button->SetStringID("TXT_DESCRIPTION", "CHAT_VIEW_ACTIVITY_TEXT", record->GetDescription(), "", "");
            button->SetClickEvent(new EEventString("EVENT_SELECT_THIS_ACTIVITY", record->GetID()));
            activityGrid->AddItem(button);
            activityGrid->UpdateLayout();
        }
    }
    if (activityScroll)
        activityScroll->animatePosition(activityScroll->getX(), activityScroll->getY(),
                                        static_cast<float>(scrollHomeX), activityScroll->getY(), 0.0,
                                        kListSlideMs, kEaseIn);
    UpdateRelationship();
}

void ViewChat::ClearTheListsWay() {
    // The relationship's line and meter stand where the list's lower rows
    // come: they move down below the list, into the place of the buttons
    // the list replaces.
    KUIElement *status = Element("RELATIONSHIP_STATUS");
    KUIElement *meter = Element("MTR_HOW_WELL_FRIENDS");
    KUIImage *window = activityScroll ? activityScroll->GetMask() : nullptr;
    if (!status || !meter || !window) return;
    const float drop = activityScroll->getY() + window->getY() + window->getHeight() + kBelowListGap - status->getY();
    if (drop <= 0.0f) return;
    status->setPosition(status->getX(), status->getY() + drop);
    meter->setPosition(meter->getX(), meter->getY() + drop);
}

void ViewChat::Refuse(const char *title, const char *body) {
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", title, body, ""));
}

void ViewChat::OnSelectActivity(EEvent *event) {
    if (!npc) return;
    const std::string activity = static_cast<EEventString *>(event)->GetString();
    if (g_prisonManager && g_prisonManager->prisoner == npc) {
        Refuse("FRIEND_IN_PRISON_TITLE", "FRIEND_IN_PRISON_BODY");
    } else if (npc->activityToday) {
        Refuse("ALREADY_DONE_ACTIVITY_TITLE", "ALREADY_DONE_ACTIVITY_BODY");
    } else if (g_player && g_player->IsOutOfEnergy()) {
        Refuse("TOO_LATE_ACTIVITY_TITLE", "TOO_LATE_ACTIVITY_BODY");
    } else if (activity == "ACTIVITY_POLITICS") {
        const std::string remark = npc->ApplyActivity(activity, 1);
        if (g_player) g_player->UpdateFriends();
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "DO_ACTIVITY_HEADER",
                                                    "DO_ACTIVITY_BODY", {remark}, ""));
    } else {
        if (g_player) g_player->StartActivity(activity, npc);
        // Closes the chat and the building screen beneath it.
        closeCount = 2;
        active = false;
    }
    UpdateRelationship();
    acted = true;
}

void ViewChat::Close(EEvent *) {
    // A close heard while a popup lies over the chat is not carried out, and
    // so leaves the chat able to close later.
    if (closing || View::GetTopView() != this) return;
    closing = true;
    if (acted) EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_FADEOUT", npc));
    closeCount = 1;
    active = false;
}
