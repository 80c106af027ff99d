// PanelOwner: what a building panel asks of the building screen that shows
// it, which the panels may not include: who the visit's purchases go to, the
// avatar that tries on what is for sale, whether the screen shows a tip, and
// the few changes a panel makes to its screen (the tab row, the home's
// scene). The building screens implement it. A panel takes as its owner the
// first of its parents that is one when it is built (the building screens
// build their panels inside themselves); a panel built elsewhere has none and
// serves the player alone. Main thread only.
#pragma once

#include <string>

class Character;
class GuiAvatar;
class KUIElement;

class PanelOwner {
public:
    virtual ~PanelOwner() = default;

    // Who the purchases go to: the companion who came in with the player,
    // else the player.
    virtual Character *GetBuyer() const = 0;
    // The companion's avatar while one is shown, else the sidebar portrait;
    // null when neither exists.
    virtual GuiAvatar *GetPlayerAvatar() const = 0;
    // The screen shows a tip popup.
    virtual bool IsTutorialPopupShown() const = 0;
    // The screen is the top view, the one the player works with.
    virtual bool IsTopView() const = 0;
    // Turns the tab row on again.
    virtual void EnableTabs() = 0;
    // Builds the tab row again from the game state.
    virtual void RefreshTabs() = 0;
    // The living room was built: the home screen changes to the mansion's
    // scene; other screens change nothing.
    virtual void ShowMansionScene() = 0;

    // The first of the element and its parents that is an owner, or null.
    static PanelOwner *Find(KUIElement *element);
};
