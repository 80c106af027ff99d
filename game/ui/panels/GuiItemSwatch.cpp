#include "game/ui/panels/GuiItemSwatch.h"

#include <cmath>
#include <cstdint>

#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GameUtilities.h"

GuiItemSwatch::GuiItemSwatch(KUIElement *parentElement, XMLData *node) : GuiSprite(parentElement, node) {
    addClassTag("GuiItemSwatch");
    for (int i = 0; i < kSwatchCount; ++i) {
        auto *swatch = new GuiItem(this, nullptr);
        swatch->SetItemSprite("ITEM_SWATCH");
        swatches.push_back(swatch);
    }
    setPosition(static_cast<float>(IntProperty(node, "offsetX")),
                static_cast<float>(IntProperty(node, "offsetY")));
    setSize(static_cast<float>(IntProperty(node, "width")), static_cast<float>(IntProperty(node, "height")));
    const float spacing = static_cast<float>(IntProperty(node, "spacing"));
    float nextX = 0.0f;
    for (GuiItem *swatch : swatches) {
        swatch->setPosition(nextX, 0.0f);
        nextX = std::trunc(swatch->getX() + swatch->getWidth() + spacing);
    }
}

GuiItemSwatch::~GuiItemSwatch() = default;

KUIElement *GuiItemSwatch::Construct(KUIElement *parent, XMLData *node) {
    return new GuiItemSwatch(parent, node);
}

void GuiItemSwatch::RegisterFactoryRow() {
    GuiFactory::Register("swatch", Construct);
}
