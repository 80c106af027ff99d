#include "game/hud/GuiSidebar.h"

#include "game/gui/GuiButton.h"

GuiSidebar *g_sidebar = nullptr;

GuiSidebar::GuiSidebar(KUIElement *parentElement) : KUIElement(parentElement) {
    addClassTag("GuiSidebar");
}

GuiSidebar::~GuiSidebar() {
    if (g_sidebar == this) g_sidebar = nullptr;
}

void GuiSidebar::EnableControls() {
    for (const char *childName : {"BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P"}) {
        auto found = elements.find(childName);
        if (found == elements.end() || !found->second || !found->second->hasClassTag("GuiButton")) continue;
        static_cast<GuiButton *>(found->second)->SetActive(true);
    }
    for (const char *childName : {"METER_HAPPY", "METER_TIME"}) {
        auto found = elements.find(childName);
        if (found != elements.end() && found->second) found->second->setEnabled(true);
    }
}
