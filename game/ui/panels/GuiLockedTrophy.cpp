#include "game/ui/panels/GuiLockedTrophy.h"

#include <string>

#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"

GuiLockedTrophy::GuiLockedTrophy(KUIElement *parentElement, XMLData *templateNode) : GuiButton(parentElement) {
    addClassTag("GuiLockedTrophy");
    InitWithXML(templateNode);
}

GuiLockedTrophy::~GuiLockedTrophy() {
    EventHandler::RemoveEventsRelatedTo(this);
    background = nullptr;
    icon = nullptr;
}

void GuiLockedTrophy::InitWithXML(XMLData *templateNode) {
    if (!templateNode) return;
    for (int i = 0; i < templateNode->GetChildCount(); ++i) {
        XMLData *child = templateNode->ChildAt(i);
        if (!child) continue;
        KUIElement *part = GuiFactory::Create(child, this, nullptr);
        if (!part) continue;
        part->setInteractive(false);
        const std::string partName = child->HasProperty("name") ? child->GetProperty("name") : "";
        // Filed so that the button grows to hold it and hovers like any
        // other; an earlier part of the same name stays a child.
        AddElement(partName, part);
        if (!child->HasName("sprite") || !part->hasClassTag("GuiSprite")) continue;
        if (partName == "icon") icon = static_cast<GuiSprite *>(part);
        else if (partName == "background") background = static_cast<GuiSprite *>(part);
    }
}
