// ViewFriends: the friends and phone screen, opened from the map's menu bar.
//  - Lists the player's phoneable friends (and the partner) from the layout's
//    "TEMPLATE_BTN_FRIEND" in "GRID_FRIENDS", each with its relationship;
//    the first is selected, and a click selects another.
//  - For the selected friend: the name, the relationship meter and status,
//    and the buttons the relationship allows: invite (the activity list),
//    date (a friend who may be dated and is not the partner), marry (only
//    the partner, not yet married) and ask for a child (only the spouse,
//    when the spouse agrees to one more).
//  - An invitation to "ACTIVITY_POLITICS" happens at once with its remark in
//    a popup; any other sends the player off with the friend and closes the
//    screen. Both make the friend the last person talked to and let the
//    player take up new friends.
//  - A wedding opens the wedding screen, a birth the new-baby screen, both
//    above this one.
// The continue button or Escape closes it, back to the map. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game/ui/screens/milestones/MilestoneScreen.h"

class GuiGridArea;
class NPC;

class ViewFriends : public MilestoneScreen {
public:
    ViewFriends();

    // The people listed: the phoneable friends in the order they became
    // friends, and the partner.
    static std::vector<NPC *> Listed();

    // "EVENT_FRIENDS_SELECT" (`EEventString`, the friend's name).
    void OnSelect(EEvent *event);
    // "EVENT_FRIENDS_INVITE": the activity list.
    void OnInvite(EEvent *event);
    // "EVENT_FRIENDS_ACTIVITY" (`EEventString`, the activity id).
    void OnActivity(EEvent *event);
    // "EVENT_FRIENDS_DATE", "EVENT_FRIENDS_MARRY", "EVENT_FRIENDS_CHILD".
    void OnDate(EEvent *event);
    void OnMarry(EEvent *event);
    void OnChild(EEvent *event);

    // Rebuilds the list and shows the selected friend.
    void Refresh();

    NPC *selected = nullptr;
    GuiGridArea *friendGrid = nullptr;
    GuiGridArea *activityGrid = nullptr;

private:
    void ShowSelected();
    XMLData *LocalTemplate(const char *templateName) const;
};
