// A stand-in for the building screen that owns a panel: an element that
// panels built under it take as their owner, with the buyer, the avatar and
// the tip flag a test sets, and counts of the calls made back to it.
#pragma once

#include "engine/ui/KUIElement.h"
#include "game/ui/panels/PanelOwner.h"

class TestPanelOwner : public KUIElement, public PanelOwner {
public:
    explicit TestPanelOwner(KUIElement *parentElement = KUIElement::s_root) : KUIElement(parentElement) {}

    Character *GetBuyer() const override { return buyer; }
    GuiAvatar *GetPlayerAvatar() const override { return avatar; }
    bool IsTutorialPopupShown() const override { return tutorialPopupShown; }
    bool IsTopView() const override { return onTop; }
    void EnableTabs() override { ++tabsEnabled; }
    void RefreshTabs() override { ++tabsRefreshed; }
    void ShowMansionScene() override { ++mansionShown; }

    Character *buyer = nullptr;
    GuiAvatar *avatar = nullptr;
    bool tutorialPopupShown = false;
    bool onTop = true;
    int tabsEnabled = 0;
    int tabsRefreshed = 0;
    int mansionShown = 0;
};
