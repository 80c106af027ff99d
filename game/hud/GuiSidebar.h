// GuiSidebar: the in-game sidebar of the HUD. For now only what the tutorial
// needs of it: the process-wide pointer and giving the player back the
// sidebar's controls after a tutorial tip made every button inactive. The
// HUD work builds its children from XML, its meters, counters and effects.
#pragma once

#include <map>
#include <string>

#include "engine/ui/KUIElement.h"

class GuiSidebar : public KUIElement {
public:
    explicit GuiSidebar(KUIElement *parentElement);
    // Clears g_sidebar when it names this sidebar.
    ~GuiSidebar() override;
    GuiSidebar(const GuiSidebar &) = delete;
    GuiSidebar &operator=(const GuiSidebar &) = delete;

    // Activates the three trait buttons, then enables the happiness and the
    // time meter; a child that is missing is skipped.
    void EnableControls();

    // The sidebar's children by name; the element tree owns them.
    std::map<std::string, KUIElement *> elements;
};

// The map's sidebar; null while there is none.
extern GuiSidebar *g_sidebar;
