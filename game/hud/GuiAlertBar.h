// GuiAlertBar: the map's column of alert icons. For now it is the bare bar:
// a full-screen element that remembers the parent it was built with, so a
// popup that takes the bar into itself can give it back. The icons, their
// events, sounds and effects come with the alert bar's own work.
// Main thread only.
#pragma once

#include "engine/ui/KUIElement.h"

class GuiAlertBar : public KUIElement {
public:
    // Builds the bar under the parent, at its origin, the logical screen's
    // size; the parent becomes the bar's home.
    explicit GuiAlertBar(KUIElement *parentElement);

    // Puts the bar back under its home parent at (0, 0).
    void ReturnHome();

    // [SECTION] Fields
    // The parent the bar was built with; not owned.
    KUIElement *homeParent = nullptr;
};

// The alert bar that the map screen made, or null while there is no map.
extern GuiAlertBar *g_alertBar;
