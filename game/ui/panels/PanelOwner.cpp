#include "game/ui/panels/PanelOwner.h"

#include "engine/ui/KUIElement.h"

PanelOwner *PanelOwner::Find(KUIElement *element) {
    for (; element; element = element->getParent())
        if (auto *owner = dynamic_cast<PanelOwner *>(element)) return owner;
    return nullptr;
}
