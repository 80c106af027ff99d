// GuiAlertBar: the map's column of alert icons at the left edge, one icon
// per entry of the alert manager (newest first, at most ten): icon i rests
// at (10, 600 + 70 i) and raises "EVENT_ALERT_CLICKED" with i; only the
// first three show, the others wait hidden for a place. The frame image
// rings the first icon's place while there is an icon; with none the bar
// draws nothing.
//  - A new alert slides in from the left edge at the top with a small star
//    burst and a sound (the phone's for calls); the others slide down a
//    place.
//  - A removed alert vanishes in a puff of smoke and the icons below close
//    the gap. Removed icons and their poofs are deleted after the frame,
//    through PendingGarbage, once the poof has played.
//  - The bar remembers the parent it was built with, so a popup that takes
//    it into itself can give it back.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiButton;
class GuiSprite;
class KSound;
class XMLData;

class GuiAlertBar : public KUIElement {
public:
    // The column stands under the sidebar (which ends at 590), clear of
    // its meters and money, and holds at most kShownIcons icons.
    static constexpr float kIconX = 10.0f;
    static constexpr float kFirstIconY = 600.0f;
    static constexpr float kIconSpacing = 70.0f;
    // The icons' pictures are this square.
    static constexpr float kIconSize = 56.0f;
    static constexpr size_t kShownIcons = 3;

    // Builds the bar under the parent, at its origin, the logical screen's
    // size; the parent becomes the bar's home. Init follows.
    explicit GuiAlertBar(KUIElement *parentElement);
    // Clears g_alertBar when it names this bar.
    ~GuiAlertBar() override;

    // The frame, the size, the listeners, the star template, one icon per
    // listed alert and the three samples.
    void Init();
    // Puts the bar back under its home parent at (0, 0).
    void ReturnHome();

    void OnAlertAdded(EEvent *event);
    void OnAlertRemoved(EEvent *event);
    void AddListener(const std::string &eventName, void (GuiAlertBar::*handler)(EEvent *));
    // Hands finished poofs and their dying icons to PendingGarbage.
    void update() override;

    // Every icon of the bar in g_alertBar becomes active.
    static void ActivateAlerts();

    const std::vector<GuiButton *> &GetIcons() const { return icons; }
    const std::vector<GuiButton *> &GetDyingIcons() const { return dyingIcons; }
    const std::vector<GuiSprite *> &GetPoofs() const { return poofs; }
    GuiSprite *GetBase() const { return base; }

    // [SECTION] Fields
    // The parent the bar was built with; not owned.
    KUIElement *homeParent = nullptr;

private:
    GuiButton *MakeIcon(int32_t type, int32_t index);
    // Icons from the index on slide to their slots and click with their index.
    void ResettleFrom(size_t first);
    // The frame shows only while it rings an icon.
    void ShowFrameWithIcons();

    GuiSprite *base = nullptr;
    std::vector<GuiButton *> icons;
    std::vector<GuiButton *> dyingIcons;
    std::vector<GuiSprite *> poofs;
    KSound *addedSound = nullptr;
    KSound *removedSound = nullptr;
    KSound *phoneSound = nullptr;
    XMLData *starSprite = nullptr;
};

// The alert bar that the map screen made, or null while there is no map.
extern GuiAlertBar *g_alertBar;
