// ViewChat: the meeting with a person of a building's scene, pushed above the
// building screen from the "CHATTING_WITH_NPCS" template.
//  - Shows the person's avatar (stepping out of the scene figure), the
//    relationship meter and status, and offers a chat (once a day) and,
//    for a friend who can be phoned, a list of shared activities, above
//    which the relationship moves down out of its way.
//  - The political activity happens at once with its remark in a popup;
//    any other sends the player off with the person and closes the chat and
//    the building screen together (close count 2).
//  - Closing after a chat or a choice lets the person fade out of the scene
//    ("EVENT_NPC_FADEOUT"); the destructor raises "EVENT_CHAT_CLOSE".
// Template elements that are missing are skipped. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/ui/screens/View.h"

class Datum;
class GuiGridArea;
class GuiNPC;
class GuiScrollbox;
class NPC;

class ViewChat : public View {
public:
    static constexpr double kStepOutMs = 500.0;
    static constexpr double kListSlideMs = 500.0;
    // Between the person's answer and the line below it.
    static constexpr float kLineGap = 8.0f;
    static constexpr float kRelationshipMax = 2000.0f;

    ViewChat();
    ~ViewChat() override;

    // "EVENT_CLOSE" and "EVENT_CLOSE_CHAT": carried out only while the chat
    // is the top view, and then once.
    void Close(EEvent *event) override;

    // Builds the screen for the person and its scene figure (may be null).
    void init(NPC *person, GuiNPC *figure);
    // The meter's target and the status text.
    void UpdateRelationship();

    void OnChat(EEvent *event);
    void OnShowActivities(EEvent *event);
    void OnSelectActivity(EEvent *event);

    NPC *npc = nullptr;
    int32_t scrollHomeX = 0;
    GuiGridArea *activityGrid = nullptr;
    GuiScrollbox *activityScroll = nullptr;
    GuiNPC *sceneNpc = nullptr;
    bool closing = false;
    bool acted = false;

private:
    // The template element of the name, or null.
    KUIElement *Element(const char *elementKey) const;
    void Refuse(const char *title, const char *body);
    // With the list shown: the relationship's line and meter moved below it.
    void ClearTheListsWay();
};
