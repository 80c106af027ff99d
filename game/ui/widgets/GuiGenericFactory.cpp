#include "game/ui/widgets/GuiGenericFactory.h"

#include <string>

#include "engine/ui/KUIElement.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiCounter.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GameUtilities.h"

KUIElement *GuiGenericFactory::Create(XMLData *node, KUIElement *parent, OrderTable *orderTable) {
    if (!node) return nullptr;
    const std::string tag = node->GetName();
    KUIElement *element = nullptr;
    if (tag == "element") {
        element = new KUIElement(parent);
        element->setSize(static_cast<float>(IntProperty(node, "width", 1)),
                         static_cast<float>(IntProperty(node, "height", 1)));
        element->setPosition(static_cast<float>(IntProperty(node, "offsetX", 0)),
                             static_cast<float>(IntProperty(node, "offsetY", 0)));
    } else if (tag == "sprite") {
        element = new GuiSprite(parent, node);
    } else if (tag == "button") {
        element = new GuiButton(parent, node);
    } else if (tag == "text") {
        element = new GuiText(parent, node);
    } else if (tag == "spritecolor") {
        element = new GuiSpriteColor(parent, 0, false, node);
    } else if (tag == "counter") {
        element = new GuiCounter(parent, node);
    } else if (tag == "meter") {
        element = new GuiMeter(parent, node);
    }
    if (!element) return nullptr;

    if (orderTable) (*orderTable)[IntProperty(node, "order", 0)].push_back(element);
    return element;
}

void GuiGenericFactory::ApplyOrder(OrderTable *orderTable) {
    if (!orderTable) return;
    int32_t index = 0;
    for (auto &entry : *orderTable)
        for (KUIElement *element : entry.second)
            element->moveToIndex(index++);
}

void GuiGenericFactory::RegisterWithFactory() {
    GuiFactory::s_genericCreate = Create;
    GuiFactory::s_applyOrder = ApplyOrder;
}
