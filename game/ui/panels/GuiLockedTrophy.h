// GuiLockedTrophy: the button of the trophy case for a trophy not won yet.
// It is built from a template node whose every child becomes a part of the
// button through the widget factory; the case reaches the last "sprite"
// parts named "icon" and "background" directly to show the trophy as a faint
// silhouette. The parts do not take the pointer: the button does.
// Main thread only.
#pragma once

#include "game/ui/widgets/GuiButton.h"

class GuiSprite;
class XMLData;

class GuiLockedTrophy : public GuiButton {
public:
    // A child of the parent, then InitWithXML with the template node.
    GuiLockedTrophy(KUIElement *parentElement, XMLData *templateNode);
    ~GuiLockedTrophy() override;
    GuiLockedTrophy(const GuiLockedTrophy &) = delete;
    GuiLockedTrophy &operator=(const GuiLockedTrophy &) = delete;

    // Makes the part of every child node, in order; the node's own
    // properties are not read. A null node makes nothing.
    void InitWithXML(XMLData *templateNode);

    // Parts of the button, not owned; null until a template names them.
    GuiSprite *background = nullptr;
    GuiSprite *icon = nullptr;
};
